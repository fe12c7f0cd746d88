/*
 * Registers the settings window's factory under the name w_fxzq.
 */
#include "register.h"

#include "w_fxzq.h"

#include <rt/windows.h>

namespace kvt3::settings {

void registerWindows() {
    rt::windows().add(QStringLiteral("w_fxzq"), [] { return new WFxzq; });
}

} // namespace kvt3::settings
