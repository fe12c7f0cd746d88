#pragma once
// The program's one speech object and its sound player, held here for both
// programs. Tests put fakes in.
#include <functional>
#include <memory>

namespace kvt {

class Speech;
class Sound;

using SpeechFactory = std::function<std::unique_ptr<Speech>()>;
void setSpeechFactory(SpeechFactory factory); // empty: the espeak-ng voice
// A new speech object, replacing the one before.
Speech* connectSpeech();
Speech* currentSpeech();
void releaseSpeech();

Sound& sound();
void setSound(std::unique_ptr<Sound> sound); // nullptr: the Qt player again

// Before the process ends: a wav being written is finished, speech and
// media are let go.
void releaseAudio();

} // namespace kvt
