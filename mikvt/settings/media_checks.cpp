/*
 * Maps the settings window's folder and test buttons to what they act on. playTestWord builds a
 * test file's path from form fields and hands it to the shared sound player. voiceTest selects a
 * voice, speaks and waits, in that order.
 */
#include "media_checks.h"

#include <media/audio.h>
#include <media/media.h>
#include <media/speech_setup.h>
#include <sound/sound.h>

#include <QFile>

namespace mikvt {

QString folderFieldOf(const QString& button) {
    if (button == QLatin1String("b_2"))
        return QStringLiteral("fwav");
    return button == QLatin1String("b_1") ? QStringLiteral("fmp3") : QString();
}

void playTestWord(const QString& button, const std::function<QString(const QString&)>& field,
                  const QString& programFolder, const rt::Talk& talk) {
    const bool wav = button == QLatin1String("b_6");
    if (!wav && button != QLatin1String("b_3"))
        return;
    const QString ext = wav ? QStringLiteral(".wav") : QStringLiteral(".mp3");
    // The extension is passed both with and without its dot: ".wav" and "wav".
    const QString path =
        kvt::filen(ext, field(wav ? QStringLiteral("test_1") : QStringLiteral("test_2")),
                   ext.mid(1), field(wav ? QStringLiteral("fwav") : QStringLiteral("fmp3")),
                   programFolder, kvt::EmptyBase::Root);
    // The message carries the path that was tried, which is empty when no path could be built.
    if (path.isEmpty() || !QFile::exists(path)) {
        talk(QStringLiteral("提示"), QStringLiteral("没找到文件:") + path, rt::Icon::Information);
        return;
    }
    // The path goes to the player as it is, never inside a command text.
    if (!wav)
        kvt::sound().playMedia(path);
    else if (kvt::sound().outputDeviceCount() == 0)
        talk(QStringLiteral("设备错误"), QStringLiteral("无法正常播放WAV文件！"),
             rt::Icon::StopSign);
    else
        kvt::sound().playWav(path);
}

std::optional<kvt::SpeechResult> voiceTest(kvt::Speech* tts, int index1, const QString& text) {
    if (!tts || kvt::isSetUpCode(index1))
        return std::nullopt;
    // Each step runs only if the one before it succeeded, so r ends up as the first failure or as
    // the result of the wait.
    kvt::SpeechResult r = tts->selectVoice(index1);
    if (r.ok())
        r = tts->speak(text.trimmed(), kvt::SpeakAsync);
    if (r.ok())
        r = tts->waitUntilDone(-1);
    return r;
}

} // namespace mikvt
