/*
 * Registers each frame window with the runtime's window registry under a name, paired with a
 * factory that returns a new instance, so other code opens these windows by name.
 */
#include "register.h"

#include "w_chpwd.h"
#include "w_login.h"
#include "w_main.h"
#include "w_plxg.h"
#include "w_sgjq.h"

#include <rt/windows.h>

namespace kvt3::frame {

void registerWindows() {
    rt::WindowRegistry& w = rt::windows();
    w.add(QStringLiteral("w_login"), [] { return new WLogin; });
    w.add(QStringLiteral("w_main"), [] { return new WMain; });
    w.add(QStringLiteral("w_sgjq"), [] { return new WSgjq; });
    w.add(QStringLiteral("w_plxg"), [] { return new WPlxg; });
    w.add(QStringLiteral("w_chpwd"), [] { return new WChpwd; });
}

} // namespace kvt3::frame
