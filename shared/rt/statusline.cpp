#include "statusline.h"

namespace rt {

void StatusLine::setMicrohelp(const QString& text) {
    m_text = text;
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
