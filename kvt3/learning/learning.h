#pragma once
// The rules of the learning window, apart from its controls: whether a pass
// counts, the walk over the due groups, the typing check, the hints, the
// study-record file and the picture size.
#include <review/schedule.h>

#include <QDate>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace kvt3::learning {

// A pass of the loaded group counts in a first learning; for a group
// without a count, with 0 or less, or 8 and more; and for 1..7 only on the
// day it is due.
bool passCounts(bool firstLearning, std::optional<int> cs, const QDate& sj, const QDate& dqsj,
                const kvt::Offsets& fxd);

// 1-based position of a group in the due list, 0 when it is not there.
int fxhi(const QList<int>& fxh, int xh);
// All but one entry of the due list are done (0).
bool fxzt(const QList<int>& fxh);
// The next due group after position dqi (0: not in the list), wrapping, that
// is not done; nothing when every entry is done.
std::optional<int> nextDue(const QList<int>& fxh, int dqi);

// The typed word against the stored one: blanks round the typed text do not
// count, letter case does, and the stored word is taken as it is.
bool typedRight(const QString& typed, const QString& stored);

enum class HintMode { ChineseAfter = 1, ChineseFirst = 2, FrontFirst = 3 };
HintMode hintMode(int prs);
QString hintModeName(int prs);
// The next mode of the mode button: 2, 3, 1, 2 ...
int nextHintMode(int prs);

inline const QString kLastRow = QStringLiteral("--已到最后一行---");

// The hint of row r (1-based) of a group of da.size() words; row n + 1 is
// the closing empty row. frontPart is the stored front part of row r, or
// nothing when no record was found (mode 3 only); phonetic: the hint box
// shows a phonetic face (mode 2 only).
QString rowHint(int prs, int row, const QStringList& da, const QStringList& zw, bool phonetic,
                const std::optional<QString>& frontPart);

// The whole rhyme: the title, then per record front + back part, or the
// meaning and word of that position when both parts are "null" or the front
// part has none. Each line ends in CR LF.
QString composeRhyme(const std::optional<QString>& title,
                     const QList<std::pair<QVariant, QVariant>>& parts, const QStringList& da,
                     const QStringList& zw);

// The study-record file: its name, its header and one record line.
inline const QString kStudyRecordName = QStringLiteral("学习记录.txt");
QString studyRecordHeader();
QString studyRecordLine(int xh, std::optional<int> cs, const QDate& sj);
// Appends one line (and the header to a new file). "" when done; otherwise
// the message text ("文件不能打开" or "文件写入错误").
QString appendStudyRecord(const QString& path, int xh, std::optional<int> cs, const QDate& sj);

// A picture in the hint box: the box's width, the height in the picture's
// proportions capped at the box's height. An empty size for a picture
// without a width.
QSize pictureSize(const QSize& box, const QSize& picture);

// The word a double-click on the typing grid looks for; "" when none.
// typed: the row's typed text; above: the typed text of the row above;
// stored(k): the stored word of position k (nothing when none).
QString neighbourCandidate(int row, int rowCount, const QString& typed, const QString& typedAbove,
                           const std::function<std::optional<QString>(int)>& stored);

// The external player's arguments: the file, then the parameter text split
// on blanks.
QStringList playerArguments(const QString& file, const QString& parameters);
// A settings value without the double quotes round it.
QString unquoted(const QString& value);

} // namespace kvt3::learning
