#include "register.h"

#include "w_zbxs.h"

#include <rt/windows.h>

namespace kvt3::editing {

void registerWindows() { rt::windows().add(QStringLiteral("w_zbxs"), [] { return new WZbxs; }); }

} // namespace kvt3::editing
