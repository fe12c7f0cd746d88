#pragma once
// Small pieces the editing windows share.
#include <QString>

#include <functional>

class QLineEdit;

namespace kvt3 {

// A notice box: "提示", the information icon, OK.
void notice(const QString& text);

// A field that takes up to count digits (the old numeric masks).
void allowDigits(QLineEdit* field, int count);

// The new-group number field: a number the user types that a group record or
// a word already carries is refused with "该序号已经存在" and the proposed one (lsxh + 1) put back.
void watchGroupNumber(QLineEdit* field, std::function<int()> lsxh);

} // namespace kvt3
