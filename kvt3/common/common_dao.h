#pragma once
// The statements of the common dialogs: one word record by its id.
#include "batch_change.h"

#include <db/statement.h>

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace kvt3::dao {

// A group record, read by the learning window and the editors.
struct GroupRecord {
    int xh = 0;
    QString szbm, bmlx, bt;
    qint64 cs = 0;
    QDate sj; // invalid when the column is empty
};
// nullopt when no group has the number (or the read failed).
std::optional<GroupRecord> groupRecord(QSqlDatabase db, int xh);

struct WordRecord {
    qint64 xh1 = 0;
    QString da, lx2, lx3, qbf, hbf; // a null column reads as ""
};

struct RecordRead {
    std::optional<WordRecord> record; // nullopt: no row has the id
    QString error;                    // the database's text when the read failed
};
RecordRead wordRecord(QSqlDatabase db, qint64 id);

using kvt::Change;

Change updateWordRecord(QSqlDatabase db, qint64 id, const WordRecord& r);
// Only while the record still holds the word (null and "" alike), so a
// stale or pasted id never deletes another word.
Change deleteWordRecord(QSqlDatabase db, qint64 id, const QVariant& da);

// Batch change of one group; the database's error text, or empty.
QString setCount(QSqlDatabase db, int xh, int cs);
QString setDate(QSqlDatabase db, int xh, const QDate& sj);
QString setCountAndDate(QSqlDatabase db, int xh, int cs, const QDate& sj);

struct GroupRow {
    int xh = 0;
    int cs = 0;
};
// Applies a batch change to each group in order, each statement committed by
// itself. A failed statement is counted and the loop goes on (the rows
// already changed stay changed); the caller says it all once at the end.
struct BatchOutcome {
    int changed = 0;
    int failed = 0;
    QString firstError; // the database's text of the first failure
};
BatchOutcome applyBatchChange(QSqlDatabase db, const QList<GroupRow>& rows,
                              const BatchChange& change, const QDate& today,
                              const QDate& programDate, const Offsets& fxd);
// "" when nothing failed; else the box text with the count and the first
// failure.
QString batchFailureText(const BatchOutcome& outcome);

} // namespace kvt3::dao
