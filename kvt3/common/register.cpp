/*
 * Adds the four common dialogs to the window registry by name, each with a factory that makes a
 * new instance on every call.
 */
#include "register.h"

#include "w_fbxs.h"
#include "w_lr1.h"
#include "w_yb.h"
#include "w_yblr.h"

#include <rt/windows.h>

namespace kvt3::common {

void registerWindows() {
    rt::windows().add(QStringLiteral("w_yblr"), [] { return new WYblr; });
    rt::windows().add(QStringLiteral("w_fbxs"), [] { return new WFbxs; });
    rt::windows().add(QStringLiteral("w_lr1"), [] { return new WLr1; });
    rt::windows().add(QStringLiteral("w_yb"), [] { return new WYb; });
}

} // namespace kvt3::common
