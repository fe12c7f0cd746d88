#pragma once
// The nine ways of making a new file name from an old one, over the name's
// GBK bytes (positions from 1), and the preview that writes them into the
// rename list.
#include <QByteArray>
#include <QString>

namespace rt {
class GridData;
}

namespace kvt3::rename {

struct OpParams {
    int start = 0; // operations 1 and 3
    int count = 0; // operations 1, 2 and 3; 0 = to the end
    int step = 0;  // operation 9
    QString text;  // operations 2, 3 and 7, as typed
};

// Operations 1 to 7 on a trimmed name; code is '1'..'7'. Operations 8 and 9
// need the row and the run (preview).
QByteArray applyOp(char code, const QByteArray& name, const OpParams& p);
QString applyOp(char code, const QString& name, const OpParams& p);

// Operation 9: the leading digits replaced by value, padded to width.
QString numbered(const QString& name, qint64 value, int width);
// Digits of rows x step, at least one.
int numberWidth(qint64 rows, qint64 step);

// Writes filen of every shown row; rows whose input (filey, or filen when
// fromTarget) is empty are dropped from the list first. False when there
// is no shown row.
bool preview(rt::GridData& grid, char code, const OpParams& p, bool fromTarget);

} // namespace kvt3::rename
