/*
 * Finds the word window by its registry name, w_transp.
 */
#include "word_window.h"

#include <rt/windows.h>

namespace mikvt {

QObject* wordWindow() {
    return rt::windows().find(QStringLiteral("w_transp"));
}

} // namespace mikvt
