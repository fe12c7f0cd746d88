#include "import_dao.h"

#include <db/group_number.h>

namespace kvt3::import::dao {

// w_dr: rhyme groups and their words.

int highestGroup(QSqlDatabase db) {
    const kvt::FirstValue v = kvt::firstValue(db, QStringLiteral("select max(xh) from zb"));
    const std::optional<int> n = v.value ? kvt::groupNumber(*v.value) : std::nullopt;
    return n && *n > 0 ? *n : 0;
}

qint64 groupsNumbered(QSqlDatabase db, int xh) {
    return kvt::count(db, QStringLiteral("select count(*) from zb where xh = ?"), {xh}).value_or(0);
}

kvt::Change insertGroup(QSqlDatabase db, int xh, const QString& digitCode,
                        const QString& association, const QString& title) {
    return kvt::execute(db,
                        QStringLiteral("insert into zb (xh, szbm, bmlx, bt) values (?, ?, ?, ?)"),
                        {xh, digitCode, association, title});
}

kvt::Change insertPlainGroup(QSqlDatabase db, int xh, const QString& title) {
    return kvt::execute(db, QStringLiteral("insert into zb (xh, bt) values (?, ?)"), {xh, title});
}

// The pool (xh = 0) can hold most of the bank, so the word picks the rows
// through fb_da: "+xh" keeps the group index out of these two.
qint64 ungroupedCount(QSqlDatabase db, const QString& word) {
    return kvt::count(db, QStringLiteral("select count(da) from fb where da = ? and +xh = 0"),
                      {word})
        .value_or(0);
}

kvt::Change moveUngrouped(QSqlDatabase db, int xh, int xh1, const QString& front,
                          const QString& back, const QString& word) {
    return kvt::execute(
        db,
        QStringLiteral("update fb set xh = ?, xh1 = ?, qbf = ?, hbf = ? where da = ? and +xh = 0"),
        {xh, xh1, front, back, word});
}

QString latestGroupedMeaning(QSqlDatabase db, const QString& word) {
    const kvt::FirstValue v =
        kvt::firstValue(db,
                        QStringLiteral("select lx2 from fb where 编号 = (select max(编号) from fb "
                                       "where da = ? and xh <> 0)"),
                        {word});
    return v.value ? v.value->toString() : QString();
}

kvt::Change insertWord(QSqlDatabase db, int xh, int xh1, const QString& word,
                       const QString& meaning, const QString& front, const QString& back) {
    return kvt::execute(
        db, QStringLiteral("insert into fb (xh, xh1, da, lx2, qbf, hbf) values (?, ?, ?, ?, ?, ?)"),
        {xh, xh1, word, meaning, front, back});
}

// w_drwb: imported words and explanations, the word bank's checks and repairs.

MeaningStatements::MeaningStatements(QSqlDatabase db)
    : count(db, QStringLiteral("select count(da) from fb where da = ?")),
      insert(db,
             QStringLiteral("insert into fb (da, lx2, qbf, hbf) values (?, ?, 'null', 'null')")) {}

// "null" in lower case only counts as no explanation; lx3 compares without
// case by its column, so the test names its own collation.
#define KVT_NO_EXPLANATION "(lx3 is null or lx3 = '' or lx3 = 'null' collate binary)"

ExplanationStatements::ExplanationStatements(QSqlDatabase db)
    : look(db, QStringLiteral("select count(*), coalesce(sum(not " KVT_NO_EXPLANATION
                              "), 0) from fb where da = ?")),
      set(db, QStringLiteral("update fb set lx3 = ? where da = ? and " KVT_NO_EXPLANATION)),
      // || keeps a NULL operand NULL; trim drops blanks only.
      extend(db,
             QStringLiteral(
                 "update fb set lx3 = trim(lx3) || ? where da = ? and not " KVT_NO_EXPLANATION)) {}

#undef KVT_NO_EXPLANATION

kvt::Statement entryRows(QSqlDatabase db) {
    return kvt::Statement(db, QStringLiteral("select 编号, da, lx2 from fb"));
}

kvt::Statement bracketRows(QSqlDatabase db) {
    return kvt::Statement(db,
                          QStringLiteral("select 编号, lx2 from fb where substr(lx2, 1, 1) = '['"));
}

kvt::Change rewriteMeaning(QSqlDatabase db, qint64 id, const QString& old, const QString& meaning) {
    return kvt::execute(
        db, QStringLiteral("update fb set lx2 = ? where 编号 = ? and lx2 = ? collate binary"),
        {meaning, id, old});
}

QString createDuplicateView(QSqlDatabase db) {
    return kvt::execute(db, QStringLiteral("create view if not exists fbcf as select da from fb "
                                           "group by da having count(da) > 1"))
        .error;
}

kvt::Statement duplicateRows(QSqlDatabase db) {
    return kvt::Statement(
        db,
        QStringLiteral("select da, 编号 from fb where da in (select da from fbcf) and xh1 = 0"));
}

std::optional<qint64> groupedCount(QSqlDatabase db, const QString& word) {
    return kvt::count(db, QStringLiteral("select count(da) from fb where da = ? and xh > 0"),
                      {word});
}

kvt::Change deletePoolRecord(QSqlDatabase db, qint64 id) {
    return kvt::execute(db, QStringLiteral("delete from fb where 编号 = ? and xh = 0"), {id});
}

} // namespace kvt3::import::dao

// w_dresd: spreadsheet rows into the word bank.
namespace kvt3::import::dao {

namespace {
// "null" is the stored stand-in for an empty remark; only that spelling.
const QString kNoRemark =
    QStringLiteral("(lx3 is null or lx3 = '' or lx3 = 'null' COLLATE BINARY)");
} // namespace

DresdStatements::DresdStatements(QSqlDatabase db)
    : firstRemark(db, QStringLiteral("select lx3 from fb where 编号 = (select min(编号) from fb "
                                     "where da = ?)")),
      insert(db, QStringLiteral("insert into fb (da, lx2, lx3, qbf, hbf) values (?, ?, ?, 'null', "
                                "'null')")),
      setRemark(db, QStringLiteral("update fb set lx3 = ? where da = ? and ") + kNoRemark),
      appendRemark(db, QStringLiteral("update fb set lx3 = trim(lx3) || ? where da = ? and not ") +
                           kNoRemark),
      replaceMeaning(db, QStringLiteral("update fb set lx2 = ? where da = ?")),
      // || keeps a null meaning null, and a number stays text.
      supplement(db, QStringLiteral("update fb set lx2 = ? || lx2 where da = ? and substr(lx2, 1, "
                                    "1) <> '/'")) {}

} // namespace kvt3::import::dao
