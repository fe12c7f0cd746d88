#pragma once
// The main window's status line, which every window writes. Without a main
// window the text is kept and shown nowhere.
#include <QObject>
#include <QString>

namespace rt {

class StatusLine : public QObject {
    Q_OBJECT
public:
    // Replaces the text; "" shows the default text again.
    void setMicrohelp(const QString& text);
    QString text() const { return m_text; }
    // What the line shows now.
    QString shown() const { return m_text.isEmpty() ? m_default : m_text; }

    // A menu item's hint: shown while the item is highlighted and cleared when
    // its menu closes, so the default text comes back. A text set meanwhile
    // by someone else stays.
    void showHint(const QString& hint);
    void clearHint();

    void setDefaultText(const QString& text);
    // Back to an empty line without a default (tests).
    void reset();
    QString defaultText() const { return m_default; }

signals:
    void changed(const QString& shown);

private:
    QString m_text;
    QString m_default;
    QString m_hint;
};

StatusLine& statusLine();

} // namespace rt
