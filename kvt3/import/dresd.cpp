/*
 * Works on an import grid with the columns px, yb, zwjs and bz1 to bz3, whose rows are numbered
 * from 1. Sheet rows come in through a cell reader and a column mapping. storeRows and
 * supplementPhonetics write rows to the word bank through DresdStatements inside a RowBatch,
 * committing when a Pacer finds 50 ms gone. The remaining functions rearrange the grid: dictionary
 * look-up, group labels, word-bank columns, duplicate hiding and selection by word.
 */
#include "dresd.h"

#include "import_dao.h"

#include <db/row_batch.h>
#include <grid/grid_io.h>
#include <rt/gbk.h>
#include <text/number_text.h>
#include <text/phonetic.h>

#include <QElapsedTimer>
#include <QSet>

#include <memory>

namespace kvt3::import {

namespace {

const QString kPx = QStringLiteral("px");
const QString kYb = QStringLiteral("yb");
const QString kZwjs = QStringLiteral("zwjs");
const QString kBz1 = QStringLiteral("bz1");
const QString kBz3 = QStringLiteral("bz3");

// A null cell reads as missing, apart from the empty text.
std::optional<QString> cellText(const rt::GridData& grid, int row, const QString& column) {
    const QVariant v = grid.item(row, column);
    if (rt::isNullCell(v))
        return std::nullopt;
    return v.toString();
}

// Null and empty cells both come back as an empty text.
QString trimmedOrEmpty(const rt::GridData& grid, int row, const QString& column) {
    return rt::trimBlanks(cellText(grid, row, column).value_or(QString()));
}

// Calls the progress hook at most every 50 ms.
class Pacer {
public:
    // Holds the hook by reference, so the Progress must outlive the pacer; due() first turns true
    // 50 ms after construction, and never when the hook is empty.
    explicit Pacer(const Progress& progress) : m_progress(progress) { m_clock.start(); }
    bool due() const { return m_progress && m_clock.elapsed() >= 50; }
    // Row 0: nothing to show yet.
    void tell(int row) {
        if (row > 0)
            m_progress(row);
        // Restarted even when nothing was shown, so the next report is a full 50 ms away.
        m_clock.restart();
    }

private:
    const Progress& m_progress;
    QElapsedTimer m_clock;
};

// gbkLeft weighs each character alone: most texts fit whole and need one
// weighing in all.
QString cutBytes(const QString& text, int bytes) {
    return rt::gbkLength(text) <= bytes ? text : rt::gbkLeft(text, bytes);
}

} // namespace

QList<rt::GridColumn> dresdColumns() {
    const auto text = [](const char* name, const char* heading, int width, int limit) {
        return rt::GridColumn{.name = QString::fromLatin1(name),
                              .heading = QString::fromUtf8(heading),
                              .width = width,
                              .limit = limit,
                              .editable = true};
    };
    // Widths are the old layout units at about 4.57 a pixel.
    return {text("px", "单词", 197, 50),       text("yb", "音标", 173, 50),
            text("zwjs", "基本释义", 236, 50), text("bz1", "备注１", 179, 300),
            text("bz2", "备注２", 387, 300),   text("bz3", "备注３", 334, 300)};
}

// Compares the sum with 50 bytes: a 40-byte meaning with a 10-byte phonetic gives 50 and counts as
// too long.
bool meaningTooLong(const rt::GridData& grid, int row) {
    return rt::gbkLength(trimmedOrEmpty(grid, row, kZwjs)) +
               rt::gbkLength(trimmedOrEmpty(grid, row, kYb)) >=
           50;
}

// Trims first, so a number padded with blanks also counts; storeRows refuses such words and
// ungroupRows takes such rows for group labels.
bool readsAsNumber(const QString& text) {
    return kvt::isPlainNumber(rt::trimBlanks(text));
}

// --- reading a sheet ---------------------------------------------------------

int zfli(const SheetMapping& mapping, int column) {
    // Column 0 means unmapped and never clashes. Otherwise it counts the slots holding this column
    // among the three main slots and the remark slots that are switched on, and returns -1 when
    // more than one does. For example, columns {1, 2, 2, ...} give -1 for column 2, while a
    // switched-off remark slot is never counted.
    if (column == 0)
        return 0;
    int seen = 0;
    for (int i = 0; i < 6; ++i) {
        if (i >= 3 && !mapping.remarks[i - 3])
            continue;
        if (mapping.columns[i] == column)
            ++seen;
    }
    return seen > 1 ? -1 : 0;
}

bool mappingClashes(const SheetMapping& mapping) {
    for (int column : mapping.columns)
        if (zfli(mapping, column) == -1)
            return true;
    return false;
}

QList<QVariantList> readSheetRows(const CellReader& cell, const SheetMapping& mapping,
                                  const RowAdded& added) {
    // A column of 0 or less is unmapped; unmapped and missing cells give no value, and present
    // ones are trimmed.
    const auto read = [&cell](int row, int column) -> std::optional<QString> {
        if (column <= 0)
            return std::nullopt;
        const std::optional<QString> v = cell(row, column);
        if (!v)
            return std::nullopt;
        return rt::trimBlanks(*v);
    };
    const auto value = [](const std::optional<QString>& v) {
        return v ? QVariant(*v) : QVariant();
    };
    QList<QVariantList> rows;
    int row = std::max(1, mapping.startRow);
    // Starting at 1 and breaking when the count reaches 5 means four blank word cells in a row end
    // the sheet; any word resets the count.
    int blanks = 1;
    for (;;) {
        const std::optional<QString> word = read(row, mapping.columns[0]);
        if (!word || word->isEmpty()) {
            if (++blanks == 5)
                break;
            ++row;
            continue;
        }
        blanks = 1;
        const std::optional<QString> phonetic = read(row, mapping.columns[1]);
        std::optional<QString> meaning = read(row, mapping.columns[2]);
        if (mapping.cutMeaning && meaning) {
            const int n = phonetic ? rt::gbkLength(*phonetic) : 0;
            // Leaves room for the phonetic: a 10-byte phonetic cuts the meaning to 37 bytes, and
            // no phonetic cuts it to 50.
            meaning = cutBytes(*meaning, n > 0 ? 47 - n : 50);
        }
        // Remark cells stay null unless their remark flag is on.
        QVariantList cells{*word, value(phonetic), value(meaning), {}, {}, {}};
        for (int i = 0; i < 3; ++i)
            if (mapping.remarks[i])
                cells[3 + i] = value(read(row, mapping.columns[3 + i]));
        rows << cells;
        // The hook sees the count of rows kept so far; false ends the read, with the current row
        // already kept.
        if (added && !added(int(rows.size())))
            break;
        ++row;
    }
    return rows;
}

RowAdded stopOnEscape(std::function<void(int added)> paint, std::function<bool()> escapeHeld) {
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    return [clock, paint = std::move(paint), escapeHeld = std::move(escapeHeld)](int added) {
        if (clock->elapsed() >= 50) {
            paint(added);
            clock->restart();
        }
        // Paints happen at most every 50 ms, but the escape key is checked after every row.
        return !escapeHeld();
    };
}

// --- storing in the word bank ------------------------------------------------

QString delimitPhonetic(const QString& phonetic) {
    // Text already opening with '/' or '[' is returned untouched and untrimmed; otherwise "ab"
    // becomes "/ ab/".
    if (phonetic.startsWith(u'/') || phonetic.startsWith(u'['))
        return phonetic;
    return QStringLiteral("/ ") + rt::trimBlanks(phonetic) + QStringLiteral("/");
}

// Each valid row runs its statements in its own savepoint of the batch; rows failing validation
// stay selected and are skipped. A row refused later gets one refusal per reason, and the last
// reason ends up in bz3 unless bz3 is itself being imported.
StoreRun storeRows(QSqlDatabase db, rt::GridData& grid, const StoreOptions& options,
                   const Progress& progress) {
    StoreRun run;
    dao::DresdStatements sql(db);
    // The repaints commit every 50 ms as well; between them the rows of a
    // large bank cost one commit a thousand, not one each few hundred.
    kvt::RowBatch batch(db, 1000);
    rt::GridBatch quiet(grid);
    Pacer pacer(progress);
    int shown = 0; // the last row shown as progress

    // Counts a refusal and selects the row; bz3 takes the reason only when remark 3 is not part of
    // the import, since then bz3 holds imported text.
    const auto refuse = [&](int row, const QString& reason) {
        ++run.refusals;
        grid.setSelected(row, true);
        if (!options.remark3)
            grid.setItem(row, kBz3, reason);
    };
    // The reason's words, then the database's own text.
    const auto why = [](const char* reason, const QString& error) {
        const QString words = QString::fromUtf8(reason);
        return error.isEmpty() ? words : words + QStringLiteral("：") + error;
    };
    // Rows whose savepoints a failed commit discarded are refused with the commit's error.
    const auto refuseLost = [&](const kvt::RowBatch::Result& r) {
        for (qint64 lost : r.lost)
            refuse(int(lost), why("其他原因导入失败", r.commitError));
    };

    const int count = grid.rowCount();
    for (int row = 1; row <= count; ++row) {
        bool invalid = false;
        const std::optional<QString> px = cellText(grid, row, kPx);
        const QString word = px ? rt::trimBlanks(*px) : QString();
        // The three checks count separately, so one row can add up to three to run.invalid.
        if (word.isEmpty() || readsAsNumber(word)) {
            invalid = true;
            ++run.invalid;
        }
        const QString meaning = trimmedOrEmpty(grid, row, kZwjs);
        const QString phonetic = trimmedOrEmpty(grid, row, kYb);
        QString value = phonetic.isEmpty() ? meaning : delimitPhonetic(phonetic) + meaning;
        const bool anyRemark = options.remark1 || options.remark2 || options.remark3;
        // An empty meaning passes only when some remark option is on and meanings are not being
        // replaced.
        if (value.isEmpty() && (options.replaceMeaning || !anyRemark)) {
            invalid = true;
            ++run.invalid;
        }
        value = cutBytes(rt::trimBlanks(value), 50);
        QString remark;
        if (options.remark1)
            remark += trimmedOrEmpty(grid, row, kBz1);
        if (options.remark2)
            remark += trimmedOrEmpty(grid, row, QStringLiteral("bz2"));
        if (options.remark3)
            remark += trimmedOrEmpty(grid, row, kBz3);
        if (value.isEmpty() && remark.isEmpty()) {
            invalid = true;
            ++run.invalid;
        }
        if (invalid) {
            grid.setSelected(row, true);
            continue;
        }
        // Valid rows start unselected; refuse() may select them again below.
        grid.setSelected(row, false);

        // What the row's statements decide, applied once its savepoint is done.
        QStringList reasons;
        bool stays = false;
        bool shows = false;
        const kvt::RowBatch::Result result = batch.row(row, [&]() -> QString {
            if (QString e = sql.firstRemark.run({word}); !e.isEmpty()) {
                reasons << why("其他原因导入失败", e);
                stays = true;
                return e;
            }
            // A first result row means the word is already in the bank.
            const bool known = sql.firstRemark.next();
            sql.firstRemark.next(); // to its end, so no read stays open over a commit
            if (!known) {
                // An empty meaning or remark is passed as the text null.
                const QString stored = value.isEmpty() ? QStringLiteral("null") : value;
                const QString remarks = remark.isEmpty() ? QStringLiteral("null") : remark;
                if (QString e = sql.insert.run({word, stored, remarks}); !e.isEmpty()) {
                    reasons << why("插入时出错", e);
                    stays = true;
                    return e;
                }
                shows = true;
                return {};
            }
            if (!remark.isEmpty()) {
                // Records with a remark append it, then those without take it
                // alone: the other way round the new remark would go twice.
                QString e = sql.appendRemark.run({QStringLiteral("\r\n") + remark, word});
                if (e.isEmpty())
                    e = sql.setRemark.run({remark, word});
                if (!e.isEmpty()) {
                    reasons << why("更新备注时出错", e);
                    stays = true;
                    return e;
                }
                stays = false;
            } else {
                reasons << QStringLiteral("备注为空");
                stays = true;
            }
            // Without meaning replacement, a known word with an empty remark ends with two reasons
            // and stays selected. With replacement, a successful replace still records the
            // empty-remark reason but leaves the row unselected.
            if (!options.replaceMeaning) {
                if (remark.isEmpty())
                    reasons << QStringLiteral("库中已有该单词，无需再插入该单词");
                shows = true;
                return {};
            }
            if (QString e = sql.replaceMeaning.run({value, word}); !e.isEmpty()) {
                reasons << why("更新基本释义时出错", e);
                stays = true;
                return e;
            }
            stays = false;
            shows = true;
            return {};
        });
        // No savepoint to write in: nothing of the row ran.
        if (!result.error.isEmpty() && reasons.isEmpty()) {
            reasons << why("其他原因导入失败", result.error);
            stays = true;
        }
        for (const QString& reason : reasons)
            refuse(row, reason);
        // refuse() selected the row; a row whose stays is false is unselected again, keeping its
        // refusals and bz3 text.
        if (!stays)
            grid.setSelected(row, false);
        // Progress reports the last row handled without a statement error, which includes words
        // already in the bank.
        if (shows)
            shown = row;
        refuseLost(result);
        // The batch ends whatever its rows did: a transaction left open
        // after failures would keep failing every row after them.
        if (pacer.due()) {
            refuseLost(batch.commit());
            pacer.tell(shown);
        }
    }
    refuseLost(batch.commit());
    // Gives the final report that the pacer may have skipped.
    if (shown > 0 && progress)
        progress(shown);
    return run;
}

// Here selection marks success, the reverse of storeRows: stored rows are selected, and refused
// ones are unselected with the reason written into bz1.
void supplementPhonetics(QSqlDatabase db, rt::GridData& grid, const Progress& progress) {
    dao::DresdStatements sql(db);
    kvt::RowBatch batch(db);
    Pacer pacer(progress);
    const auto fail = [&grid](int row, const QString& why) {
        grid.setSelected(row, false);
        grid.setItem(row, kBz1, why);
    };
    for (int row = 1; row <= grid.rowCount(); ++row) {
        const std::optional<QString> px = cellText(grid, row, kPx);
        const QString word = px ? rt::trimBlanks(*px) : QString();
        // Not trimmed: blanks alone count as a phonetic here.
        const QString phonetic = cellText(grid, row, kYb).value_or(QString());
        if (word.isEmpty() || phonetic.isEmpty()) {
            fail(row, QStringLiteral("单词或音标为空不能进行补充操作"));
            continue;
        }
        const kvt::RowBatch::Result result = batch.row(row, [&] {
            return sql.supplement.run({delimitPhonetic(phonetic), word});
        });
        if (result.error.isEmpty())
            grid.setSelected(row, true);
        else
            fail(row, result.error);
        // Rows earlier in the batch that were lost to a failed commit take the commit's error.
        for (qint64 lost : result.lost)
            fail(int(lost), result.commitError);
        if (pacer.due()) {
            const kvt::RowBatch::Result c = batch.commit();
            for (qint64 lost : c.lost)
                fail(int(lost), c.commitError);
            pacer.tell(row);
        }
    }
    // Commits the remainder; unlike storeRows, no final progress report follows.
    const kvt::RowBatch::Result c = batch.commit();
    for (qint64 lost : c.lost)
        fail(int(lost), c.commitError);
}

// --- dictionary look-up -------------------------------------------------------

QString jq1n(const QString& text) {
    // Searches for a backslash followed by n, two characters rather than a newline, and keeps the
    // text before the first one; for example, a\nb gives a.
    const qsizetype at = text.indexOf(QStringLiteral("\\n"));
    return at < 0 ? text : text.left(at);
}

// Fills bz1 or zwjs with each row's dictionary meaning, clearing it when the word is absent or
// null; returns whether any word was found.
bool lookUpRows(rt::GridData& grid, const rt::DictionaryTable& dictionary,
                const LookupOptions& options, const Progress& progress) {
    Pacer pacer(progress);
    const QString target = options.toRemark ? kBz1 : kZwjs;
    bool found = false;
    rt::GridBatch quiet(grid);
    for (int row = 1; row <= grid.rowCount(); ++row) {
        // onlyEmpty always tests zwjs, even when the meaning goes into bz1.
        if (options.onlyEmpty && !cellText(grid, row, kZwjs).value_or(QString()).isEmpty())
            continue;
        if (pacer.due())
            pacer.tell(row);
        const std::optional<QString> word = cellText(grid, row, kPx);
        // find() returning 0 means not found; a null word counts the same.
        const int at = word ? dictionary.find(*word) : 0;
        if (at == 0) {
            grid.setItem(row, target, QString());
            continue;
        }
        found = true;
        QString text = dictionary.meaning(at);
        // Treatment 4 keeps the first line only, 3 leaves the text alone, and any other value goes
        // to replace1n.
        if (options.treatment == 4)
            text = jq1n(text);
        else if (options.treatment != 3)
            text = kvt::replace1n(text, options.treatment);
        // The cut comes before the split, so a phonetic found later counts towards the 50 bytes.
        if (options.cut50)
            text = cutBytes(text, 50);
        if (options.split) {
            const QString yb = kvt::jqyb(text);
            // yb is overwritten even with an empty result; the meaning loses the phonetic only
            // when one was found.
            grid.setItem(row, kYb, yb);
            if (!yb.isEmpty())
                text = kvt::qcyb(text);
        }
        grid.setItem(row, target, text);
    }
    return found;
}

QString meaningsText(const rt::GridData& grid, bool fromRemark) {
    rt::GridData store({rt::GridColumn{.name = QStringLiteral("jmsy")}});
    // The chosen column goes into a one-column grid, so the tab text holds just the meanings.
    grid.copyColumn(grid.column(fromRemark ? kBz1 : kZwjs), store, 1);
    return rt::gridio::toText(store, rt::gridio::Format::Tab);
}

// --- grouping, word-bank CSV, row tools ----------------------------------------

void groupRows(rt::GridData& grid, int size) {
    if (size < 1)
        return; // a label before every row would never end
    rt::GridBatch quiet(grid);
    int group = 1;
    // Steps over the new label and its group: size 3 on five rows gives label 1, three words,
    // label 2, two words. An empty grid gets no label.
    for (int row = 1; row <= grid.rowCount(); row += size + 1) {
        const int label = grid.insertRow(row);
        // The label's px is its group number, which ungroupRows later finds as a number; any word
        // that reads as a number is removed along with it.
        grid.setItem(label, kPx, QString::number(group++));
    }
}

void ungroupRows(rt::GridData& grid) {
    QList<int> labels;
    for (int row = 1; row <= grid.rowCount(); ++row) {
        const std::optional<QString> px = cellText(grid, row, kPx);
        if (px && readsAsNumber(*px))
            labels << row;
    }
    grid.deleteRows(labels);
}

QList<rt::GridColumn> wordBankColumns() {
    // The limits follow the columns fillWordBank copies into: px to da, zwjs to lx2, and yb to yb.
    return {rt::GridColumn{.name = QStringLiteral("da"), .limit = 50},
            rt::GridColumn{.name = QStringLiteral("lx2"), .limit = 160},
            rt::GridColumn{.name = QStringLiteral("yb"), .limit = 50}};
}

void fillWordBank(const rt::GridData& grid, rt::GridData& store) {
    store.reset();
    grid.copyColumn(grid.column(kPx), store, 1);
    grid.copyColumn(grid.column(kZwjs), store, 2);
    grid.copyColumn(grid.column(kYb), store, 3);
}

QString defaultExportName(const QDate& today) {
    // Gives the fixed prefix plus the day of the month, for example 07 on the seventh.
    return QStringLiteral("存盘") + today.toString(QStringLiteral("yyyy-MM-dd")).right(2);
}

void hideRepeats(rt::GridData& grid) {
    // Sorting brings equal words together, so the filter keeps the first row of each run of the
    // same px.
    grid.sort(kPx, true);
    grid.setFilter(rt::RowPredicate::differsFromPrevious(kPx));
    grid.applyFilter();
}

void selectWords(rt::GridData& grid, const QStringList& words, const Progress& progress) {
    Pacer pacer(progress);
    // The words are matched as given, while grid words are trimmed first.
    const QSet<QString> wanted(words.cbegin(), words.cend());
    for (int row = 1; row <= grid.rowCount(); ++row) {
        const std::optional<QString> px = cellText(grid, row, kPx);
        grid.setSelected(row, px && wanted.contains(rt::trimBlanks(*px)));
        if (pacer.due())
            pacer.tell(row);
    }
    // Sends a final report with the row count, since the pacer may have skipped the last rows.
    if (progress && grid.rowCount() > 0)
        progress(grid.rowCount());
}

} // namespace kvt3::import
