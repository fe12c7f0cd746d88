#pragma once
// The speech set-up of both programs: a new speech object, its voice (and
// output) from [TTS] of the settings, and a warm-up. It stores nothing and
// shows nothing: the caller keeps the codes and reports the failed calls.
#include "speech/speech.h"

#include <QList>

#include <functional>
#include <optional>

namespace rt {
class Profile;
struct ProfileEntry;
} // namespace rt

namespace kvt {

struct SpeechSetUpOptions {
    // kvt3 reads index2..index4 and selects the output index2; the companion
    // selects no output and reads none of them.
    bool selectOutput = true;
    // The companion readies the engine even when the voice is out of range;
    // kvt3 only with a valid voice and output.
    bool warmUpWithoutVoice = false;
};

struct SpeechSetUp {
    // False when it ended early (no engine, voice or output): try again later.
    bool complete = false;
    // index1: the voice read, or -1 no engine, -2 no voice, -3 no audio
    // output, -4 out of range or a failed call. index2: the output read, or
    // -4 out of range. index3/index4 as read. Unread ones stay 0.
    int index1 = 0, index2 = 0, index3 = 0, index4 = 0;
};

// A failed call of the speech object, as it happens, with the codes so far;
// the set-up then counts the voice as unusable (-4) and goes on.
using SpeechSetUpFailure = std::function<void(const SpeechResult&, const SpeechSetUp&)>;

// The speech object is the one of connectSpeech(); after code -1 it is
// released again.
SpeechSetUp setUpSpeech(const rt::Profile& profile, const SpeechSetUpOptions& options,
                        const SpeechSetUpFailure& failed);

// The set-up's codes -1..-3 in index1: no engine, voice or output was found,
// so there is no voice to choose or test.
inline bool isSetUpCode(int index1) {
    return index1 >= -3 && index1 <= -1;
}

// What a settings window says of the speech in force: the hint (empty: the
// hint hidden) and whether its voice lists are filled (not for -1..-3).
struct SpeechStatus {
    QString hint;
    bool lists = true;
};
SpeechStatus speechStatus(int index1);

// The [TTS] keys index1.. a settings save writes, from the choices in force
// (indexes[0] is index1). Only a voice or output (from 1) and -4, a voice that
// failed, are written. The set-up's codes -1..-3 are no choices and are found
// again at the next start, and 0 is a slot the set-up never read: there the
// file keeps what it holds.
QList<rt::ProfileEntry> speechChoiceWrites(const QList<int>& indexes);

// A choice in a settings window's voice list: the voice at position (from 1;
// below 1 none is selected) is checked by speaking one purged blank, and
// stored in slot when that returns. While the check runs slot holds
// whileChecking when given, so a failure leaves that mark. Returns the first
// failed call; at a failure the rest is not done.
SpeechResult chooseVoice(Speech* tts, int position, int& slot,
                         std::optional<int> whileChecking = std::nullopt);
// A choice in the output list: the output at position (from 1) is selected
// and slot takes the position; nothing is spoken.
SpeechResult chooseOutput(Speech* tts, int position, int& slot);

} // namespace kvt
