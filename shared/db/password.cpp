/*
 * Hashes and checks login passwords in libsodium's crypto_pwhash string form. The empty password
 * stays the empty text, a stored hash is verified, and a plain stored password is compared
 * directly and flagged for rehashing; ready() sets the library up lazily.
 */
#include "password.h"

#include <sodium.h>

namespace kvt {

namespace {
bool ready() {
    // A function-local static runs sodium_init once per process; a failure is remembered, and
    // every later hash or hashed check then refuses.
    static const bool ok = sodium_init() >= 0;
    return ok;
}
} // namespace

HashCost HashCost::interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

HashCost HashCost::minimal() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

std::optional<QString> hashPassword(const QString& password, const HashCost& cost) {
    if (password.isEmpty())
        return QStringLiteral("");
    if (!ready())
        return std::nullopt;
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(out, pw.constData(), pw.size(), cost.ops, cost.memory) != 0)
        return std::nullopt;
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored) {
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

PasswordCheck checkPassword(const std::optional<QString>& storedValue, const QString& typed) {
    if (!storedValue)
        return {};
    const QString& stored = *storedValue;
    // An empty stored password admits only an empty typed one, with no hash involved.
    if (stored.isEmpty())
        return {typed.isEmpty(), false};
    if (isPasswordHash(stored)) {
        if (!ready())
            return {};
        const QByteArray s = stored.toLatin1();
        const QByteArray pw = typed.toUtf8();
        return {crypto_pwhash_str_verify(s.constData(), pw.constData(), pw.size()) == 0, false};
    }
    // A password stored before hashing: compared once, then replaced.
    const bool same = stored == typed;
    // Rehash only on a match, so a wrong guess never rewrites the stored value.
    return {same, same};
}

} // namespace kvt
