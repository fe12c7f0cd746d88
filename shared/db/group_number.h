#pragma once
// Group numbers are 32-bit: the fields that type them hold 8 digits. A
// stored value beyond that range is no group number (record ids stay 64-bit).
#include <QVariant>

#include <limits>
#include <optional>

namespace kvt {

inline std::optional<int> groupNumber(const QVariant& value) {
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    if (value.isNull() || !ok || n < std::numeric_limits<int>::min() ||
        n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(n);
}

} // namespace kvt
