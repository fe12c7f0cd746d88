#include "tooltips.h"

#include <rt/gbk.h>
#include <rt/statusline.h>

#include <QTextDocument>
#include <QWidget>

#include <algorithm>

namespace kvt {

namespace {
std::function<int()> g_hintMode;
constexpr const char* kPlain = "kvt_tip";

// Help texts carry words and paths: never let Qt read them as markup.
void setTip(QWidget* control, const QString& plain) {
    control->setProperty(kPlain, plain);
    control->setToolTip(Qt::convertFromPlainText(plain));
}
} // namespace

void setHintModeSource(std::function<int()> source) { g_hintMode = std::move(source); }
int hintMode() { return g_hintMode ? g_hintMode() : 1; }

int Tooltips::addTool(QWidget* control, const QString& tipText) {
    const QString tip = rt::gbkLeft(tipText, kTipBytes);
    m_tools.removeIf([](const Tool& t) { return t.control.isNull(); });
    for (const Tool& t : m_tools) {
        if (t.control == control) {
            setTip(control, tip);
            return t.id;
        }
    }
    setTip(control, tip);
    control->setToolTipDuration(-1);
    m_tools.append({control, m_nextId});
    return m_nextId++;
}

void Tooltips::setTipText(QWidget* control, const QString& tipText) {
    setTip(control, rt::gbkLeft(tipText, kTextBytes));
}

QString Tooltips::tipText(QWidget* control) const {
    return control->property(kPlain).toString();
}

int Tooltips::toolCount() const {
    return int(std::count_if(m_tools.begin(), m_tools.end(),
                             [](const Tool& t) { return !t.control.isNull(); }));
}

void Tooltips::showHint(QWidget* control, const QString& tag) {
    if (hintMode() != 1) {
        rt::statusLine().setMicrohelp(tag);
        return;
    }
    addTool(control, tag);
}

} // namespace kvt
