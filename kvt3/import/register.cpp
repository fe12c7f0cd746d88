#include "register.h"

#include "w_dr.h"

#include <rt/windows.h>

namespace kvt3::import {

void registerWindows() {
    rt::windows().add(QStringLiteral("w_dr"), [] { return new WDr; });
}

} // namespace kvt3::import
