#pragma once
// A failed speech call as the error handlers of both programs see it: a
// failed call is code 35, a failed property code 39.
#include "speech.h"

#include <rt/errorlog.h>

#include <optional>

namespace kvt {

// Nothing for a result that is not an error (success, or no engine at all).
std::optional<rt::ErrorInfo> speechErrorInfo(const SpeechResult& result, const QString& window,
                                             const QString& control, const QString& event);

} // namespace kvt
