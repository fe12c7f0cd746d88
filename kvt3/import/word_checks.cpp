/*
 * Lists the word bank's checks into the grid and runs the repairs that act on those listings. Each
 * listing resets the grid and fills it from its cursor. The bracket and duplicate listings also
 * key each row with a listing tag, the record's id and the word or meaning the repair expects, and
 * the repairs reach records only through keyOf on that key. Rows without such a key are passed
 * over. A cursor that fails returns its native code.
 */
#include "word_checks.h"

#include "import_dao.h"

#include <grid/grid_data.h>
#include <rt/gbk.h>

#include <algorithm>

namespace kvt3::import {

namespace {

// Only ASCII A to Z and a to z count, so a word that is not null but empty gives false and is
// listed.
bool startsWithLetter(const QString& word) {
    if (word.isEmpty())
        return false;
    const ushort u = word[0].unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// What a listed row keeps: which listing it came from, and its record.
const QString kBracketKey = QStringLiteral("lx2");
const QString kDuplicateKey = QStringLiteral("fbcf");

// Gives the key's last two entries only for a three-entry key tagged `kind`, else an empty list.
QVariantList keyOf(const rt::GridData& grid, int row, const QString& kind) {
    const QVariantList key = grid.rowKey(row).toList();
    return key.size() == 3 && key[0].toString() == kind ? key.mid(1) : QVariantList{};
}

} // namespace

// One record can give several rows: a null word whose meaning holds a TAB is listed once for the
// TAB and once for the empty field.
Listing listEntryFaults(QSqlDatabase db, rt::GridData& grid) {
    grid.reset();
    kvt::Statement s = dao::entryRows(db);
    if (!s.ok()) // the whole list's cursor: the program ends
        return {0, s.nativeCode()};
    QList<QVariantList> rows;
    while (s.next()) {
        const QString id = s.value(0).toString();
        const QVariant da = s.value(1), lx2 = s.value(2);
        if (!da.isNull()) {
            const QString word = da.toString();
            if (!startsWithLetter(word))
                rows << QVariantList{id, QStringLiteral("首字符不是英文字母")};
            if (rt::trimBlanks(word) != word)
                rows << QVariantList{id, QStringLiteral("英文字母尾部有空格")};
        }
        if (!lx2.isNull() && lx2.toString().contains(QLatin1Char('\t')))
            rows << QVariantList{id, QStringLiteral("中文首部有tab符")};
        if (da.isNull() || lx2.isNull())
            rows << QVariantList{id, QStringLiteral("单词或基本释义为空")};
    }
    grid.appendRows(std::move(rows), rt::RowOrigin::Retrieved);
    return {grid.rowCount(), std::nullopt};
}

Listing listBracketMeanings(QSqlDatabase db, rt::GridData& grid) {
    grid.reset();
    kvt::Statement s = dao::bracketRows(db);
    if (!s.ok()) // the whole list's cursor: the program ends
        return {0, s.nativeCode()};
    rt::GridBatch batch(grid);
    while (s.next()) {
        const qint64 id = s.value(0).toLongLong();
        const QString meaning = s.value(1).toString();
        const int row = grid.appendRow({QString::number(id), meaning}, rt::RowOrigin::Retrieved);
        // The meaning as read stays in the key, so writeBracketsBack can refuse a record that has
        // changed since.
        grid.setRowKey(row, QVariantList{kBracketKey, id, meaning});
    }
    return {grid.rowCount(), std::nullopt};
}

// close is the first "]", so "[]猫" has an empty middle and gives "/ /猫".
QString bracketToSlashes(const QString& meaning) {
    const int close = meaning.indexOf(QLatin1Char(']'));
    if (!meaning.startsWith(QLatin1Char('[')) || close < 0)
        return meaning;
    return QStringLiteral("/ ") + meaning.mid(1, close - 1) + QLatin1Char('/') +
           rt::trimBlanks(meaning.mid(close + 1));
}

void previewBrackets(rt::GridData& grid) {
    rt::GridBatch batch(grid);
    // Only column 2 of keyed rows is rewritten, and that cell's text is what writeBracketsBack
    // sends.
    for (int row = 1; row <= grid.rowCount(); ++row)
        if (!keyOf(grid, row, kBracketKey).isEmpty())
            grid.setItem(row, 2, bracketToSlashes(grid.item(row, 2).toString()));
}

QString writeBracketsBack(QSqlDatabase db, rt::GridData& grid) {
    for (int row = 1; row <= grid.rowCount(); ++row) {
        const QVariantList key = keyOf(grid, row, kBracketKey);
        if (key.isEmpty())
            continue;
        const QString text = grid.item(row, 2).toString();
        // The id and the old meaning come from the key, the new text from the cell; zero rows
        // changed means the record no longer holds that meaning. After a failure the later rows
        // are not tried.
        const kvt::Change c = dao::rewriteMeaning(db, key[0].toLongLong(), key[1].toString(), text);
        if (!c.error.isEmpty())
            return c.error;
        if (c.rows == 0)
            return QStringLiteral("编号为%1的记录已不是原来的内容").arg(key[0].toLongLong());
        grid.setRowKey(row,
                       QVariantList{kBracketKey, key[0], text}); // written: a second run finds it
    }
    return {};
}

Listing listDuplicates(QSqlDatabase db, rt::GridData& grid) {
    dao::createDuplicateView(db);
    grid.reset();
    kvt::Statement s = dao::duplicateRows(db);
    if (!s.ok()) // the whole list's cursor: the program ends
        return {0, s.nativeCode()};
    {
        rt::GridBatch batch(grid);
        while (s.next()) {
            const QString word = s.value(0).toString();
            const qint64 id = s.value(1).toLongLong();
            const int row = grid.appendRow({word, QString::number(id)}, rt::RowOrigin::Retrieved);
            grid.setRowKey(row, QVariantList{kDuplicateKey, word, id});
        }
    }
    // Column 1 is the word, so copies sit together, and the keys move with their rows.
    grid.sort(1, true);
    return {grid.rowCount(), std::nullopt};
}

// Example: "cat" listed with ids 7, 3 and 9 sorts to 3, 7, 9. Ids 7 and 9 are deleted, and 3 is
// deleted too when groupedCount for "cat" is above zero.
DuplicateDelete deleteDuplicates(QSqlDatabase db, rt::GridData& grid) {
    struct Listed {
        int row;
        QString word;
        qint64 id;
    };
    QList<Listed> listed;
    for (int row = 1; row <= grid.rowCount(); ++row) {
        const QVariantList key = keyOf(grid, row, kDuplicateKey);
        if (!key.isEmpty())
            listed << Listed{row, key[0].toString(), key[1].toLongLong()};
    }
    // Equal words together, exactly (letter case counts), the lowest id first.
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        const int c = QString::compare(a.word, b.word, Qt::CaseSensitive);
        return c != 0 ? c < 0 : a.id < b.id;
    });
    QList<int> done;
    DuplicateDelete out;
    const auto fail = [&out](const QString& why) {
        if (out.failed++ == 0)
            out.firstError = why;
    };
    auto remove = [&](const Listed& l) {
        if (const QString e = dao::deletePoolRecord(db, l.id).error; !e.isEmpty()) {
            fail(e);
            return;
        }
        ++out.deleted;
        done << l.row;
    };
    for (int i = 0; i < listed.size(); ++i) {
        // The comparison is case-sensitive, so "Cat" and "cat" each keep a survivor.
        const bool survivor = i == 0 || listed[i].word != listed[i - 1].word;
        if (!survivor) {
            remove(listed[i]);
            continue;
        }
        const std::optional<qint64> grouped = dao::groupedCount(db, listed[i].word);
        // Only the survivor waits on the count; the word's other copies are deleted whatever it
        // says.
        if (!grouped) {
            fail(QStringLiteral("不能统计单词%1在分组中的记录").arg(listed[i].word));
            continue; // no count, no delete
        }
        // A kept survivor still goes on the done list, so its row leaves the grid while its record
        // stays.
        if (*grouped > 0)
            remove(listed[i]);
        else
            done << listed[i].row;
    }
    // Rows are removed only after the loop, because every Listed row number refers to the grid
    // before any removal; rows that failed stay.
    grid.deleteRows(done);
    return out;
}

} // namespace kvt3::import
