/*
 * Keeps one process-wide status line, reached through statusLine(); each change emits changed with
 * shown(), which is the set text or else the default text when that is empty.
 */
#include "statusline.h"

namespace rt {

void StatusLine::setMicrohelp(const QString& text) {
    m_text = text;
    emit changed(shown());
}

void StatusLine::showHint(const QString& hint) {
    m_hint = hint;
    setMicrohelp(hint);
}

void StatusLine::clearHint() {
    if (!m_hint.isEmpty() && m_text == m_hint)
        setMicrohelp(QString());
    m_hint.clear();
}

void StatusLine::reset() {
    m_text.clear();
    m_default.clear();
    m_hint.clear();
    emit changed(shown());
}

void StatusLine::setDefaultText(const QString& text) {
    m_default = text;
    emit changed(shown());
}

StatusLine& statusLine() {
    static StatusLine line;
    return line;
}

} // namespace rt
