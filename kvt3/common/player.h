#pragma once
// The windows' word player: the sounding of play.h with the program's
// settings, folder, speech object and sound player.
#include "play.h"

#include <QString>

namespace kvt3 {

// The program's play settings; the sound devices are counted at first need
// (the sound stack arrives after the main window).
kvt::PlayContext playContext();

void plawav(const QString& word, const QString& fwav, const QString& window = {});
void plmp3(const QString& word, const QString& window = {});
// The function the program's play mode g_plfs chooses.
void playWord(const QString& word, const QString& window = {});
// speak1 with the program's speech object, voice and output.
bool speak1(const QString& text, const QString& window = {});

} // namespace kvt3
