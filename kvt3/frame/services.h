#pragma once
// The program's one speech object and its sound player. Tests put fakes in.
#include <functional>
#include <memory>

namespace kvt {
class Speech;
class Sound;
} // namespace kvt

namespace kvt3 {

using SpeechFactory = std::function<std::unique_ptr<kvt::Speech>()>;
void setSpeechFactory(SpeechFactory factory); // empty: the espeak-ng voice
// A new speech object in g().tts, replacing the one before.
kvt::Speech* connectSpeech();
void releaseSpeech();

kvt::Sound& sound();
// Before the process ends: a wav being written is finished, speech and media
// are let go.
void releaseAudio();
void setSound(std::unique_ptr<kvt::Sound> sound); // nullptr: the Qt player again

} // namespace kvt3
