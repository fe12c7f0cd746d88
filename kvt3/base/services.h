#pragma once
// kvt3's view of the shared speech object and sound player.
#include <media/audio.h>

namespace kvt3 {

using kvt::connectSpeech;
using kvt::currentSpeech;
using kvt::releaseAudio;
using kvt::releaseSpeech;
using kvt::setSound;
using kvt::setSpeechFactory;
using kvt::sound;
using kvt::SpeechFactory;

} // namespace kvt3
