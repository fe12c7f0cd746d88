#pragma once
// The media library (recorded words, pictures, films) and the players that
// say a word: its recording when there is one, the voice otherwise.
#include "speech/speech.h"

#include <QString>

namespace kvt {

class Sound;

// The file of word in the media library: base/word+ext, else
// base/<first character>/word+ext, the latter whether or not it exists. An
// empty base means programFolder/subFolder. Names missing in their exact case
// are matched case-insensitively. A word that could leave the folder ("a/b",
// "..", "../x") and the empty word have no file: the result is empty.
QString filen(const QString& ext, const QString& word, const QString& subFolder,
              const QString& base, const QString& programFolder);

struct PlayContext {
    QString programFolder, fwav, fmp3; // fwav/fmp3: library folders, empty for the default
    int index1 = 1, index2 = 1;        // voice and output; index1 < 1 switches speech off
    int numDevs = 0;                   // audio output devices
    Speech* tts = nullptr;
    Sound* sound = nullptr;
};

// Each returns the first failed speech call, so the caller's error handler
// can react; a word played from a file is always a success.
SpeechResult plawav(const PlayContext& ctx, const QString& word, const QString& fwav);
SpeechResult plmp3(const PlayContext& ctx, const QString& word);
SpeechResult pwavmp3(const PlayContext& ctx, const QString& word);
SpeechResult pltts(const PlayContext& ctx, const QString& word);
// 1 wav, 2 mp3, 3 wav else mp3, anything else the voice alone.
SpeechResult playByMode(const PlayContext& ctx, int mode, const QString& word);

} // namespace kvt
