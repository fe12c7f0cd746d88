#pragma once
// Sounding a word by the play mode, from the media folders or by speech,
// with the settings the caller passes (player.h passes the program's).
// A failed speech call goes to the program's error handler (rt::handleError).
#include <QString>

namespace kvt {
struct PlayContext;
class Speech;
} // namespace kvt

namespace kvt3 {

void plawav(const kvt::PlayContext& c, const QString& word, const QString& fwav,
            const QString& window = {});
void plmp3(const kvt::PlayContext& c, const QString& word, const QString& window = {});
void pwavmp3(const kvt::PlayContext& c, const QString& word, const QString& window = {});
void pltts(const kvt::PlayContext& c, const QString& word, const QString& window = {});
// The function the play mode plfs chooses.
void playWord(const kvt::PlayContext& c, int plfs, const QString& word, const QString& window = {});
// Reads a text aloud with the voice and output index1, index2 (both from 1)
// and returns while it is spoken; an empty text only selects them, and
// speech under way goes on. Nothing at all without a speech object or while
// index1 is below 0. False when a call failed (the error handler has been told).
bool speak1(kvt::Speech* tts, int index1, int index2, const QString& text,
            const QString& window = {});

} // namespace kvt3
