/*
 * Grid-row helpers for the entry window and the rhyme composer. They fill each row's front and
 * back rhyme parts from its word and meaning, show a notice box through a Talk, and complete a row
 * from the word bank. All of them change the rows' named cells in place.
 */
#include "row_tools.h"

#include <db/database.h>
#include <rt/gbk.h>
#include <text/phonetic.h>

namespace kvt3 {

void frontParts(rt::GridData& rows) {
    for (int r = 1; r <= rows.rowCount(); ++r) {
        const QVariant lx2 = rows.item(r, QStringLiteral("lx2"));
        // A null meaning gives a null front part; an empty one still goes through kvt::qcyb.
        rows.setItem(r, QStringLiteral("qbf"),
                     lx2.isNull() ? QVariant() : QVariant(kvt::qcyb(lx2.toString())));
    }
}

void backParts(rt::GridData& rows, int cutBytes) {
    for (int r = 1; r <= rows.rowCount(); ++r) {
        const QVariant da = rows.item(r, QStringLiteral("da"));
        const QVariant lx2 = rows.item(r, QStringLiteral("lx2"));
        QVariant hbf;
        // Only two non-null cells build a part, and empty texts still give word(...). Otherwise
        // hbf is set to null, replacing any earlier part.
        if (!da.isNull() && !lx2.isNull()) {
            QString text = da.toString() + u'(' + kvt::qcyb(lx2.toString()) + u')';
            if (cutBytes > 0)
                text = rt::gbkLeft(text, cutBytes); // a character across the cut is dropped whole
            hbf = text;
        }
        rows.setItem(r, QStringLiteral("hbf"), hbf);
    }
}

void notice(const rt::Talk& talk, const QString& text) {
    talk(QStringLiteral("提示"), text, rt::Icon::Information);
}

std::optional<dao::GroupWord> lookUpBankWord(QSqlDatabase db, rt::GridData& rows, int r,
                                             const LookUpTexts& texts, const rt::Talk& talk) {
    if (r < 1) {
        notice(talk, texts.noRow);
        return std::nullopt;
    }
    // A row whose meaning is already filled is left alone.
    if (!rt::trimBlanks(rows.item(r, QStringLiteral("lx2")).toString()).isEmpty()) {
        notice(talk, QStringLiteral("中文栏已有内容，无需查找"));
        return std::nullopt;
    }
    const QString word = rt::trimBlanks(rows.item(r, QStringLiteral("da")).toString());
    if (word.isEmpty()) {
        notice(talk, texts.blankWord);
        return std::nullopt;
    }
    QString error;
    const std::optional<dao::GroupWord> found = dao::newestWord(db, word, &error);
    if (!found && error.isEmpty()) {
        notice(talk, QStringLiteral("本词库中无该单词"));
        return std::nullopt;
    }
    // A query error is shown, and the not-in-bank notice follows when no record came back.
    if (!error.isEmpty())
        talk(QStringLiteral("出错提示"), error, rt::Icon::Information);
    if (!found || found->word.lx2.isEmpty()) {
        notice(talk, QStringLiteral("词库中还没有该单词,请在答案列重新输入单词。"));
        return std::nullopt;
    }
    // Five cells take the record's stored values, the word included; the row's xh1 and bh stay as
    // they are.
    rows.setItem(r, QStringLiteral("qbf"), found->word.qbf);
    rows.setItem(r, QStringLiteral("hbf"), found->word.hbf);
    rows.setItem(r, QStringLiteral("da"), found->word.da);
    rows.setItem(r, QStringLiteral("lx2"), found->word.lx2);
    rows.setItem(r, QStringLiteral("lx3"), found->word.lx3);
    return found;
}

} // namespace kvt3
