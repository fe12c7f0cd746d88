/*
 * Helpers behind the word-test grid: two filters that split a meaning into its ASCII letters and
 * everything else, the meaning text each display mode shows, filling the word column, and what a
 * row click plays and reveals. fillWords parks each meaning in its row key. showMeanings and
 * revealedMeaning read it back from there and write it into the lx2 cell, so that cell can be
 * rewritten per mode while the key stays with its row.
 */
#include "display.h"

#include <grid/grid_data.h>
#include <rt/gbk.h>
#include <text/phonetic.h>

#include <optional>

namespace kvt3 {

namespace {
const QString kWord = QStringLiteral("da");
const QString kMeaning = QStringLiteral("lx2");

// ASCII only: accented or full-width letters count as other text.
bool isLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// What the row shows in a display mode: its held-back meaning, or its own
// text when it has none.
QString sourceText(const rt::GridData& rows, int row) {
    if (const QVariant held = rows.rowKey(row); held.isValid())
        return held.toString();
    return rt::trimBlanks(rows.item(row, kMeaning).toString());
}
} // namespace

QString fhen(const QString& text) {
    // By character: a Chinese character is never split, whatever its bytes.
    QString kept;
    for (const QChar c : rt::gbkLeft(text, 50))
        if (isLetter(c))
            kept += c;
    return kept;
}

QString fhch(const QString& text) {
    QString kept;
    for (const QChar c : text)
        if (!isLetter(c))
            kept += c;
    QString s = rt::trimBlanks(kept);
    // Only one leading mark is removed, so "./ab" becomes "/ab".
    if (!s.isEmpty() && (s[0] == u'.' || s[0] == u'/' || s[0] == u'\\' || s[0] == u'\t'))
        s.remove(0, 1);
    return s;
}

std::optional<QString> shownMeaning(QChar mode, const QString& source) {
    switch (mode.unicode()) {
    case u'1':
        return source;
    case u'2':
        return kvt::qcyb(source);
    case u'3':
        return fhch(kvt::qcyb(source));
    default:
        return std::nullopt;
    }
}

int fillWords(rt::GridData& rows, const QStringList& words, const QStringList& meanings) {
    rows.assignColumn(rows.column(kWord), words);
    // Rows beyond the end of meanings get an empty key through value(). The count returned is the
    // grid's, not words.size().
    for (int row = 1; row <= words.size(); ++row)
        rows.setRowKey(row, meanings.value(row - 1));
    return rows.rowCount();
}

void showMeanings(rt::GridData& rows, QChar mode) {
    const int count = rows.rowCount();
    rows.beginBatch();
    for (int row = 1; row <= count; ++row) {
        const QString source = sourceText(rows, row);
        // A row with neither a key nor cell text is left alone in every mode.
        if (source.isEmpty())
            continue;
        if (const std::optional<QString> shown = shownMeaning(mode, source))
            rows.setItem(row, kMeaning, *shown);
    }
    rows.endBatch();
}

std::optional<ModeDrill> modeDrill(QChar mode) {
    if (mode == u'2')
        return ModeDrill{1, std::nullopt};
    if (mode == u'3')
        return ModeDrill{3, 3};
    return std::nullopt;
}

RowClick rowClick(const rt::GridData& rows, int row, bool sounds) {
    RowClick click;
    click.word = rows.item(row, kWord).toString();
    // With sounds off only the word is filled in and sound stays None.
    if (!sounds)
        return click;
    if (!click.word.isEmpty()) {
        click.sound = RowClick::Sound::Word;
        return click;
    }
    click.meaning = rt::trimBlanks(rows.item(row, kMeaning).toString());
    if (!click.meaning.isEmpty())
        click.sound = RowClick::Sound::Meaning;
    return click;
}

std::optional<QString> revealedMeaning(const rt::GridData& rows, int row, const QString& word) {
    // A row that has a key but no word reveals nothing.
    if (const QVariant held = rows.rowKey(row); held.isValid() && !word.isEmpty())
        return held.toString();
    return std::nullopt;
}

} // namespace kvt3
