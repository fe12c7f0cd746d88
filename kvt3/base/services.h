#pragma once
// kvt3's view of the shared speech object and sound player: the globals'
// tts pointer follows the speech object.
#include <media/audio.h>

namespace kvt3 {

using kvt::setSound;
using kvt::setSpeechFactory;
using kvt::sound;
using kvt::SpeechFactory;

// A new speech object in g().tts, replacing the one before.
kvt::Speech* connectSpeech();
void releaseSpeech();
void releaseAudio();

} // namespace kvt3
