#pragma once
// The statements of the editing windows: a group and its words.
#include <kvt3/common/common_dao.h>

#include <QDate>
#include <QList>

namespace kvt3::dao {

struct GroupWord {
    qint64 id = 0; // 编号
    WordRecord word;
};
// The group's words by position; nullopt and the database's text when the
// cursor cannot open.
std::optional<QList<GroupWord>> groupWordRecords(QSqlDatabase db, int xh, QString* error);

int groupCount(QSqlDatabase db, int xh); // zb rows with the number
int wordCount(QSqlDatabase db, int xh);  // fb rows with the group number
// A group record or a word carries the number.
bool numberTaken(QSqlDatabase db, int xh);

Change restartReview(QSqlDatabase db, int xh, const QDate& today);
Change insertWord(QSqlDatabase db, int xh, const WordRecord& w);
// Moves a word record into a group with its new values.
Change updateWord(QSqlDatabase db, const QVariant& id, int xh, const WordRecord& w);
// A group's study count and first learning day as loaded, with the stored
// values themselves, which a guarded write compares.
struct StudyCount {
    qint64 cs = 0;
    QDate sj; // invalid for an empty column
    QVariant storedCs, storedSj;
};
// nullopt when no group has the number (or the read failed).
std::optional<StudyCount> studyCount(QSqlDatabase db, int xh);
// Without `loaded` the stored count and day stay as they are (the other
// program may have raised them meanwhile); with it they are written only
// where they still hold the stored values loaded: no row changes otherwise.
Change updateGroup(QSqlDatabase db, int oldXh, const GroupRecord& g,
                   const StudyCount* loaded = nullptr);
Change insertGroup(QSqlDatabase db, const GroupRecord& g);
// The highest number a group record or a word carries, or nullopt when
// both tables are empty.
std::optional<int> highestNumber(QSqlDatabase db);

// The newest record (highest 编号) of a word, if any; the database's text
// in *error when the query fails.
std::optional<GroupWord> newestWord(QSqlDatabase db, const QString& da, QString* error);
// The word leaves its group: no group, no position, no rhyme parts.
Change releaseWord(QSqlDatabase db, qint64 id);
// The group record goes; its words are released, or deleted with it.
// One transaction; the first failure's text.
QString deleteGroup(QSqlDatabase db, int xh, bool withWords);

} // namespace kvt3::dao
