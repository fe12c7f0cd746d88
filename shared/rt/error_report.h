#pragma once
// What both programs' error handlers do before they treat an error: the
// record in system_error.log, and a box when it cannot be written. And the
// box of a restart refused after a fault restart.
#include "errorlog.h"

namespace rt {

void reportToErrorLog(const QString& folder, const ErrorInfo& info);
void tellRestartRefused();

} // namespace rt
