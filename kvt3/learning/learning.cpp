/*
 * Pure helpers behind the learning window's rules: they take counts, dates, word and meaning lists
 * and sizes, and return a decision or display text. fxhi, fxzt and nextDue share one due list of
 * group numbers in which a finished entry is set to 0, and positions into it are 1-based, with 0
 * meaning absent. The hint and rhyme helpers read the parallel lists da (words) and zw (meanings)
 * by 1-based row. appendStudyRecord writes the study-record file and returns its error as text.
 */
#include "learning.h"

#include <rt/files.h>
#include <rt/textfile.h>
#include <text/phonetic.h>

namespace kvt3::learning {

bool passCounts(bool firstLearning, std::optional<int> cs, const QDate& sj, const QDate& dqsj,
                const kvt::Offsets& fxd) {
    // Counts from 1 to 7 are left to kvt::isDue with the offsets fxd; a count of 0 or 9, or none
    // at all, counts at once.
    if (firstLearning || !cs || *cs <= 0 || *cs >= 8)
        return true;
    return kvt::isDue(*cs, sj, dqsj, fxd);
}

int fxhi(const QList<int>& fxh, int xh) {
    // indexOf gives -1 for a missing group, so adding 1 yields 0; for fxh {5, 7} and xh 7 the
    // index is 1 and the result 2.
    const int i = int(fxh.indexOf(xh));
    return i + 1;
}

bool fxzt(const QList<int>& fxh) {
    // For {0, 4, 0} the two zeros plus one equal the size 3, so this is true; an empty list gives
    // 0 == 1 and is false.
    return fxh.size() == fxh.count(0) + 1;
}

std::optional<int> nextDue(const QList<int>& fxh, int dqi) {
    const int n = int(fxh.size());
    for (int step = 1; step <= n; ++step) {
        // From the entry after dqi on, round to dqi itself last.
        const int i = (dqi + step - 1) % n; // 0-based
        if (fxh[i] != 0)
            return fxh[i];
    }
    return std::nullopt;
}

bool typedRight(const QString& typed, const QString& stored) {
    qsizetype from = 0, to = typed.size();
    // Only U+0020 spaces are dropped; tabs and other blanks stay and make the comparison fail.
    while (from < to && typed[from] == u' ')
        ++from;
    while (to > from && typed[to - 1] == u' ')
        --to;
    return typed.mid(from, to - from) == stored;
}

HintMode hintMode(int prs) {
    if (prs == 1)
        return HintMode::ChineseAfter;
    if (prs == 2)
        return HintMode::ChineseFirst;
    return HintMode::FrontFirst;
}

QString hintModeName(int prs) {
    switch (hintMode(prs)) {
    case HintMode::ChineseAfter:
        return QStringLiteral("中文后置");
    case HintMode::ChineseFirst:
        return QStringLiteral("中文前置");
    case HintMode::FrontFirst:
        break;
    }
    return QStringLiteral("前部分前置");
}

int nextHintMode(int prs) {
    // 1 gives 2, 2 gives 3, and 3 or anything higher gives 1.
    return prs + 1 >= 4 ? 1 : prs + 1;
}

QString rowHint(int prs, int row, const QStringList& da, const QStringList& zw, bool phonetic,
                const std::optional<QString>& frontPart) {
    const int n = int(da.size());
    const bool wordRow = row >= 1 && row <= n;
    // Turns a 1-based row into a list index; value() gives an empty string past either end.
    const auto at = [](const QStringList& list, int i) { return list.value(i - 1); };
    switch (hintMode(prs)) {
    case HintMode::ChineseAfter: {
        // The previous word and its meaning are shown; the closing row shows the last word, and
        // row 1 (above 0) shows nothing.
        const int above = wordRow ? row - 1 : n;
        if (above < 1)
            return {};
        return u'(' + at(da, above) + u')' + at(zw, above);
    }
    case HintMode::ChineseFirst:
        if (!wordRow)
            return kLastRow;
        // The phonetic face is shown bare, while the first-letter face qcyb gets the "(?)" suffix.
        return phonetic ? kvt::jqyb(at(zw, row)) : kvt::qcyb(at(zw, row)) + QStringLiteral("(?)");
    case HintMode::FrontFirst:
        break;
    }
    if (!wordRow)
        return kLastRow;
    return frontPart.value_or(QString()) + QStringLiteral("?(?)");
}

QString composeRhyme(const std::optional<QString>& title,
                     const QList<std::pair<QVariant, QVariant>>& parts, const QStringList& da,
                     const QStringList& zw) {
    const QString crlf = QStringLiteral("\r\n");
    QString text = title.value_or(QString()) + crlf;
    const QString null = QStringLiteral("null");
    for (int i = 0; i < parts.size(); ++i) {
        const QVariant& front = parts[i].first;
        const QVariant& back = parts[i].second;
        // toString of a null QVariant is empty, so the isNull test catches a missing front part
        // that the "null" text test would miss.
        if ((front.toString() == null && back.toString() == null) || front.isNull())
            text += kvt::qcyb(zw.value(i)) + u'*' + da.value(i) + crlf;
        else
            text += front.toString() + back.toString() + crlf;
    }
    return text;
}

QString studyRecordHeader() {
    return QStringLiteral("主序号\t学习次数\t学习日期");
}

QString studyRecordLine(int xh, std::optional<int> cs, const QDate& sj) {
    return QString::number(xh) + u'\t' + (cs ? QString::number(*cs) : QString()) + u'\t' +
           (sj.isValid() ? sj.toString(QStringLiteral("yyyy-MM-dd")) : QString());
}

QString appendStudyRecord(const QString& path, int xh, std::optional<int> cs, const QDate& sj) {
    // Checked before opening, because append mode may create the file, after which the header
    // would never be written.
    const bool existed = rt::files::exists(path);
    rt::TextWriter out;
    if (!out.open(path, rt::TextWriter::Mode::Append))
        return QStringLiteral("文件不能打开");
    if (!existed)
        out.writeLine(studyRecordHeader());
    // The writer is still closed after a failed write; that close's own result is not reported,
    // since the write error is.
    if (!out.writeLine(studyRecordLine(xh, cs, sj))) {
        out.close();
        return QStringLiteral("文件写入错误");
    }
    if (!out.close())
        return QStringLiteral("文件写入错误");
    return {};
}

QSize pictureSize(const QSize& box, const QSize& picture) {
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    const int width = box.width();
    // The product as a 32-bit whole number, the quotient truncated.
    const qint32 product = qint32(width) * qint32(picture.height());
    // Box 300×200 and picture 600×300 give 90000 / 600 = 150, so 300×150; a 100×400 picture gives
    // 1200, capped to 200.
    int height = int(double(product) / double(picture.width()));
    if (height > box.height())
        height = box.height();
    return {width, height};
}

QString neighbourCandidate(int row, int rowCount, const QString& typed, const QString& typedAbove,
                           const std::function<std::optional<QString>(int)>& stored) {
    if (row < 1)
        return {};
    // rowCount is the closing row, which looks at the row above: " apple " there gives "apple",
    // then "pple".
    if (row == rowCount) {
        // The closing row: the last word without its first letter.
        QString word = typedAbove.trimmed();
        if (word.isEmpty())
            word = stored(row - 1).value_or(QString());
        return word.mid(1).trimmed();
    }
    // An empty typed cell falls back to the stored word of the same position.
    if (typed.trimmed().isEmpty())
        return stored(row).value_or(QString());
    return typed;
}

QStringList playerArguments(const QString& file, const QString& parameters) {
    // SkipEmptyParts keeps doubled blanks from producing empty arguments; a quoted value that
    // holds blanks is split as well.
    return QStringList{file} + parameters.split(u' ', Qt::SkipEmptyParts);
}

QString unquoted(const QString& value) {
    QString v = value.trimmed();
    // Quotes are removed only when both ends have one, so a lone `"` of size 1 is kept.
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace kvt3::learning
