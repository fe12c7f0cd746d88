/*
 * Turns a failed SpeechResult into an error record carrying its text and the given window, control
 * and event.
 */
#include "speech_errors.h"

namespace kvt {

std::optional<rt::ErrorInfo> speechErrorInfo(const SpeechResult& result, const QString& window,
                                             const QString& control, const QString& event) {
    using Kind = SpeechResult::Kind;
    if (result.kind != Kind::CallFailed && result.kind != Kind::PropertyFailed)
        return std::nullopt;
    rt::ErrorInfo info;
    // Every other kind returned nothing above, so these two codes are the only ones produced.
    info.code = result.kind == Kind::CallFailed ? 35 : 39;
    info.text = result.text;
    info.window = window;
    info.control = control;
    info.event = event;
    return info;
}

} // namespace kvt
