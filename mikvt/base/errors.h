#pragma once
// The companion's error handler and what leads to it.
#include <rt/errorlog.h>
#include <speech/speech.h>

namespace mikvt {

// One key of micfg.ini; a failed write is logged in the program folder.
bool writeSetting(const QString& section, const QString& key, const QString& value,
                  const QString& window);

// Logs the error in the working folder, then: a failed speech call (35)
// turns the voice off for good, a failed speech property (39) for this run
// and mutes; anything else restarts the program.
void systemError(const rt::ErrorInfo& info);
// A failed speech result goes to the handler; success and no engine do not.
void speechError(const kvt::SpeechResult& result, const QString& window,
                 const QString& control = {}, const QString& event = {});
// A cursor that cannot be opened: its code, disconnect, end.
[[noreturn]] void cursorFailed(int code);

} // namespace mikvt
