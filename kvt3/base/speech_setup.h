#pragma once
namespace rt {
class Profile;
}

namespace kvt3 {

struct Globals;

// The main window's speech set-up: a new speech object, its voice and output
// from [TTS], and a warm-up. False when it ended early (index1 says why:
// -1 no engine, -2 no voice, -3 no audio output); it is tried again later.
// The codes go into G as they change, before the error handler reads them.
bool setUpSpeech(const rt::Profile& profile, Globals& G);

} // namespace kvt3
