/*
 * Finds a word's recording in the media library and plays it, falling back to the voice when no
 * file exists and speech is on (index1 from 1). filen tries base/word+ext, then base/<first
 * character>/word+ext, matching names case-insensitively; the players build on it and follow the
 * PlayContext flags for the companion. Speech calls go through SpeechRun, which stops at the first
 * failure and keeps it for the caller.
 */
#include "media.h"

#include "sound/sound.h"

#include <rt/files.h>

#include <QDir>
#include <QFileInfo>

namespace kvt {

namespace {

// A NUL would cut the path short in the layers below.
bool refused(const QString& word) {
    // Separators and any word starting with ".." are refused, so the joined path cannot leave the
    // folder; "..x" is refused too.
    return word.contains(u'/') || word.contains(u'\\') || word.contains(QChar(0)) || word == u"." ||
           word == u".." || word.startsWith(u"..");
}

QString findEntry(const QString& folder, const QString& name, QDir::Filters kind) {
    // Only the Dirs bit is passed on: set, a folder is looked for; clear, a file.
    return rt::files::findCaseInsensitive(folder, name, kind & QDir::Dirs);
}

QString firstCharacter(const QString& word) {
    // A surrogate pair stays whole, so a word beginning outside the BMP gets a two-unit letter
    // folder, not half a character.
    const int n = word.size() > 1 && word.at(0).isHighSurrogate() ? 2 : 1;
    return word.left(n);
}

bool isFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Stops a word at its first failed speech call and keeps that result for the
// caller's error handler.
struct SpeechRun {
    SpeechResult result;
    bool go(const SpeechResult& r) {
        // Only the first failure is stored; once failed, go() keeps returning false.
        if (result.ok() && !r.ok())
            result = r;
        return result.ok();
    }
};

SpeechResult noSpeech() {
    return SpeechResult::fail(SpeechResult::Kind::Unavailable, QStringLiteral("no speech"));
}

void speakWord(SpeechRun& run, Speech& tts, const QString& word) {
    // The purged blank clears anything queued before the word is spoken; waiting with -1 blocks
    // until it ends. Each step runs only if the one before succeeded.
    if (run.go(tts.speak(QStringLiteral(" "), SpeakPurge)) && run.go(tts.speak(word, SpeakAsync)))
        run.go(tts.waitUntilDone(-1));
}

SpeechResult speak(const PlayContext& ctx, const QString& word) {
    if (!ctx.tts)
        return noSpeech();
    SpeechRun run;
    speakWord(run, *ctx.tts, word);
    return run.result;
}

} // namespace

QString filen(const QString& ext, const QString& word, const QString& subFolder,
              const QString& base, const QString& programFolder, EmptyBase emptyBase) {
    if (word.isEmpty() || refused(word))
        return {};
    QString folder = base;
    if (base.isEmpty())
        folder = emptyBase == EmptyBase::Root ? QDir::rootPath()
                                              : QDir(programFolder).filePath(subFolder);
    const QString name = word + ext;
    if (const QString direct = findEntry(folder, name, QDir::Files); !direct.isEmpty())
        return direct;
    const QString letter = firstCharacter(word);
    if (const QString letterFolder = findEntry(folder, letter, QDir::Dirs);
        !letterFolder.isEmpty()) {
        if (const QString found = findEntry(letterFolder, name, QDir::Files); !found.isEmpty())
            return found;
    }
    // Returned even when absent, so callers test it with isFile; word "cat" with ".wav" under
    // folder F gives F/c/cat.wav.
    return QDir(QDir(folder).filePath(letter)).filePath(name);
}

SpeechResult plawav(const PlayContext& ctx, const QString& word, const QString& fwav) {
    const QString path = filen(QStringLiteral(".wav"), word, QStringLiteral("wav"), fwav,
                               ctx.programFolder, ctx.emptyBase);
    // With speech off a missing path still goes to the player.
    if (!isFile(path) && ctx.index1 >= 1) {
        // With no device and devicesSilenceVoice set, the voice is silenced too and counts as a
        // success.
        if (word.isEmpty() || (ctx.devicesSilenceVoice && ctx.numDevs <= 0))
            return SpeechResult::success();
        if (!ctx.wavSelectsVoice)
            return speak(ctx, word);
        if (!ctx.tts)
            return noSpeech();
        SpeechRun run;
        // The word is spoken only if both selections succeed.
        if (run.go(ctx.tts->selectVoice(ctx.index1)) && run.go(ctx.tts->selectOutput(ctx.index2)))
            speakWord(run, *ctx.tts, word);
        return run.result;
    }
    // Only with a device; plmp3 plays without that check.
    if (ctx.numDevs > 0 && ctx.sound)
        ctx.sound->playWav(path);
    return SpeechResult::success();
}

SpeechResult plmp3(const PlayContext& ctx, const QString& word) {
    const QString path = filen(QStringLiteral(".mp3"), word, QStringLiteral("mp3"), ctx.fmp3,
                               ctx.programFolder, ctx.emptyBase);
    if (!isFile(path) && ctx.index1 >= 1)
        return word.isEmpty() ? SpeechResult::success() : speak(ctx, word);
    if (ctx.sound)
        ctx.sound->playMedia(path);
    return SpeechResult::success();
}

SpeechResult pwavmp3(const PlayContext& ctx, const QString& word) {
    const QString wav = filen(QStringLiteral(".wav"), word, QStringLiteral("wav"), ctx.fwav,
                              ctx.programFolder, ctx.emptyBase);
    // With speech off the wav path is played even if missing, and mp3 is never tried.
    if (isFile(wav) || ctx.index1 < 1) {
        if (ctx.sound)
            ctx.sound->playMedia(wav);
        return SpeechResult::success();
    }
    const QString mp3 = filen(QStringLiteral(".mp3"), word, QStringLiteral("mp3"), ctx.fmp3,
                              ctx.programFolder, ctx.emptyBase);
    if (isFile(mp3)) {
        if (ctx.sound)
            ctx.sound->playMedia(mp3);
        return SpeechResult::success();
    }
    return word.isEmpty() ? SpeechResult::success() : speak(ctx, word);
}

SpeechResult pltts(const PlayContext& ctx, const QString& word) {
    return word.isEmpty() ? SpeechResult::success() : speak(ctx, word);
}

SpeechResult playByMode(const PlayContext& ctx, int mode, const QString& word) {
    switch (mode) {
    case 1:
        return plawav(ctx, word, ctx.fwav);
    case 2:
        return plmp3(ctx, word);
    case 3:
        return pwavmp3(ctx, word);
    default:
        return pltts(ctx, word);
    }
}

} // namespace kvt
