#pragma once
// Sounding a word by the play mode, from the media folders or by speech.
// A failed speech call goes to the program's error handler (rt::handleError).
#include <QString>

namespace kvt {
struct PlayContext;
}

namespace kvt3 {

kvt::PlayContext playContext();

void plawav(const QString& word, const QString& fwav, const QString& window = {});
void plmp3(const QString& word, const QString& window = {});
void pwavmp3(const QString& word, const QString& window = {});
void pltts(const QString& word, const QString& window = {});
// The function the play mode g_plfs chooses.
void playWord(const QString& word, const QString& window = {});
// Reads a text aloud with the voice and output of the settings (index1,
// index2, both from 1) and returns while it is spoken; an empty text only
// selects them, and speech under way goes on. Nothing at all while index1 is
// below 0. False when a call failed (the error handler has been told).
bool speak1(const QString& text, const QString& window = {});

} // namespace kvt3
