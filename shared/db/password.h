#pragma once
// Login passwords are kept as salted hashes. The empty password stays the
// empty text: an empty user with an empty password means "no login".
#include <QString>

#include <cstddef>
#include <optional>

namespace kvt {

// The work and memory a new hash costs: the program's logins use the
// interactive cost; tests that only need a stored hash take the minimum.
struct HashCost {
    unsigned long long ops = 0;
    std::size_t memory = 0;
    static HashCost interactive();
    static HashCost minimal();
};

// The empty password stays ""; nothing when hashing fails (out of memory).
std::optional<QString> hashPassword(const QString& password, const HashCost& cost);
bool isPasswordHash(const QString& stored);

struct PasswordCheck {
    bool admitted = false;
    bool rehash = false; // an old plain password matched: store its hash now
};
// stored: nullopt for a row whose password is null (it admits nobody).
PasswordCheck checkPassword(const std::optional<QString>& stored, const QString& typed);

} // namespace kvt
