#pragma once
// Login passwords are kept as salted hashes. The empty password stays the
// empty text: an empty user with an empty password means "no login".
#include <QString>
#include <optional>

namespace kvt {

// The empty password stays ""; nothing when hashing fails (out of memory).
std::optional<QString> hashPassword(const QString& password);
bool isPasswordHash(const QString& stored);
// Lowers the hashing cost to the minimum. Only the test support calls it, so
// hashing does not dominate the test run; the program keeps the interactive cost.
void useMinimalHashCostForTests();

struct PasswordCheck {
    bool admitted = false;
    bool rehash = false; // an old plain password matched: store its hash now
};
// stored: nullopt for a row whose password is null (it admits nobody).
PasswordCheck checkPassword(const std::optional<QString>& stored, const QString& typed);

} // namespace kvt
