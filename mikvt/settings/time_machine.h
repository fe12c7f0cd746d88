#pragma once
// What the time machine proposes when it opens.
#include <QString>

#include <optional>

namespace mikvt {

struct DayProposal {
    int days = 0;           // from today to the day proposed
    bool dateShown = false; // the adjusted date is shown at once
    QString note;           // empty: no note
};

// connected: the bank was reached; found: the earliest missed review day of
// the search, in days from today. A day before today is proposed with its
// date; today, or none found, with a note; a bank not reached says nothing
// here (its failure has been told).
DayProposal proposeDay(bool connected, std::optional<int> found);

} // namespace mikvt
