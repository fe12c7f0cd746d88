#pragma once
// The standard buttons: OK, Cancel (closes its window; Esc presses it) and the
// general button that explains itself as the pointer passes over it.
#include "tooltips.h"

#include <QPushButton>

namespace kvt {

class UoOk : public QPushButton {
    Q_OBJECT
public:
    explicit UoOk(QWidget* parent = nullptr);
};

class UoClose : public QPushButton {
    Q_OBJECT
public:
    explicit UoClose(QWidget* parent = nullptr);
    // A window that gives the button its own action turns the close off.
    void setClosesWindow(bool closes) { m_closes = closes; }

private:
    bool m_closes = true;
};

class UoButton : public QPushButton {
    Q_OBJECT
public:
    explicit UoButton(const QString& text = QStringLiteral("none"), QWidget* parent = nullptr);
    // The help text (the old controls' tag).
    void setTag(const QString& tag) { m_tag = tag; }
    QString tag() const { return m_tag; }

protected:
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QString m_tag;
    Tooltips m_tips;
};

} // namespace kvt
