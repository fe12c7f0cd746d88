/*
 * Carries out the word query window's work on the database and the result grid: the main query
 * with its dictionary fallback, the grid's clicks, filters and selection steps, walks over the
 * selected words, the letter-count pick, custom order, the lists handed to other windows and the
 * adding of selected rows to a group. Most functions return a message text (empty on success) or a
 * QueryOutcome instead of showing it; runQuery and appendToGroup speak through talk themselves.
 * Records found are appended to the grid marked as retrieved. Column 1 holds an id where -1 marks
 * a dictionary row and -2 a word found nowhere, and later actions read those marks.
 */
#include "query.h"

#include <db/database.h>
#include <kvt3/common/word_rows.h>
#include <rt/gbk.h>
#include <text/phonetic.h>

#include <QSet>

#include <algorithm>
#include <functional>

namespace kvt3::query {

namespace {

const QString kTitle = QStringLiteral("提示");
const QString kChooseRows = QStringLiteral("请在查询结果中，按住Ctrl或Shift键后，单击鼠标进行选择");

void note(const rt::Talk& talk, const QString& text, const QString& title = kTitle) {
    talk(title, text);
}

// The records found go into the grid; a cursor that could not open gives
// its code instead.
std::optional<QString> appendRecords(rt::GridData& grid,
                                     const std::optional<QList<dao::Record>>& found,
                                     const QString& error) {
    // An empty optional means the lookup failed: the error text is returned and nothing is
    // appended; an empty list appends nothing and counts as success.
    if (!found)
        return error;
    for (const dao::Record& r : *found)
        grid.appendRow(r, rt::RowOrigin::Retrieved);
    return std::nullopt;
}

qint64 idOf(const QVariant& v) {
    // A null id or group reads as 0.
    return v.isNull() ? 0 : v.toLongLong();
}

} // namespace

QList<rt::GridColumn> fbcxColumns() {
    return wordRecordColumns();
}

QString footerText(const rt::GridData& grid) {
    // The footer counts the non-null values of column 1.
    return QStringLiteral("总计:") + QString::number(grid.nonNullCount(1));
}

// --- the query -------------------------------------------------------------

qint64 numberOf(const QString& text) {
    // Blanks are trimmed first; " 12 " gives 12, while empty or non-numeric text gives 0, which
    // callers treat as not given.
    bool ok = false;
    const qint64 n = rt::trimBlanks(text).toLongLong(&ok);
    return ok ? n : 0;
}

dao::QueryValues queryValues(const Conditions& c) {
    // Each text field becomes a contains pattern; an empty field gives "%%", which a LIKE matches
    // against any text.
    const auto pattern = [](const QString& text) { return u'%' + rt::trimBlanks(text) + u'%'; };
    dao::QueryValues v;
    v.xhq = numberOf(c.from);
    const qint64 to = numberOf(c.to);
    // A missing "to" (0) means up to 900000 and -1 means 0; empty "from" and "to" give 0 to
    // 900000.
    v.xhz = to == 0 ? 900000 : to == -1 ? 0 : to;
    v.da1 = pattern(c.word);
    v.qbf1 = pattern(c.front);
    v.hbf1 = pattern(c.back);
    v.lx2 = pattern(c.meaning);
    return v;
}

Dictionary::Dictionary(const QString& path)
    : m_path(path), m_present(rt::DictionaryTable::exists(path)) {}

qint64 Dictionary::ensureLoaded() {
    if (m_present && m_newrec < 0) {
        const auto loaded = m_table.load(m_path);
        // A failed load leaves m_newrec negative, so the next call loads again; the code is kept
        // at -1 or below so it can never read as a row count.
        m_newrec = loaded.ok() ? loaded.rows : std::min(loaded.code(), -1);
    }
    return m_newrec;
}

// Answers only after a successful load; rows count from 1, and the meaning found passes through
// kvt::replace1n with 1.
std::optional<QString> Dictionary::meaning(const QString& word) const {
    if (m_newrec < 0)
        return std::nullopt;
    const int row = m_table.find(word);
    if (row < 1)
        return std::nullopt;
    return kvt::replace1n(m_table.meaning(row), 1);
}

int runQuery(QSqlDatabase db, rt::GridData& grid, const Conditions& c, bool duplicates,
             Dictionary& dictionary, const rt::Talk& talk) {
    // A filter left from an earlier result is dropped first.
    grid.setFilter({});
    grid.applyFilter();
    if (duplicates)
        dao::createDuplicateView(db); // an existing view serves as it is
    const rt::RetrieveResult r = dao::wordQuery(queryValues(c), duplicates).retrieve(grid, db);
    if (!r.ok()) {
        note(talk, r.error);
        return -1;
    }
    if (r.count > 0)
        return r.count;
    // The dictionary is consulted only when the database found nothing and a word was typed.
    if (c.word.isEmpty() || !dictionary.present()) {
        note(talk, QStringLiteral("没有找到符合条件的记录"));
        return 0;
    }
    if (dictionary.ensureLoaded() < 0) {
        note(talk, QStringLiteral("导入文件出错，不能从字典查询,出错号:") +
                       QString::number(dictionary.newrec()));
        return 0;
    }
    const QString word = rt::trimBlanks(c.word);
    const std::optional<QString> meaning = dictionary.meaning(word);
    if (!meaning) {
        note(talk, QStringLiteral("字典中找不到"));
        return 0;
    }
    // The dictionary row gets id -1 and no group fields; the function still returns 0 after adding
    // it.
    grid.appendRow({-1, {}, {}, word, *meaning, {}, {}, {}});
    return 0;
}

// --- result grid interaction ---------------------------------------------

bool ResultClicks::click(rt::GridData& grid, int row, const rt::GridHit& hit,
                         Qt::KeyboardModifiers mods) {
    // Without Ctrl or Shift, a click in a cell leaves the selection alone and returns true; a
    // click on a heading or an empty part of a row takes the next direction from m_sort, sorts
    // when a heading with a column was hit, then counts as a plain click.
    if (!(mods & (Qt::ControlModifier | Qt::ShiftModifier))) {
        if (hit.kind == rt::GridHit::Cell)
            return true;
        // A heading, or a place of a row where nothing lies: a sort, then
        // (on a row) that row alone is selected.
        const bool ascending = m_sort.next();
        if (hit.kind == rt::GridHit::Heading && !hit.column.isEmpty())
            grid.sort(hit.column, ascending);
        mods = Qt::NoModifier;
    }
    m_selection.click(grid, row, mods);
    return false;
}

// --- filters ---------------------------------------------------------------

Field fieldOf(const QString& choice) {
    // Only the first character of the choice counts: '2' the meaning, '3' the remark, anything
    // else the word.
    if (choice.startsWith(u'2'))
        return Field::Meaning;
    if (choice.startsWith(u'3'))
        return Field::Remark;
    return Field::Word;
}

QString columnOf(Field field) {
    switch (field) {
    case Field::Meaning:
        return QStringLiteral("lx2");
    case Field::Remark:
        return QStringLiteral("lx3");
    case Field::Word:
        break;
    }
    return QStringLiteral("da");
}

namespace {
QString matchFilter(rt::GridData& grid, Field field, const QString& wordText,
                    const QString& meaningText, bool head) {
    // The word field reads wordText and the others meaningText. "ab" gives "ab%" as a head filter;
    // as a tail filter it gives "%ab" on the word but "%ab%" on the meaning or remark.
    if (grid.rowCount() == 0)
        return QStringLiteral("结果为空不能过滤");
    const bool word = field == Field::Word;
    const QString text = rt::trimBlanks(word ? wordText : meaningText);
    if (text.isEmpty()) {
        if (word)
            return head ? QStringLiteral("答案右边的文本框内容不能为空")
                        : QStringLiteral("答案右边的内容不能为空");
        return head ? QStringLiteral("中文右边的文本框内容不能为空")
                    : QStringLiteral("中文右边的内容不能为空");
    }
    const QString pattern = head ? text + u'%' : word ? u'%' + text : u'%' + text + u'%';
    grid.setFilter(rt::RowPredicate::like(columnOf(field), pattern));
    grid.applyFilter();
    return {};
}
} // namespace

QString headFilter(rt::GridData& grid, Field field, const QString& wordText,
                   const QString& meaningText) {
    return matchFilter(grid, field, wordText, meaningText, true);
}

QString tailFilter(rt::GridData& grid, Field field, const QString& wordText,
                   const QString& meaningText) {
    return matchFilter(grid, field, wordText, meaningText, false);
}

QString emptyFilter(rt::GridData& grid, Field field) {
    if (grid.rowCount() == 0)
        return QStringLiteral("结果为空不能过滤");
    grid.setFilter(rt::RowPredicate::emptyOrNull(columnOf(field)));
    grid.applyFilter();
    return {};
}

QString duplicateFilter(rt::GridData& grid, Field field) {
    // The sort puts equal values together, and the filter then keeps a row only where it differs
    // from the one before, leaving one row per value.
    if (grid.rowCount() == 0)
        return QStringLiteral("查询结果无记录，不能进行重复过滤");
    cancelFilter(grid);
    // The explanation sorts descending, as it always did.
    grid.sort(columnOf(field), field != Field::Remark);
    grid.setFilter(rt::RowPredicate::differsFromPrevious(columnOf(field)));
    grid.applyFilter();
    return {};
}

void cancelFilter(rt::GridData& grid) {
    grid.setFilter({});
    grid.applyFilter();
}

int removeRepeatedWords(rt::GridData& grid) {
    const int da = grid.column(QStringLiteral("da"));
    grid.sort(da, true);
    // Letter case counts, but the sort folds it: apple, Apple, apple stand
    // together, so each word is looked for among all kept before it.
    QList<int> gone;
    QSet<QString> kept;
    // Null words are never removed; of each exact spelling the first in sort order stays, and the
    // count removed is returned.
    for (int row = 1; row <= grid.rowCount(); ++row) {
        const QVariant here = grid.item(row, da);
        if (here.isNull())
            continue;
        if (kept.contains(here.toString()))
            gone << row;
        else
            kept.insert(here.toString());
    }
    // Rows are deleted only after the scan so the row numbers gathered stay valid.
    grid.deleteRows(gone);
    return int(gone.size());
}

// A word holding % or _ becomes a LIKE pattern shaped by the mode, so "ab_" as a head filter gives
// "ab_%"; a plain word is matched ignoring case by start, end or containment. A row passes when
// any term matches, and a null word gives Unknown.
rt::RowPredicate batchPredicate(const BatchFilter& filter) {
    struct Term {
        QString word;
        QString pattern; // set only for a word holding a wildcard
    };
    QList<Term> terms;
    for (const QString& raw : filter.words) {
        const QString w = rt::trimBlanks(raw);
        if (w.isEmpty())
            continue;
        Term t{w, {}};
        if (w.contains(u'%') || w.contains(u'_')) {
            switch (filter.mode) {
            case BatchFilter::Mode::Head:
                t.pattern = w + u'%';
                break;
            case BatchFilter::Mode::Tail:
                t.pattern = u'%' + w;
                break;
            case BatchFilter::Mode::Contains:
                t.pattern = u'%' + w + u'%';
                break;
            }
        }
        terms << t;
    }
    const BatchFilter::Mode mode = filter.mode;
    return rt::RowPredicate::custom({QStringLiteral("da")},
                                    [terms, mode](const rt::RowContext& row) {
                                        const QVariant v = row.value(QStringLiteral("da"));
                                        if (v.isNull())
                                            return rt::Truth::Unknown;
                                        const QString s = v.toString();
                                        for (const Term& t : terms) {
                                            bool hit = false;
                                            if (!t.pattern.isEmpty())
                                                hit = rt::likeMatch(s, t.pattern);
                                            else if (mode == BatchFilter::Mode::Head)
                                                hit = s.startsWith(t.word, Qt::CaseInsensitive);
                                            else if (mode == BatchFilter::Mode::Tail)
                                                hit = s.endsWith(t.word, Qt::CaseInsensitive);
                                            else
                                                hit = s.contains(t.word, Qt::CaseInsensitive);
                                            if (hit)
                                                return rt::Truth::True;
                                        }
                                        return rt::Truth::False;
                                    });
}

QString batchFilter(rt::GridData& grid, const std::optional<BatchFilter>& filter) {
    if (grid.rowCount() == 0)
        return QStringLiteral("在查询结果记录数为零的情况下，不能进行过滤");
    // With no filter, or one whose words are all blank, the filter is refused rather than hiding
    // every row.
    const bool none =
        !filter || std::none_of(filter->words.begin(), filter->words.end(),
                                [](const QString& w) { return !rt::trimBlanks(w).isEmpty(); });
    if (none)
        return QStringLiteral("过滤条件为空不能过滤");
    grid.setFilter(batchPredicate(*filter));
    grid.applyFilter();
    return {};
}

// --- selection tools -----------------------------------------------------

int yxhs(const rt::GridData& grid) {
    // Counts the unbroken run of selected rows from the top: rows 1 to 7 and 9 selected give 7.
    int n = 0;
    while (n < grid.rowCount() && grid.isSelected(n + 1))
        ++n;
    return n;
}

// Each click selects the next block after the leading selected run, clipped to the last row: 25
// rows, selen 3 and rows 1 to 20 selected give rows 21 to 25. A grid no longer than the block gets
// every row.
void selectStep(rt::GridData& grid, int selen) {
    if (selen == 1) {
        grid.selectAll();
        return;
    }
    const int block = selen == 2 ? 7 : 10;
    if (grid.rowCount() < block + 1) {
        grid.selectAll();
        return;
    }
    const int n = yxhs(grid);
    grid.selectRange(n + 1, std::min(n + block, grid.rowCount()));
}

QString selectStepHint(int selen) {
    if (selen == 1)
        return QStringLiteral(
            "单击即可选择数据窗口中的全部记录。如要按行数选择，请在旁边的下拉列表框"
            "中进行其他选择。");
    if (selen == 2)
        return QStringLiteral(
            "选择的行数为单击次数的7倍；如数据窗口中的记录数不足7个，则选择全部记录。");
    return QStringLiteral(
        "选择的行数为单击次数的10倍；如数据窗口中的记录数不足10个，则选择全部记录。");
}

// --- further queries -----------------------------------------------------

QVariantList selectedWords(const rt::GridData& grid) {
    QVariantList words;
    const int da = grid.column(QStringLiteral("da"));
    for (int row = 1; row <= grid.rowCount(); ++row)
        if (grid.isSelected(row))
            words << grid.item(row, da);
    return words;
}

QString reversedWord(const QString& word) {
    // The GBK bytes are reversed, not the characters; for ASCII words that is the letters
    // reversed, so "stop" gives "pots".
    QByteArray bytes = rt::toGbk(word);
    std::reverse(bytes.begin(), bytes.end());
    return rt::fromGbk(bytes);
}

int letterCount(const QString& word) {
    // Counts GBK bytes, so each ASCII letter counts 1.
    return rt::gbkLength(word);
}

namespace {
struct Walk {
    QString refused; // why the walk did not run
    qint64 walked = 0;
    bool stopped = false; // before its last word
    std::optional<QString> failedCode{};
};

// The selected rows' words take the place of the result, each looked up by
// find, the walk stopping when step says so or a cursor cannot open.
Walk walkSelectedWords(rt::GridData& grid, const Step& step, const QString& noResult,
                       const std::function<std::optional<QString>(const QString&)>& find) {
    // An empty grid or no selection refuses before the grid is touched; otherwise the words are
    // captured first, then the grid is reset and filled inside one GridBatch.
    if (grid.rowCount() == 0)
        return {noResult};
    const QVariantList words = selectedWords(grid);
    if (words.isEmpty())
        return {kChooseRows};
    grid.reset();
    const rt::GridBatch batch(grid);
    Walk walk;
    for (const QVariant& w : words) {
        // A null word is not looked up but still counts toward step.
        if (!w.isNull())
            walk.failedCode = find(w.toString());
        if (walk.failedCode)
            break;
        if (!step(++walk.walked)) {
            // stopped is set only when step refuses before the last word; a refusal on the last
            // word counts as done.
            walk.stopped = walk.walked < words.size();
            break;
        }
    }
    return walk;
}

// What a walk says at its end: done, stopped with its count, or refused.
QueryOutcome walkEnd(const Walk& walk, const QString& name, const QString& done) {
    // A failed cursor outranks a refusal, which outranks a stop; stopping after 12 words puts 12
    // into the message.
    if (walk.failedCode)
        return {{}, walk.failedCode};
    if (!walk.refused.isEmpty())
        return {walk.refused};
    if (walk.stopped)
        return {QStringLiteral("%1已中止，已查询%2个单词").arg(name).arg(walk.walked)};
    return {done};
}
} // namespace

QueryOutcome reverseQuery(QSqlDatabase db, rt::GridData& grid, const Step& step) {
    const Walk walk = walkSelectedWords(
        grid, step, QStringLiteral("还没有查询结果。在查询结果中选择后，才能进行反向查询"),
        [&grid, &db](const QString& word) {
            QString error;
            const auto found = dao::wordsEqual(db, reversedWord(word), &error);
            return appendRecords(grid, found, error);
        });
    return walkEnd(walk, QStringLiteral("反向查询"), QStringLiteral("反向查询完成"));
}

QueryOutcome combinedMatch(QSqlDatabase db, rt::GridData& grid, const Step& step) {
    const Walk walk = walkSelectedWords(
        grid, step, QStringLiteral("还没有查询结果。在查询结果中选择后，才能进行综合匹配"),
        [&grid, &db](const QString& word) -> std::optional<QString> {
            // Each word is looked up by beginning, ending and inside, in that order, the results
            // appended one after another; the first failed cursor ends the word and the walk.
            for (const auto find : {&dao::wordsBeginning, &dao::wordsEnding, &dao::wordsInside}) {
                QString error;
                const auto found = find(db, word, &error);
                if (auto failed = appendRecords(grid, found, error))
                    return failed;
            }
            return std::nullopt;
        });
    return walkEnd(walk, QStringLiteral("综合匹配"), QStringLiteral("完成"));
}

QueryOutcome letterCountQuery(QSqlDatabase db, rt::GridData& grid, const QString& from,
                              const QString& to) {
    const qint64 xhq = numberOf(from);
    const qint64 xhz = numberOf(to);
    // Both bounds must be non-zero numbers and the lower may not exceed the upper.
    if (xhq == 0 || xhz == 0)
        return {QStringLiteral("请在序号起及序号止旁输入数字，将分别作为单词字母的下限及上限")};
    if (xhq > xhz)
        return {QStringLiteral("单词字母个数的下限（即低值）不能大于上限（即高值）")};
    const rt::GridBatch batch(grid);
    // An empty grid is filled from the database; otherwise rows whose word's GBK length falls
    // outside the bounds are deleted, and rows with a null word are kept.
    if (grid.rowCount() == 0) {
        QString error;
        // Keeps each bound within int range before it reaches the query.
        const auto clamp = [](qint64 n) { return int(std::clamp<qint64>(n, -1, 1'000'000'000)); };
        const auto found = dao::wordsOfLength(db, clamp(xhq), clamp(xhz), &error);
        return {{}, appendRecords(grid, found, error)};
    }
    const int da = grid.column(QStringLiteral("da"));
    QList<int> gone;
    for (int row = 1; row <= grid.rowCount(); ++row) {
        const QVariant w = grid.item(row, da);
        const int n = w.isNull() ? 0 : letterCount(w.toString());
        if (!w.isNull() && (n > xhz || n < xhq))
            gone << row;
    }
    grid.deleteRows(gone);
    return {QStringLiteral("在结果中挑选结束")};
}

void customOrder(QSqlDatabase db, rt::GridData& grid, const QStringList& words,
                 Dictionary& dictionary, const Step& step) {
    // The load's result is not checked; a failed load makes meaning() answer nothing, so such
    // words fall through to the -2 rows.
    dictionary.ensureLoaded();
    const rt::GridBatch batch(grid);
    qint64 js = 0;
    for (const QString& w : words) {
        ++js;
        // Each word gives one row in list order: its newest database record, else a dictionary row
        // with id -1 and an empty remark, else a row with id -2 holding only the word.
        if (const std::optional<dao::Record> r = dao::newestRecord(db, w))
            grid.appendRow(*r, rt::RowOrigin::Retrieved);
        else if (const auto meaning = dictionary.present() ? dictionary.meaning(w) : std::nullopt)
            grid.appendRow({-1, {}, {}, w, *meaning, QStringLiteral(""), {}, {}});
        else
            grid.appendRow({-2, {}, {}, w, {}, {}, {}, {}});
        // step gets the running count after each row; false ends the list there.
        if (!step(js))
            break;
    }
}

DccsSt shownWords(const rt::GridData& grid) {
    DccsSt st;
    for (int row = 1; row <= grid.rowCount(); ++row) {
        // Every row, selected or not; a null cell gives "".
        st.dz << grid.item(row, QStringLiteral("da")).toString();
        st.zw << grid.item(row, QStringLiteral("lx2")).toString();
    }
    return st;
}

PpSt shownWordList(const rt::GridData& grid) {
    PpSt st;
    for (int row = 1; row <= grid.rowCount(); ++row)
        st.da << grid.item(row, QStringLiteral("da")).toString();
    return st;
}

// --- grouping ---------------------------------------------------------------

void appendToGroup(QSqlDatabase db, rt::GridData& grid, const QString& groupText,
                   const rt::Talk& talk) {
    if (grid.rowCount() == 0) {
        note(talk, QStringLiteral("还没有查询结果。在查询结果中选择后，才能追加分组"));
        return;
    }
    const qint64 n = numberOf(groupText);
    if (n == 0) {
        note(talk, QStringLiteral("在序号起旁的文本框中输入要追加的分组号（已存在的分组）"));
        return;
    }
    // New rows take the positions after the group's last: a last position of 14 gives 15, 16 and
    // on.
    const std::optional<qint64> last = dao::lastPosition(db, n);
    if (!last) {
        note(talk, QStringLiteral("不存在分组为") + QString::number(n) + QStringLiteral("的分组"));
        return;
    }
    qint64 p = *last + 1;
    int c = 0;
    const QString gone = QStringLiteral("记录不存在或已改变");
    for (int row = 1; row <= grid.rowCount(); ++row) {
        if (!grid.isSelected(row))
            continue;
        const qint64 id = idOf(grid.item(row, 1));
        const qint64 g = idOf(grid.item(row, 2));
        const QVariant da = grid.item(row, QStringLiteral("da"));
        // Rows with ids below -1 (words found nowhere) are never added.
        if (id < -1)
            continue;
        // A record in no group is moved into group n at p; a dictionary row or a row of another
        // group is inserted as a new record; anything else, such as a row already in group n, is
        // skipped. A failed row is reported and skipped without using up its position.
        if (id > 0 && g == 0) {
            const dao::Change moved = dao::moveIntoGroup(db, id, da, n, p);
            if (!moved.ok()) {
                note(talk,
                     QStringLiteral("出错信息:") + (moved.error.isEmpty() ? gone : moved.error),
                     QStringLiteral("分表更新错误"));
                continue;
            }
        } else if (id == -1 || (g > 0 && g != n)) {
            const dao::Inserted copy =
                dao::insertIntoGroup(db, n, p, da, grid.item(row, QStringLiteral("lx2")),
                                     grid.item(row, QStringLiteral("lx3")));
            if (!copy.ok()) {
                note(talk, QStringLiteral("出错信息:") + copy.error,
                     QStringLiteral("分表添加错误"));
                continue;
            }
            // The row now stands for the copy, so later actions reach the copy.
            grid.setItem(row, 1, copy.id);
        } else {
            continue;
        }
        // Columns 2 and 3 take the group and position so the grid matches the database.
        grid.setItem(row, 2, n);
        grid.setItem(row, 3, p);
        ++c;
        ++p;
    }
    if (c > 0)
        note(talk, QStringLiteral("插入成功。共插入记录数：") + QString::number(c));
    else
        note(talk, QStringLiteral("没有选择要插入到分组中的记录。") + kChooseRows);
}

BkjSt composerList(const rt::GridData& grid) {
    BkjSt st;
    for (int row = 1; row <= grid.rowCount(); ++row) {
        if (!grid.isSelected(row))
            continue;
        const QVariant idv = grid.item(row, 1);
        const qint64 id = idOf(idv);
        // Selected rows with id -2 are left out of all four lists.
        if (!idv.isNull() && id == -2)
            continue;
        const QVariant xh1 = grid.item(row, 3);
        // bh is 0 for a dictionary row, or when column 3 is null or non-zero, and the id
        // otherwise: id 42 with 0 there gives 42, with 5 gives 0.
        st.bh << (id == -1 ? 0 : (!xh1.isNull() && xh1.toLongLong() == 0 ? id : 0));
        st.dz << grid.item(row, QStringLiteral("da")).toString();
        st.zw << grid.item(row, QStringLiteral("lx2")).toString();
        st.bz << grid.item(row, QStringLiteral("lx3")).toString();
    }
    return st;
}

void removeSelected(rt::GridData& grid) {
    // Rows go from the grid only; nothing is written to the database here.
    grid.deleteRows(grid.selectedRows());
}

} // namespace kvt3::query
