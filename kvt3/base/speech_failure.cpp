/*
 * Passes a speech result's error information to the program's error handler, but only when the
 * result yields any.
 */
#include "speech_failure.h"

#include <rt/errorlog.h>
#include <speech/speech_errors.h>

namespace kvt3 {

void speechError(const kvt::SpeechResult& result, const QString& window, const QString& control,
                 const QString& event) {
    if (const auto info = kvt::speechErrorInfo(result, window, control, event))
        rt::handleError(*info);
}

} // namespace kvt3
