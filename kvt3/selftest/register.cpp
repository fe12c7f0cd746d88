#include "register.h"

#include "w_pdxx.h"

#include <rt/windows.h>

namespace kvt3::selftest {

// The word list itself joins when its read-aloud and recording are built.
void registerWindows() { rt::windows().add(QStringLiteral("w_pdxx"), [] { return new WPdxx; }); }

} // namespace kvt3::selftest
