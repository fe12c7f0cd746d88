#pragma once
// The text filters of the word list, its three ways of showing a meaning,
// and what its rows show as the list fills and a row is clicked.
#include <QString>
#include <QStringList>

#include <optional>

namespace rt {
class GridData;
}

namespace kvt3 {

// The ASCII letters among the first 50 GBK bytes: what is spelled aloud.
// Both filters go by character, so no Chinese character is split.
QString fhen(const QString& text);
// Without ASCII letters, trimmed of blanks, and without one leading ".",
// "/", "\" or TAB.
QString fhch(const QString& text);

// Mode 1 the meaning as stored, 2 without its transcription, 3 Chinese
// only; nullopt for any other mode.
std::optional<QString> shownMeaning(QChar mode, const QString& source);

// The words into rows 1 to n of the word column, each with its meaning held
// back as the row key, so inserts above cannot shift it; the meanings and
// marks shown stay. The rows there are afterwards.
int fillWords(rt::GridData& rows, const QStringList& words, const QStringList& meanings);

// Every row's meaning shown in a display mode: the one it was filled with,
// else its own text; a row with neither stays as it is.
void showMeanings(rt::GridData& rows, QChar mode);

// Modes 2 and 3 test by ear: meanings and spelling on, 1 or 3 passes, mode
// 3 with 3 seconds between.
struct ModeDrill {
    int passes = 1;
    std::optional<int> seconds;
};
std::optional<ModeDrill> modeDrill(QChar mode);

// A row click, with click sounds on: a word is played, a row without one
// says its meaning in the Chinese voice.
struct RowClick {
    enum class Sound { None, Word, Meaning };
    Sound sound = Sound::None;
    QString word;
    QString meaning;
};
RowClick rowClick(const rt::GridData& rows, int row, bool sounds);
// The meaning the row was filled with, revealed once the row has a word.
std::optional<QString> revealedMeaning(const rt::GridData& rows, int row, const QString& word);

} // namespace kvt3
