#include "tooltips.h"

#include <rt/gbk.h>
#include <rt/statusline.h>

#include <QWidget>

#include <algorithm>

namespace kvt {

namespace {
std::function<int()> g_hintMode;
}

void setHintModeSource(std::function<int()> source) { g_hintMode = std::move(source); }
int hintMode() { return g_hintMode ? g_hintMode() : 1; }

int Tooltips::addTool(QWidget* control, const QString& tipText) {
    const QString tip = rt::gbkLeft(tipText, kTipBytes);
    m_tools.removeIf([](const Tool& t) { return t.control.isNull(); });
    for (const Tool& t : m_tools) {
        if (t.control == control) {
            control->setToolTip(tip);
            return t.id;
        }
    }
    control->setToolTip(tip);
    control->setToolTipDuration(-1);
    m_tools.append({control, m_nextId});
    return m_nextId++;
}

void Tooltips::setTipText(QWidget* control, const QString& tipText) {
    control->setToolTip(rt::gbkLeft(tipText, kTextBytes));
}

QString Tooltips::tipText(QWidget* control) const { return control->toolTip(); }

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
