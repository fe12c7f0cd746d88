/*
 * Registers this module's two windows by name, each created anew by its factory lambda.
 */
#include "register.h"

#include "w_cjwjj.h"
#include "w_frn.h"

#include <rt/windows.h>

namespace kvt3::rename {

void registerWindows() {
    rt::windows().add(QStringLiteral("w_frn"), [] { return new WFrn; });
    rt::windows().add(QStringLiteral("w_cjwjj"), [] { return new WCjwjj; });
}

} // namespace kvt3::rename
