/*
 * Keeps each control's help text twice: as plain text in a dynamic property and as escaped rich
 * text in its Qt tooltip. Two more properties hold a tip rectangle and a withheld flag, which one
 * shared event filter reads at each tooltip event. Tooltips tracks registered controls through
 * guarded pointers, dropping destroyed ones at each addTool, and numbers new tools from 1 upward.
 * The hint mode comes from a callback the program sets; without one it is 1.
 */
#include "tooltips.h"

#include <rt/gbk.h>
#include <rt/statusline.h>

#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace kvt {

namespace {
std::function<int()> g_hintMode;
constexpr const char* kPlain = "kvt_tip";

// A null rectangle (the property never set) means the whole control.
constexpr const char* kRect = "kvt_tip_rect";
constexpr const char* kWithheld = "kvt_tip_withheld";

// Shows a control's tip only inside its tool rectangle, when it has one, and
// not at all while it is withheld.
class RectFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::ToolTip)
            return false;
        const QRect rect = watched->property(kRect).toRect();
        const bool withheld = watched->property(kWithheld).toBool();
        // Example: with a rectangle of (0,0) and size 50×20, a pointer at (60,5) gets no tip.
        if (!withheld && (rect.isNull() || rect.contains(static_cast<QHelpEvent*>(e)->pos())))
            return false;
        // Hides any tip still up and consumes the event so Qt shows none.
        QToolTip::hideText();
        e->ignore();
        return true;
    }
};

// One filter serves every control; a function-local static, built on first use.
RectFilter* rectFilter() {
    static RectFilter filter;
    return &filter;
}

// Help texts carry words and paths: never let Qt read them as markup.
void setTip(QWidget* control, const QString& plain) {
    control->setProperty(kPlain, plain);
    control->setToolTip(Qt::convertFromPlainText(plain));
}
} // namespace

void setHintModeSource(std::function<int()> source) {
    g_hintMode = std::move(source);
}
int hintMode() {
    return g_hintMode ? g_hintMode() : 1;
}

int Tooltips::addTool(QWidget* control, const QString& tipText) {
    const QString tip = m_cut == Cut::None ? tipText : rt::gbkLeft(tipText, kTipBytes);
    // Destroyed controls are dropped here.
    m_tools.removeIf([](const Tool& t) { return t.control.isNull(); });
    for (const Tool& t : m_tools) {
        // Adding a control again keeps its first id and leaves the count unchanged.
        if (t.control == control) {
            setTip(control, tip);
            return t.id;
        }
    }
    setTip(control, tip);
    // A duration of -1 lets Qt time the tip by its text length.
    control->setToolTipDuration(-1);
    m_tools.append({control, m_nextId});
    // Ids are never reused, even after destroyed tools are dropped.
    return m_nextId++;
}

// Sets the text without registering the control, so toolCount does not change.
void Tooltips::setTipText(QWidget* control, const QString& tipText) {
    setTip(control, rt::gbkLeft(tipText, kTextBytes));
}

void Tooltips::updateTipRect(QWidget* control, const QRect& rect) {
    control->setProperty(kRect, rect);
    // Removing first leaves exactly one copy of the shared filter on the control.
    control->removeEventFilter(rectFilter());
    control->installEventFilter(rectFilter());
}

void Tooltips::withhold(QWidget* control, bool withheld) {
    control->setProperty(kWithheld, withheld);
    control->removeEventFilter(rectFilter());
    control->installEventFilter(rectFilter());
}

bool Tooltips::isWithheld(const QWidget* control) const {
    return control->property(kWithheld).toBool();
}

QRect Tooltips::tipRect(QWidget* control) const {
    const QRect r = control->property(kRect).toRect();
    return r.isNull() ? control->rect() : r;
}

QString Tooltips::tipText(QWidget* control) const {
    return control->property(kPlain).toString();
}

// Counts only live controls, including destroyed ones not yet dropped from the list.
int Tooltips::toolCount() const {
    return int(std::count_if(m_tools.begin(), m_tools.end(),
                             [](const Tool& t) { return !t.control.isNull(); }));
}

void Tooltips::showHint(QWidget* control, const QString& tag, int hintMode) {
    // Outside mode 1 the tag goes to the status line and the control's tip is left as it was.
    if (hintMode != 1) {
        rt::statusLine().setMicrohelp(tag);
        return;
    }
    addTool(control, tag);
}

} // namespace kvt
