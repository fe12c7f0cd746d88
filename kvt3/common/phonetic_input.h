#pragma once
// The phonetic-and-meaning text of a word (lx2) as two fields, and back.
#include <QString>

namespace kvt3 {

struct PhoneticParts {
    QString transcription;
    QString meaning;
};

// Undoes exactly the delimiters that joining writes ("/ " and "/"); a text
// without a transcription is all meaning.
PhoneticParts splitPhonetic(const QString& lx2);
// "/ " + transcription + "/" + meaning, or the meaning alone.
QString joinPhonetic(const QString& transcription, const QString& meaning);

constexpr int kLx2Bytes = 50;

} // namespace kvt3
