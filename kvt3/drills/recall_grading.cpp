/*
 * Judges the recall grid against its word count and builds the text that is read aloud from its da
 * column.
 */
#include "recall_grading.h"

#include <kvt3/common/statistics.h>

#include <rt/gbk.h>

namespace kvt3 {

bool allRight(const rt::GridData& rows, int ri) {
    return countMarks(rows, ri).right == ri;
}

QString readAloudText(const rt::GridData& rows, int passes) {
    QString text;
    const int count = rows.rowCount();
    // With passes 0 or below the text is empty; 2 passes over a, b give "a  b  a  b  ".
    for (int pass = 1; pass <= passes; ++pass)
        for (int row = 1; row <= count; ++row)
            text += rt::trimBlanks(rows.item(row, QStringLiteral("da")).toString()) +
                    QStringLiteral("  ");
    return text;
}

} // namespace kvt3
