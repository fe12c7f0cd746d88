#include "register.h"

#include "w_fbcx.h"

#include <rt/windows.h>

namespace kvt3::query {

void registerWindows() {
    rt::windows().add(QStringLiteral("w_fbcx"), [] { return new WFbcx; });
}

} // namespace kvt3::query
