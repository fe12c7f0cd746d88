#pragma once
// What every window of kvt3 falls back on: the handler for errors that no
// window handles, the settings write, and a group's words for a word list.
#include "speech_failure.h"

#include <rt/errorlog.h>

#include <QString>

namespace kvt3 {

struct DccsSt;

// Writes one key of kvt1.ini; a failed write goes to system_error.log.
bool writeSetting(const QString& section, const QString& key, const QString& value,
                  const QString& window);

// The handler for errors that no window handles: logs them and recovers.
// The program installs it (rt::setErrorHandler).
void systemError(const rt::ErrorInfo& info);

// A word cursor that cannot open ends the program, as everywhere: the box
// "数据库错!cur_product" with the code, the database let go, then halt.
[[noreturn]] void cursorFailed(const QString& code);

// A group's words and meanings in position order, added to a word list; a
// cursor that cannot open ends the program as above.
void addGroupWords(DccsSt& list, int xh);

} // namespace kvt3
