/*
 * Runs the SQL the editing dialogs need on the group table zb and the word table fb, both keyed by
 * the group number xh. Each function issues its statements through kvt::Statement, kvt::execute,
 * kvt::count or kvt::firstValue on the given database, hands back reads as optionals and writes as
 * a Change whose error text is empty on success. deleteGroup runs its two statements inside one
 * transaction.
 */
#include "editing_dao.h"

#include <db/database.h>
#include <db/group_number.h>
#include <db/statement.h>

#include <QSqlError>
#include <QVariant>

namespace kvt3::dao {

namespace {
// The list order xh1, da, lx2, lx3, qbf, hbf must match the column lists in insertWord and
// updateWord, which put xh in front and, for updates, the id at the end.
QVariantList wordValues(const WordRecord& w) {
    // A remark that was never set stays null in the record.
    const QVariant lx3 =
        w.lx3.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(w.lx3);
    return {w.xh1, w.da, w.lx2, lx3, w.qbf, w.hbf};
}
} // namespace

// An empty group gives an empty list; only a failing query gives nullopt, with its error text in
// error when given.
std::optional<QList<GroupWord>> groupWordRecords(QSqlDatabase db, int xh, QString* error) {
    kvt::Statement q(
        db,
        QStringLiteral(
            "SELECT 编号, xh1, da, lx2, lx3, qbf, hbf FROM fb WHERE xh = ? ORDER BY xh1"),
        {xh});
    QList<GroupWord> words;
    while (q.next()) {
        GroupWord g;
        g.id = q.value(0).toLongLong();
        g.word.xh1 = q.value(1).toLongLong();
        g.word.da = q.value(2).toString();
        g.word.lx2 = q.value(3).toString();
        g.word.lx3 = q.value(4).toString();
        g.word.qbf = q.value(5).toString();
        g.word.hbf = q.value(6).toString();
        words << g;
    }
    if (!q.ok()) {
        if (error)
            *error = q.error();
        return std::nullopt;
    }
    return words;
}

// A failing count reads as 0, here and in wordCount.
int groupCount(QSqlDatabase db, int xh) {
    return int(
        kvt::count(db, QStringLiteral("SELECT count(*) FROM zb WHERE xh = ?"), {xh}).value_or(0));
}

int wordCount(QSqlDatabase db, int xh) {
    return int(
        kvt::count(db, QStringLiteral("SELECT count(*) FROM fb WHERE xh = ?"), {xh}).value_or(0));
}

// A number is taken when any group record or any word has it, so words left with a number but no
// group record still block it.
bool numberTaken(QSqlDatabase db, int xh) {
    return groupCount(db, xh) + wordCount(db, xh) > 0;
}

// Sets the study count back to 1 and the date to today.
Change restartReview(QSqlDatabase db, int xh, const QDate& today) {
    return kvt::execute(db, QStringLiteral("UPDATE zb SET cs = 1, sj = ? WHERE xh = ?"),
                        {kvt::dateValue(today), xh});
}

Change insertWord(QSqlDatabase db, int xh, const WordRecord& w) {
    return kvt::execute(db,
                        QStringLiteral("INSERT INTO fb (xh, xh1, da, lx2, lx3, qbf, hbf) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        QVariantList{xh} + wordValues(w));
}

Change updateWord(QSqlDatabase db, const QVariant& id, int xh, const WordRecord& w) {
    return kvt::execute(
        db,
        QStringLiteral("UPDATE fb SET xh = ?, xh1 = ?, da = ?, lx2 = ?, lx3 = ?, qbf = ?, "
                       "hbf = ? WHERE 编号 = ?"),
        QVariantList{xh} + wordValues(w) + QVariantList{id});
}

// Without loaded values the group is rewritten by number alone. With them, cs and sj are written
// too, but only where the stored cs and sj still equal what studyCount read; IS matches NULL as
// well as values, so a group whose count changed since it was loaded is left unchanged.
Change updateGroup(QSqlDatabase db, int oldXh, const GroupRecord& g, const StudyCount* loaded) {
    if (!loaded)
        return kvt::execute(
            db, QStringLiteral("UPDATE zb SET xh = ?, szbm = ?, bmlx = ?, bt = ? WHERE xh = ?"),
            {g.xh, g.szbm, g.bmlx, g.bt, oldXh});
    return kvt::execute(
        db,
        QStringLiteral("UPDATE zb SET xh = ?, szbm = ?, bmlx = ?, bt = ?, cs = ?, sj = ? "
                       "WHERE xh = ? AND cs IS ? AND sj IS ?"),
        {g.xh, g.szbm, g.bmlx, g.bt, g.cs, kvt::dateValue(g.sj), oldXh, loaded->storedCs,
         loaded->storedSj});
}

// No row and a failing query both give nullopt. The raw stored values are kept beside the
// converted ones for the match in updateGroup.
std::optional<StudyCount> studyCount(QSqlDatabase db, int xh) {
    kvt::Statement q(db, QStringLiteral("SELECT cs, sj FROM zb WHERE xh = ?"), {xh});
    if (!q.next())
        return std::nullopt;
    return StudyCount{q.value(0).toLongLong(), kvt::dateFromValue(q.value(1)), q.value(0),
                      q.value(1)};
}

Change insertGroup(QSqlDatabase db, const GroupRecord& g) {
    return kvt::execute(
        db, QStringLiteral("INSERT INTO zb (xh, szbm, bmlx, bt, cs, sj) VALUES (?, ?, ?, ?, ?, ?)"),
        {g.xh, g.szbm, g.bmlx, g.bt, g.cs, kvt::dateValue(g.sj)});
}

std::optional<int> highestNumber(QSqlDatabase db) {
    // Words can carry a number that no group record has.
    const kvt::FirstValue v =
        kvt::firstValue(db, QStringLiteral("SELECT max(m) FROM (SELECT max(xh) AS m FROM zb "
                                           "UNION ALL SELECT max(xh) FROM fb)"));
    // groupNumber converts the maximum; no value gives nullopt.
    return v.value ? kvt::groupNumber(*v.value) : std::nullopt;
}

// Picks the word with that da that has the highest 编号. No match also gives nullopt, with whatever
// error the statement reports.
std::optional<GroupWord> newestWord(QSqlDatabase db, const QString& da, QString* error) {
    kvt::Statement q(db,
                     QStringLiteral("SELECT 编号, xh1, da, lx2, lx3, qbf, hbf FROM fb "
                                    "WHERE 编号 = (SELECT max(编号) FROM fb WHERE da = ?)"),
                     {da});
    if (!q.next()) {
        if (error)
            *error = q.error();
        return std::nullopt;
    }
    GroupWord g;
    g.id = q.value(0).toLongLong();
    g.word.xh1 = q.value(1).toLongLong();
    g.word.da = q.value(2).toString();
    g.word.lx2 = q.value(3).toString();
    g.word.lx3 = q.value(4).toString();
    g.word.qbf = q.value(5).toString();
    g.word.hbf = q.value(6).toString();
    return g;
}

// Detaches a word from its group instead of deleting it: xh and xh1 become 0, and qbf and hbf the
// text 'null'.
Change releaseWord(QSqlDatabase db, qint64 id) {
    return kvt::execute(db,
                        QStringLiteral("UPDATE fb SET qbf = 'null', hbf = 'null', xh = 0, xh1 = 0 "
                                       "WHERE 编号 = ?"),
                        {id});
}

// With withWords the group's words are deleted; otherwise they are detached as releaseWord does.
// The first failing step returns its error without reaching commit; otherwise the result is
// commit's.
QString deleteGroup(QSqlDatabase db, int xh, bool withWords) {
    kvt::Transaction t(db);
    if (!t.begun())
        return t.error();
    const QString words =
        withWords ? QStringLiteral("DELETE FROM fb WHERE xh = ?")
                  : QStringLiteral("UPDATE fb SET qbf = 'null', hbf = 'null', xh = 0, xh1 = 0 "
                                   "WHERE xh = ?");
    for (const QString& sql : {QStringLiteral("DELETE FROM zb WHERE xh = ?"), words}) {
        const Change c = kvt::execute(db, sql, {xh});
        if (!c.error.isEmpty())
            return c.error;
    }
    return t.commit();
}

} // namespace kvt3::dao
