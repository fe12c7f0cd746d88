#pragma once
// The text filters of the word list and its three ways of showing a meaning.
#include <QString>

#include <optional>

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

} // namespace kvt3
