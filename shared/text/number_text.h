#pragma once
// The old number test of both programs, on a text already trimmed as the
// caller's data wants.
#include <QStringView>

namespace kvt {

// Digits with an optional leading sign and at most one decimal point, and
// at least one digit: "inf", "0x1f", exponents and blanks are not numbers.
bool isPlainNumber(QStringView text);

} // namespace kvt
