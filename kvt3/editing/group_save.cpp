/*
 * Turns what the editing windows hold into database writes. storedWord gives a grid row's stored
 * form and positionsComplete checks the 1..n numbering. Each of the three saves (group editor,
 * entry window, rhyme composer) runs its checks first, then writes the words and the group record
 * inside one kvt::Transaction. A failure after the transaction begins goes through fail or a
 * rollback, so a refused click keeps none of its writes, except where saveGroup commits complete
 * rows before refusing.
 */
#include "group_save.h"

#include "row_tools.h"

#include <db/statement.h>
#include <rt/gbk.h>

#include <QSqlDatabase>
#include <QSqlError>

namespace kvt3 {

namespace {
// Empty front and back parts are stored as this text, not as a null column.
const QString kNull = QStringLiteral("null");

// Rolls the click's writes back before the box, so the window can retry.
bool fail(const rt::Talk& talk, kvt::Transaction& t, const QString& title, const QString& why) {
    // Rolled back before the box; callers return the false straight on.
    t.rollback();
    talk(title, QStringLiteral("出错信息:") + why, rt::Icon::Exclamation);
    return false;
}

QString cellText(const rt::GridData& rows, int row, const char* column) {
    return rows.item(row, QLatin1String(column)).toString();
}

// A stored word whose row is passed over would keep the old number, which no
// group record has after a renumber.
bool leavesStoredWordBehind(const rt::GridData& rows) {
    // Rows with a null or zero bh are skipped; for the rest, a missing answer or meaning means the
    // save loop would pass the row over.
    for (int row = 1; row <= rows.rowCount(); ++row) {
        const QVariant bh = rows.item(row, QStringLiteral("bh"));
        if (bh.isNull() || bh.toLongLong() == 0)
            continue;
        const dao::WordRecord w = storedWord(rows, row);
        if (w.da.isEmpty() || w.lx2.isEmpty())
            return true;
    }
    return false;
}
} // namespace

// xh1 reads 0 from a null cell. Example: a qbf cell of two blanks trims to empty and is stored as
// "null".
dao::WordRecord storedWord(const rt::GridData& rows, int row) {
    dao::WordRecord w;
    w.xh1 = rows.item(row, QStringLiteral("xh1")).toLongLong();
    w.da = rt::trimBlanks(cellText(rows, row, "da"));
    w.lx2 = rt::trimBlanks(cellText(rows, row, "lx2"));
    w.qbf = rt::trimBlanks(cellText(rows, row, "qbf"));
    w.hbf = rt::trimBlanks(cellText(rows, row, "hbf"));
    if (w.qbf.isEmpty())
        w.qbf = kNull;
    if (w.hbf.isEmpty())
        w.hbf = kNull;
    const QVariant lx3 = rows.item(row, QStringLiteral("lx3"));
    w.lx3 = lx3.isNull() ? QString() : lx3.toString();
    return w;
}

bool positionsComplete(const rt::GridData& rows) {
    const int n = rows.rowCount();
    // seen[p] counts the rows carrying position p; index 0 stays unused. A position outside 1..n
    // is dropped, leaving some slot at 0, so the check fails. Example, n = 3 with positions 1, 3,
    // 3: seen[2] is 0, so false. An empty grid passes.
    QList<int> seen(n + 1, 0);
    for (int row = 1; row <= n; ++row) {
        const QVariant v = rows.item(row, QStringLiteral("xh1"));
        if (v.isNull())
            continue; // matches no position
        const qint64 p = v.toLongLong();
        if (p >= 1 && p <= n)
            ++seen[int(p)];
    }
    for (int i = 1; i <= n; ++i)
        if (seen[i] != 1)
            return false;
    return true;
}

bool saveGroup(QSqlDatabase db, int lsxh, const GroupHeader& header, const rt::GridData& rows,
               dao::StudyCount& loaded, const rt::Talk& talk) {
    if (!positionsComplete(rows)) {
        notice(talk, QStringLiteral("分序号错误,请修改。"));
        return false;
    }
    const int lsxh1 = header.number.toInt(); // eight digits at most
    // A renumber must not collide with a group record or with a word still filed under the new
    // number.
    if (lsxh1 != lsxh) {
        if (dao::groupCount(db, lsxh1) >= 1) {
            notice(talk, QStringLiteral("主表中现有该序号"));
            return false;
        }
        if (dao::wordCount(db, lsxh1) >= 1) {
            notice(talk, QStringLiteral("分表中现有该序号"));
            return false;
        }
    }
    dao::GroupRecord group;
    group.xh = lsxh1;
    group.szbm = rt::trimBlanks(header.szbm);
    group.bmlx = rt::trimBlanks(header.bmlx);
    group.bt = rt::trimBlanks(header.bt);
    group.cs = header.cs.toLongLong();
    group.sj = QDate::fromString(header.sj, QStringLiteral("yyyy-MM-dd"));
    if (lsxh1 < 1) {
        notice(talk, QStringLiteral("主序号不能小于1"));
        return false;
    }
    if (group.bt.isEmpty()) {
        notice(talk, QStringLiteral("标题不能为空"));
        return false;
    }
    if (!group.sj.isValid()) {
        // A date the field cannot hold is refused before anything is written.
        notice(talk, QStringLiteral("首次学习日期不是正确的日期"));
        return false;
    }
    // Only on a renumber: keeping the number leaves such a row valid under its own group.
    if (lsxh1 != lsxh && leavesStoredWordBehind(rows)) {
        notice(talk, QStringLiteral("答案和中文均不能为空"));
        return false;
    }
    kvt::Transaction t(db);
    if (!t.begun())
        return fail(talk, t, QStringLiteral("分表更新错误"), t.error());
    // tj is overwritten for each row, so after the loop it tells only whether the last row was
    // complete; it stays false on an empty grid.
    bool tj = false;
    for (int row = 1; row <= rows.rowCount(); ++row) {
        const dao::WordRecord w = storedWord(rows, row);
        tj = !w.da.isEmpty() && !w.lx2.isEmpty();
        if (!tj)
            continue;
        const QVariant bh = rows.item(row, QStringLiteral("bh"));
        // A zero bh marks a row added in the editor and is inserted; any other value, null
        // included, goes to updateWord with the new number and position.
        if (!bh.isNull() && bh.toLongLong() == 0) {
            const dao::Change c = dao::insertWord(db, lsxh1, w);
            if (!c.error.isEmpty())
                return fail(talk, t, QStringLiteral("分表添加错误"), c.error);
        } else {
            const dao::Change c = dao::updateWord(db, bh, lsxh1, w);
            if (!c.error.isEmpty())
                return fail(talk, t, QStringLiteral("分表更新错误"), c.error);
            // For a stored bh, zero rows changed means the record was deleted meanwhile; a null bh
            // that matches nothing passes.
            if (c.rows == 0 && !bh.isNull())
                return fail(talk, t, QStringLiteral("分表更新错误"),
                            QStringLiteral("编号为%1的单词记录已不存在").arg(bh.toLongLong()));
        }
    }
    // Reached when the last row lacks its answer or meaning: the complete rows are committed, the
    // group record is left untouched, and the save counts as refused.
    if (!tj) {
        // The complete rows stay written, as they always did.
        if (const QString why = t.commit(); !why.isEmpty())
            return fail(talk, t, QStringLiteral("分表更新错误"), why);
        notice(talk, QStringLiteral("答案和中文均不能为空"));
        return false;
    }
    // Without a change by the user the stored count and day are kept; with one, the write is
    // guarded by the loaded values.
    const bool countChanged = group.cs != loaded.cs || group.sj != loaded.sj;
    const dao::Change c = dao::updateGroup(db, lsxh, group, countChanged ? &loaded : nullptr);
    if (!c.error.isEmpty())
        return fail(talk, t, QStringLiteral("主表更新错误"), c.error);
    // Either the group under lsxh is gone or the guard met other stored values; the read runs
    // before fail rolls back. Example: loaded 3, user types 5, stored now 4: the box names 4 and
    // loaded becomes 4, so the next save sees 5 ≠ 4 and writes 5 guarded by 4.
    if (c.rows == 0) {
        const std::optional<dao::StudyCount> stored = dao::studyCount(db, lsxh);
        if (!stored)
            return fail(talk, t, QStringLiteral("主表更新错误"), QStringLiteral("该分组已不存在"));
        // Raised by the other program since the editor opened.
        loaded = *stored;
        return fail(talk, t, QStringLiteral("主表更新错误"),
                    QStringLiteral("学习次数和学习日期已被其他程序改为%1次、%2，"
                                   "未保存。再按保存修改将写入您输入的值。")
                        .arg(stored->cs)
                        .arg(stored->sj.isValid()
                                 ? stored->sj.toString(QStringLiteral("yyyy-MM-dd"))
                                 : QStringLiteral("空")));
    }
    if (const QString why = t.commit(); !why.isEmpty())
        return fail(talk, t, QStringLiteral("主表更新错误"), why);
    return true;
}

EntrySave saveEntry(QSqlDatabase db, const GroupHeader& header, const rt::GridData& rows,
                    const rt::Talk& talk) {
    dao::GroupRecord group;
    group.xh = header.number.toLongLong();
    group.cs = header.cs.toLongLong();
    group.szbm = rt::trimBlanks(header.szbm);
    group.bmlx = rt::trimBlanks(header.bmlx);
    group.bt = rt::trimBlanks(header.bt);
    group.sj = QDate::fromString(header.sj, QStringLiteral("yyyy-MM-dd"));
    // The title picks the mode: with one a new group is made, without one the words are saved
    // alone.
    const bool grouped = !group.bt.isEmpty();
    if (group.xh < 1) {
        notice(talk, QStringLiteral("序号不能小于1"));
        return EntrySave::Refused;
    }
    // The date matters only for a group record; words saved alone ignore it.
    if (grouped && !group.sj.isValid()) {
        notice(talk, QStringLiteral("学习日期不是正确的日期"));
        return EntrySave::Refused;
    }
    kvt::Transaction t(db);
    if (!t.begun()) {
        fail(talk, t, QStringLiteral("插入分表信息失败"), t.error());
        return EntrySave::Refused;
    }
    if (grouped && dao::numberTaken(db, group.xh)) {
        t.rollback();
        notice(talk, QStringLiteral("该序号已经存在"));
        return EntrySave::Refused;
    }
    // iii counts the complete rows and numbers them in row order, so blank rows leave no gap.
    // Example: complete, blank, complete gives positions 1 and 2.
    int iii = 0;
    for (int row = 1; row <= rows.rowCount(); ++row) {
        dao::WordRecord w = storedWord(rows, row);
        if (w.da.isEmpty() || w.lx2.isEmpty())
            continue;
        ++iii;
        // Without a title the words go outside any group: group and position 0.
        w.xh1 = grouped ? iii : 0;
        const dao::Change c = dao::insertWord(db, grouped ? group.xh : 0, w);
        if (!c.error.isEmpty()) {
            fail(talk, t, QStringLiteral("插入分表信息失败"), c.error);
            return EntrySave::Refused;
        }
    }
    // No complete row: nothing was written and nothing is saved.
    if (iii == 0) {
        t.rollback();
        notice(talk, QStringLiteral("分表中的单词和释义全部为空，故不能保存。"));
        return EntrySave::Refused;
    }
    if (!grouped) {
        if (const QString why = t.commit(); !why.isEmpty()) {
            fail(talk, t, QStringLiteral("插入分表信息失败"), why);
            return EntrySave::Refused;
        }
        notice(talk, QStringLiteral("标题为空,只保存分表信息，主表（分组）信息不能保存。"));
        return EntrySave::Ungrouped;
    }
    // The group record is inserted after its words; an insert error and a failing commit both
    // reach fail, which rolls the words back too.
    const dao::Change c = dao::insertGroup(db, group);
    const QString why = c.error.isEmpty() ? t.commit() : c.error;
    if (!why.isEmpty()) {
        fail(talk, t, QStringLiteral("插入主表信息失败"), why);
        return EntrySave::Refused;
    }
    return EntrySave::Grouped;
}

bool saveRhyme(QSqlDatabase db, const GroupHeader& header, const rt::GridData& rows,
               const QList<qint64>& bh1, const rt::Talk& talk) {
    dao::GroupRecord group;
    group.xh = header.number.toLongLong();
    group.szbm = rt::trimBlanks(header.szbm);
    group.bmlx = rt::trimBlanks(header.bmlx);
    group.bt = rt::trimBlanks(header.bt);
    group.cs = 0;
    group.sj = QDate(1990, 1, 2); // not learned yet: the first learning sets the date
    if (group.xh < 1) {
        notice(talk, QStringLiteral("主序号不能小于1"));
        return false;
    }
    if (group.bt.isEmpty()) {
        notice(talk, QStringLiteral("标题不能为空"));
        return false;
    }
    if (!positionsComplete(rows)) {
        notice(talk, QStringLiteral("分序号错误,请修改。"));
        return false;
    }
    kvt::Transaction t(db);
    if (!t.begun())
        return fail(talk, t, QStringLiteral("插入主表失败"), t.error());
    // Any number in use is refused, since the rhyme always makes a new group.
    if (dao::numberTaken(db, group.xh)) {
        t.rollback();
        notice(talk, QStringLiteral("该序号已经存在"));
        return false;
    }
    // The word failures name the word in front of the database's text.
    auto wordFailure = [&t, &talk](const QString& title, const QString& word, const QString& why) {
        t.rollback();
        talk(title, word + QStringLiteral("出错信息:") + why, rt::Icon::Exclamation);
        return false;
    };
    bool tj = false;
    for (int row = 1; row <= rows.rowCount(); ++row) {
        const dao::WordRecord w = storedWord(rows, row);
        if (w.da.isEmpty() || w.lx2.isEmpty())
            continue;
        tj = true;
        // bh1 is indexed by row - 1; a row past its end reads 0 and is inserted.
        const qint64 id = bh1.value(row - 1, 0);
        if (id == 0) {
            const dao::Change c = dao::insertWord(db, group.xh, w);
            if (!c.error.isEmpty())
                return wordFailure(QStringLiteral("插入分表失败"), w.da, c.error);
        } else {
            const dao::Change c = dao::updateWord(db, id, group.xh, w);
            if (!c.error.isEmpty())
                return wordFailure(QStringLiteral("更新分表失败"), w.da, c.error);
            // The record to move was deleted meanwhile; the whole click is undone.
            if (c.rows == 0)
                return wordFailure(QStringLiteral("更新分表失败"), w.da,
                                   QStringLiteral("编号为%1的单词记录已不存在").arg(id));
        }
    }
    // Here any complete row sets tj, so this refuses only when every row lacks an answer or
    // meaning.
    if (!tj) {
        t.rollback();
        notice(talk, QStringLiteral("答案、中文均不能为空"));
        return false;
    }
    const dao::Change c = dao::insertGroup(db, group);
    if (const QString why = c.error.isEmpty() ? t.commit() : c.error; !why.isEmpty())
        return fail(talk, t, QStringLiteral("插入主表失败"), why);
    notice(talk, QStringLiteral("口诀保存成功"));
    return true;
}

} // namespace kvt3
