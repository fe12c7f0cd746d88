#pragma once
// The media library (recorded words, pictures, films) and the players that
// say a word: its recording when there is one, the voice otherwise.
#include "speech/speech.h"

#include <QString>

namespace kvt {

class Sound;

// Where a library folder left empty is looked for.
enum class EmptyBase {
    ProgramFolder, // programFolder/subFolder
    Root,          // the file-system root, as the companion builds "" + "/" + word
};

// The file of word in the media library: base/word+ext, else
// base/<first character>/word+ext, the latter whether or not it exists. Names
// missing in their exact case are matched case-insensitively. A word that
// could leave the folder ("a/b", "..", "../x") or carries a NUL, and the
// empty word, have no file: the result is empty.
QString filen(const QString& ext, const QString& word, const QString& subFolder,
              const QString& base, const QString& programFolder,
              EmptyBase emptyBase = EmptyBase::ProgramFolder);

struct PlayContext {
    QString programFolder, fwav, fmp3; // fwav/fmp3: library folders, empty for the default
    int index1 = 1, index2 = 1;        // voice and output; index1 < 1 switches speech off
    int numDevs = 0;                   // audio output devices
    Speech* tts = nullptr;
    Sound* sound = nullptr;

    // The companion's players differ in three points: plawav says a missing
    // word in the voice and output already chosen, no audio device silences
    // only its wav (the voice still fills in), and an empty folder is not
    // the program's own.
    bool wavSelectsVoice = true;
    bool devicesSilenceVoice = true;
    EmptyBase emptyBase = EmptyBase::ProgramFolder;

    static PlayContext companion() {
        PlayContext c;
        c.wavSelectsVoice = false;
        c.devicesSilenceVoice = false;
        c.emptyBase = EmptyBase::Root;
        return c;
    }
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
