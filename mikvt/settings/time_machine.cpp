/*
 * Maps the result of the bank search to the day offset, date display and note the time machine
 * opens with.
 */
#include "time_machine.h"

namespace mikvt {

DayProposal proposeDay(bool connected, std::optional<int> found) {
    if (found && *found < 0)
        return {*found, true, {}};
    if (found)
        return {*found, false, QStringLiteral("当天有需要复习的单词分组")};
    if (connected)
        return {0, false, QStringLiteral("16天内(包括当天)没有需要复习的单词分组")};
    return {};
}

} // namespace mikvt
