/*
 * Registers the learning windows w_kvt and w_tpxs by name, each with a factory that makes a new
 * window when asked.
 */
#include "register.h"

#include "w_kvt.h"

#include <rt/windows.h>

namespace kvt3::learning {

void registerWindows() {
    rt::windows().add(QStringLiteral("w_kvt"), [] { return new WKvt; });
    rt::windows().add(QStringLiteral("w_tpxs"), [] { return new WTpxs; });
}

} // namespace kvt3::learning
