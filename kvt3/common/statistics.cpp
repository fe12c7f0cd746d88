/*
 * Serves the word test grid (columns da, lx2 and dc, rows numbered from 1). It provides the grid's
 * columns and cell looks, clears the answers and counts the 对 and 错 marks. It builds the result
 * text, whose error rate is rounded in whole numbers. It also picks recording file names: a free
 * numbered .wav name, claimed by creating the file, and a per-word name that falls back to
 * sentence.wav.
 */
#include "statistics.h"

#include "current_row.h"

#include <rt/gbk.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvt3 {

QList<rt::GridColumn> cyhx1Columns() {
    // The mark column offers only these two codes, each shown as itself.
    const QList<rt::CodeEntry> marks{{QStringLiteral("对"), QStringLiteral("对")},
                                     {QStringLiteral("错"), QStringLiteral("错")}};
    return {
        {.name = QStringLiteral("da"),
         .heading = QStringLiteral("答案（单词）"),
         .width = 200,
         .editable = true,
         .acceptEachKey = true},
        {.name = QStringLiteral("lx2"),
         .heading = QStringLiteral("中文（基本释义）"),
         .width = 400,
         .editable = true,
         .acceptEachKey = true},
        {.name = QStringLiteral("dc"),
         .heading = QStringLiteral("对错"),
         .width = 60,
         .editable = true,
         .acceptEachKey = true,
         .codeTable = marks},
    };
}

rt::CellStyle cyhx1CellStyle() {
    // The row is ignored: da gets a border on the current row, lx2 the light-blue background, and
    // dc the default look.
    return [](int, const QString& column, bool current) {
        rt::CellLook look;
        if (column == QLatin1String("da"))
            look.border = current;
        else if (column == QLatin1String("lx2"))
            look.background = currentRowBackground(current);
        return look;
    };
}

void clearAnswers(rt::GridData& rows) {
    rows.beginBatch();
    // da stays as it is; only lx2 and dc are emptied, on every row from 1 to rowCount.
    for (int row = 1; row <= rows.rowCount(); ++row) {
        rows.setItem(row, QStringLiteral("lx2"), QString(""));
        rows.setItem(row, QStringLiteral("dc"), QString(""));
    }
    rows.endBatch();
}

MarkCount countMarks(const rt::GridData& rows, int ri) {
    MarkCount c;
    // Only the first ri rows are read. Rows past the grid end count as blank; e.g. ri 10 over 8
    // rows with 5 right and 2 wrong gives 3 blank.
    const int last = std::min(ri, rows.rowCount());
    for (int row = 1; row <= last; ++row) {
        const QString mark = rows.item(row, QStringLiteral("dc")).toString();
        if (mark == QStringLiteral("对"))
            ++c.right;
        else if (mark == QStringLiteral("错"))
            ++c.wrong;
    }
    c.blank = ri - c.right - c.wrong;
    return c;
}

QString errorRateText(int wrong, int total) {
    // In hundredths of a percent, rounded half up in whole numbers, so no
    // binary fraction can tip a half the wrong way.
    const qint64 hundredths = (qint64(wrong) * 10000 * 2 + total) / (qint64(total) * 2);
    QString text = QString::number(hundredths / 100);
    const qint64 fraction = hundredths % 100;
    if (fraction != 0) {
        // The fraction is padded to two digits and then loses one trailing zero, so 5 gives ".05"
        // and 50 gives ".5".
        text += u'.' + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        if (text.endsWith(u'0'))
            text.chop(1);
    }
    return text;
}

QString freeWavName(const QString& path) {
    // The last four characters are cut and numbers are added in their place: "a.wav" is tried,
    // then "a1.wav", "a2.wav" and so on.
    const QString stem = path.left(path.size() - 4);
    QString name = path;
    for (int k = 1;; ++k) {
        // Created here, exclusively, so no other writer takes the name between
        // the test and the recording.
        QFile f(name);
        // NewOnly fails on an existing file; a name that succeeds is returned with its empty file
        // already made.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return name;
        if (!f.exists())
            return {}; // cannot be created at all (a missing folder, no right)
        name = stem + QString::number(k) + QStringLiteral(".wav");
    }
}

QString wordWavPath(const QString& folder, const QString& word) {
    static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
    // The word becomes the file name only when it fits in 50 GBK bytes, is not "." or "..", and
    // has no path, reserved or control character. Every other word shares sentence.wav.
    bool safe =
        rt::gbkLength(word) <= 50 && word != QLatin1String(".") && word != QLatin1String("..");
    for (const QChar c : word)
        safe = safe && !kForbidden.contains(c) && c.unicode() >= 32;
    return QDir(folder).filePath(safe ? word + QStringLiteral(".wav")
                                      : QStringLiteral("sentence.wav"));
}

QString statisticsText(const MarkCount& c, int ri) {
    // Any blank mark shows only the counts, with no rate. With no blanks, ri equals right plus
    // wrong, so the rate is taken over all marked rows.
    if (c.blank != 0)
        return QStringLiteral("出错次数:%1;正确次数:%2").arg(c.wrong).arg(c.right);
    if (c.wrong == 0)
        return QStringLiteral("全对。恭喜了！");
    return QStringLiteral("出错次数:%1;出错率:%2%").arg(c.wrong).arg(errorRateText(c.wrong, ri));
}

} // namespace kvt3
