#include "password.h"

#include <sodium.h>

namespace kvt {

namespace {
unsigned long long g_ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
size_t g_mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;

bool ready() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}
} // namespace

std::optional<QString> hashPassword(const QString& password) {
    if (password.isEmpty())
        return QStringLiteral("");
    if (!ready())
        return std::nullopt;
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(out, pw.constData(), pw.size(), g_ops, g_mem) != 0)
        return std::nullopt;
    return QString::fromLatin1(out);
}

void useMinimalHashCostForTests() {
    g_ops = crypto_pwhash_OPSLIMIT_MIN;
    g_mem = crypto_pwhash_MEMLIMIT_MIN;
}

bool isPasswordHash(const QString& stored) {
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

PasswordCheck checkPassword(const std::optional<QString>& storedValue, const QString& typed) {
    if (!storedValue)
        return {};
    const QString& stored = *storedValue;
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
    return {same, same};
}

} // namespace kvt
