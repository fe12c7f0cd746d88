/*
 * Adds the three editing windows to rt::windows() by name, each entry a factory making a new
 * window.
 */
#include "register.h"

#include "w_bkj.h"
#include "w_lr.h"
#include "w_zbxs.h"

#include <rt/windows.h>

namespace kvt3::editing {

void registerWindows() {
    rt::windows().add(QStringLiteral("w_zbxs"), [] { return new WZbxs; });
    rt::windows().add(QStringLiteral("w_lr"), [] { return new WLr; });
    rt::windows().add(QStringLiteral("w_bkj"), [] { return new WBkj; });
}

} // namespace kvt3::editing
