#pragma once
// What both programs' error handlers do before they treat an error: the
// record in system_error.log, and a box when it cannot be written. And the
// box of a restart refused after a fault restart.
#include "errorlog.h"

namespace rt {

void reportToErrorLog(const QString& folder, const ErrorInfo& info);
void tellRestartRefused();

// The boxes of the treatments both handlers share: a failed speech call
// (35) naming the voice, a failed speech property (39) with its text, and
// any other error before the restart.
void tellSpeechCallFailed(int voice);
void tellSpeechPropertyFailed(const QString& text);
void tellOtherError();

} // namespace rt
