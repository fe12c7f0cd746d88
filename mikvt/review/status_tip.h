#pragma once
// The tip on the word and the meaning: where the words come from, how many
// rows the list has and which one is on screen.
#include <QDate>
#include <QString>

namespace mikvt {

struct Globals;

// Empty for a source the companion does not know. today is the date the
// program date is compared with (a time-machine date is named).
QString usmess(const Globals& G, int total, int current, const QDate& today);

} // namespace mikvt
