#pragma once
// The settings window's checks of its media folders and of the voice: which
// field a folder button fills, what a test button plays and what it tells.
#include <rt/talk.h>
#include <speech/speech.h>

#include <QString>

#include <functional>
#include <optional>

namespace mikvt {

// The form field a folder button fills: b_2 the wav folder fwav, b_1 the mp3
// folder fmp3; empty for any other button.
QString folderFieldOf(const QString& button);

// The test of button b_6 (the word test_1 in the wav folder) or b_3 (test_2
// in the mp3 folder): its file, by path to the player; a file not found, or
// a wav with no output device, is told. field gives a form field's accepted
// value. Any other button does nothing.
void playTestWord(const QString& button, const std::function<QString(const QString&)>& field,
                  const QString& programFolder, const rt::Talk& talk);

// The voice test: voice index1 speaks the trimmed text and is waited for.
// Nothing to test without an engine, or while index1 is a set-up code
// -1..-3; else the first failure, or success.
std::optional<kvt::SpeechResult> voiceTest(kvt::Speech* tts, int index1, const QString& text);

} // namespace mikvt
