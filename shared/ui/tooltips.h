#pragma once
// Control help: the help text of a control shows as a plain tooltip in hint
// mode 1, otherwise in the main window's status line.
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

namespace kvt {

// The program's hint mode for the controls that read it afresh at every
// move (UoButton); everything else is handed the mode by its window.
void setHintModeSource(std::function<int()> source);
int hintMode();

class Tooltips {
public:
    static constexpr int kTipBytes = 120;
    static constexpr int kTextBytes = 255;

    // addTool's cut: 120 GBK bytes, or none (the companion's status tip
    // ends with its counts and is shown whole).
    enum class Cut { Bytes120, None };
    explicit Tooltips(Cut cut = Cut::Bytes120) : m_cut(cut) {}

    // Registers the control as a tool with its text (cut to 120 GBK bytes).
    // Adding the same control again updates its tool instead of adding one.
    // Returns the tool's id.
    int addTool(QWidget* control, const QString& tipText);
    // Replaces a tool's text (cut to 255 GBK bytes).
    void setTipText(QWidget* control, const QString& tipText);
    QString tipText(QWidget* control) const;
    int toolCount() const;
    // Limits a tool's tip to a rectangle of its control (pixels, control
    // coordinates), as a grid whose tip follows the cell under the pointer needs.
    void updateTipRect(QWidget* control, const QRect& rect);
    QRect tipRect(QWidget* control) const;

    // The hint rule of a control's mouse move under the program's hint mode.
    void showHint(QWidget* control, const QString& tag, int hintMode);

    // A withheld control keeps its tip but does not show it (a paused word).
    void withhold(QWidget* control, bool withheld);
    bool isWithheld(const QWidget* control) const;

private:
    Cut m_cut;
    struct Tool {
        QPointer<QWidget> control; // tools go with their controls
        int id;
    };
    QList<Tool> m_tools;
    int m_nextId = 1;
};

} // namespace kvt
