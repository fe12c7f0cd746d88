#pragma once
// Reading kvt1.ini at start-up.
#include <QString>

namespace rt {
class Profile;
}

namespace kvt3 {

struct Globals;

// The connection settings the login hands to the data-source step.
struct ConnectionSettings {
    QString dbms;
    QString first; // "true" asks for a registration
    QString dsnName;
    QString user;
    QString password; // never logged or shown
    bool autoCommit = true;
};

// Reads the start-up keys into G and returns the connection part.
ConnectionSettings readStartupSettings(const rt::Profile& profile, Globals& G);

} // namespace kvt3
