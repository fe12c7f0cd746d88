#pragma once
// The program's one speech object and its sound player, held here for both
// programs. Tests put fakes in. The real ones come from the audio module
// (audio_module.h), which is loaded at first need.
#include <functional>
#include <memory>

class QObject;

namespace kvt {

class Speech;
class Sound;

using SpeechFactory = std::function<std::unique_ptr<Speech>()>;
void setSpeechFactory(SpeechFactory factory); // empty: the espeak-ng voice
// A new speech object, replacing the one before; null without the module.
Speech* connectSpeech();
Speech* currentSpeech();
void releaseSpeech();

Sound& sound();                              // silent without the module
void setSound(std::unique_ptr<Sound> sound); // nullptr: the Qt player again

// The programs call this once their first screen is drawn: done runs on
// context's thread (queued) when speech and sound can be made without a
// wait, the module loading meanwhile on a worker thread.
void whenAudioLoaded(QObject* context, std::function<void()> done);
// True when sound() and connectSpeech() would not wait for the module.
bool audioLoaded();

// Before the process ends: a wav being written is finished, speech and
// media are let go.
void releaseAudio();

} // namespace kvt
