/*
 * Stores a grid of rhyme text rows in the word bank as groups in zb and their words in fb.
 * RhymeStore reads the kj column row by row, picks the layout from row 2 and parses each row. A
 * title commits the open group's transaction, claims a group number and opens a new transaction;
 * each word row then goes into that group under the next sub-number. The first refusal or failed
 * statement stops the run and collects its message boxes in order, while committed groups stay.
 */
#include "rhyme_store.h"

#include "import_dao.h"
#include "rhyme_layout.h"

#include <db/statement.h>
#include <grid/grid_data.h>

#include <limits>
#include <optional>

namespace kvt3::import {

namespace {

const QString kPrompt = QStringLiteral("提示");
const QString kWordFailed = QStringLiteral("插入或更新分表失败");
const QString kErrorText = QStringLiteral("出错信息:");

class RhymeStore {
public:
    RhymeStore(QSqlDatabase db, rt::GridData& grid, bool simple)
        : m_db(std::move(db)), m_grid(grid), m_kj(grid.column(QStringLiteral("kj"))),
          m_simple(simple) {}

    const QList<RhymeBox>& said() const { return m_said; }

    bool run() {
        // Row 2 chooses the layout, so a grid with one row or none is refused.
        if (m_grid.rowCount() < 2) {
            say(kPrompt, QStringLiteral("行数不够,不符合导入条件"));
            return false;
        }
        m_zxh = dao::highestGroup(m_db);
        m_layout = chooseLayout(m_simple, row(2));
        for (int n = 1; n <= m_grid.rowCount(); ++n) {
            const RhymeRow r = parseRhymeRow(m_layout, row(n), n, m_state);
            if (r.kind == RhymeRow::Kind::Rejected) {
                // What the group stored so far stays.
                if (!commitGroup())
                    return false;
                // Reached only after the commit succeeded; a failed commit reports its own failure
                // instead of the row's boxes.
                m_said += r.boxes;
                return false;
            }
            if (!(r.kind == RhymeRow::Kind::Title ? storeTitle(r) : storeWord(r, n)))
                return false;
        }
        if (!commitGroup())
            return false;
        m_grid.reset();
        return true;
    }

private:
    QString row(int n) const { return m_grid.item(n, m_kj).toString(); }

    // The group stored so far is kept; a failed commit has undone it and
    // is told as that group's failure.
    bool commitGroup() {
        if (!m_group)
            return true;
        const QString error = m_group->commit();
        m_group.reset();
        if (error.isEmpty())
            return true;
        say(kWordFailed, m_title + kErrorText + error);
        return false;
    }

    void undoGroup() {
        if (m_group)
            m_group->rollback();
        m_group.reset();
    }

    bool storeTitle(const RhymeRow& r) {
        if (!commitGroup())
            return false;
        m_fxh = 1;
        m_title = r.title;
        // A number already in use, the next one of a plain title included,
        // is refused before anything of the group is written.
        const qint64 number = r.bracketed ? qint64(r.number) : m_zxh + 1;
        // The 64-bit number makes m_zxh + 1 past INT_MAX a refusal rather than a wrap.
        if (number > std::numeric_limits<int>::max() ||
            dao::groupsNumbered(m_db, int(number)) > 0) {
            say(kPrompt,
                QStringLiteral("标题为:") + r.title + QStringLiteral("中的序号在数据库中已经存在"));
            return false;
        }
        // m_zxh follows every title: with 7 stored, a title numbered 12 followed by a plain title
        // takes 12, then 13.
        m_zxh = int(number);
        // The group's zb record and its words share one transaction, so they commit or roll back
        // together.
        m_group.emplace(m_db);
        kvt::Change c;
        if (!m_group->begun())
            c.error = m_group->error();
        else if (r.bracketed)
            c = dao::insertGroup(m_db, m_zxh, r.digitCode, r.association, r.title);
        else
            c = dao::insertPlainGroup(m_db, m_zxh, r.title);
        if (c.ok())
            return true;
        undoGroup();
        say(QStringLiteral("插入主表失败"), r.title + kErrorText + c.error);
        return false;
    }

    bool storeWord(const RhymeRow& r, int n) {
        if (!m_group) {
            say(kPrompt, QStringLiteral("第%1行前没有标题").arg(n));
            return false;
        }
        kvt::Change c;
        // Exactly one ungrouped record is moved into the group and keeps its stored meaning; none
        // or several give a new record.
        if (dao::ungroupedCount(m_db, r.word) == 1) {
            c = dao::moveUngrouped(m_db, m_zxh, m_fxh, r.front, r.back, r.word);
        } else {
            QString meaning = r.meaning;
            // Outside the hash layout, a non-empty meaning from the word's latest grouped record
            // replaces the row's own.
            if (m_layout != RhymeLayout::Hash) {
                const QString stored = dao::latestGroupedMeaning(m_db, r.word);
                if (!stored.isEmpty())
                    meaning = stored;
            }
            c = dao::insertWord(m_db, m_zxh, m_fxh, r.word, meaning, r.front, r.back);
        }
        if (!c.ok()) {
            undoGroup();
            wordFailed(r, c.error);
            return false;
        }
        // The sub-number advances only for a stored word, so a group's words are numbered 1, 2, 3
        // without gaps.
        ++m_fxh;
        return true;
    }

    void wordFailed(const RhymeRow& r, const QString& error) {
        // Only the bracket layout adds the numbers, the fields and the byte positions of the
        // failed row.
        if (m_layout != RhymeLayout::Bracket) {
            say(kWordFailed, m_title + kErrorText + error);
            return;
        }
        const QString bar = QStringLiteral("|");
        say(kWordFailed,
            QStringLiteral("主序号为:%1,分序号为:%2,出错信息: ").arg(m_zxh).arg(m_fxh) + error);
        say(kPrompt,
            QStringLiteral("其它字段值") + r.word + bar + r.meaning + bar + r.front + bar + r.back);
        say(kPrompt, QStringLiteral("其它字段值") + r.meaning);
        say(kPrompt, QStringLiteral("位置%1|%2|%3").arg(r.wz1).arg(r.wz3).arg(r.wz4));
    }

    void say(const QString& title, const QString& text) { m_said.append({title, text}); }

    QSqlDatabase m_db;
    rt::GridData& m_grid;
    int m_kj;
    bool m_simple;
    RhymeLayout m_layout = RhymeLayout::Bracket;
    RhymeParserState m_state;
    int m_zxh = 0;
    int m_fxh = 1;
    QString m_title;
    std::optional<kvt::Transaction> m_group;
    QList<RhymeBox> m_said; // what a stop tells, in order
};

} // namespace

// boxes is empty when done is true, because every message comes with a stop.
RhymeStoreResult storeRhymes(QSqlDatabase db, rt::GridData& rows, bool simple) {
    RhymeStore store(std::move(db), rows, simple);
    RhymeStoreResult result;
    result.done = store.run();
    result.boxes = store.said();
    return result;
}

} // namespace kvt3::import
