#include "register.h"

#include "w_yblr.h"

#include <rt/windows.h>

namespace kvt3::common {

void registerWindows() { rt::windows().add(QStringLiteral("w_yblr"), [] { return new WYblr; }); }

} // namespace kvt3::common
