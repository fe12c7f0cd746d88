#pragma once
// Reading kvt1.ini at start-up, and the review cycle.
#include <QString>
#include <array>

namespace rt {
class Profile;
}

namespace kvt3 {

// "1t2t4t7t15t": day counts each closed by a lower-case t. Index 1..7; a 0 or
// a missing entry takes its default (1, 2, 4, 7, 15, 30, 60); negatives stay.
std::array<int, 8> parseReviewCycle(const QString& xxts);

// The connection settings the login hands to the data-source step.
struct ConnectionSettings {
    QString dbms;
    QString first; // "true" asks for a registration
    QString dsnName;
    QString user;
    QString password; // never logged or shown
    bool autoCommit = true;
};

// Reads the start-up keys into the globals and returns the connection part.
ConnectionSettings readStartupSettings(const rt::Profile& profile);

// Pass total from the XXCS text: 0 and non-numbers count as 9.
int passTotal(const QString& xxcs1);

} // namespace kvt3
