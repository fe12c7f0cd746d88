/*
 * Connects a fresh speech object, checks it has an engine, voices and outputs, then selects the
 * voice (and output) read from [TTS] and warms up with a purged blank. Results are codes in
 * index1: -1..-3 for early ends, -4 for an out-of-range choice or failed call. The rest maps codes
 * to a hint, picks the indexes to write back, and applies a user's choice.
 */
#include "speech_setup.h"

#include "audio.h"

#include <rt/profile.h>

namespace kvt {

SpeechSetUp setUpSpeech(const rt::Profile& profile, const SpeechSetUpOptions& options,
                        const SpeechSetUpFailure& failed) {
    SpeechSetUp s;
    Speech* tts = connectSpeech();
    // Only a missing engine releases the speech object; without voices or outputs it stays
    // connected.
    if (!tts || tts->probe() == SpeechNoEngine) {
        releaseSpeech();
        s.index1 = -1;
        return s;
    }
    const int n = int(tts->voiceNames().size());
    if (n < 1) {
        s.index1 = -2;
        return s;
    }
    const int m = int(tts->outputNames().size());
    if (m < 1) {
        s.index1 = -3;
        return s;
    }
    s.complete = true;
    const QString section = QStringLiteral("TTS");
    s.index1 = profile.readInt(section, QStringLiteral("index1"), 1);
    if (options.selectOutput) {
        s.index2 = profile.readInt(section, QStringLiteral("index2"), 1);
        s.index3 = profile.readInt(section, QStringLiteral("index3"), 1);
        s.index4 = profile.readInt(section, QStringLiteral("index4"), 1);
    }
    // A failed call is reported with the codes in force when it failed.
    const auto check = [&](const SpeechResult& r) {
        // Unavailable neither reaches the handler nor marks the voice -4.
        if (r.ok() || r.kind == SpeechResult::Kind::Unavailable)
            return;
        if (failed)
            failed(r, s);
        // Set after the handler, so it sees the codes from before the failure.
        s.index1 = -4;
    };
    // With 3 voices, index1 5 becomes -4 without any call.
    if (s.index1 >= 1 && s.index1 <= n)
        check(tts->selectVoice(s.index1));
    else
        s.index1 = -4;
    if (options.selectOutput) {
        if (s.index2 >= 1 && s.index2 <= m)
            check(tts->selectOutput(s.index2));
        else
            s.index2 = -4;
    }
    const bool ready = options.selectOutput ? s.index1 > 0 && s.index2 > 0 : s.index1 > 0;
    // A -4 voice makes ready false, so the warm-up runs only with warmUpWithoutVoice.
    if (ready || options.warmUpWithoutVoice)
        check(tts->speak(QStringLiteral(" "), SpeakPurge));
    return s;
}

SpeechStatus speechStatus(int index1) {
    switch (index1) {
    case -1:
        return {QStringLiteral("您可能还未安装语音库"), false};
    case -2:
        return {QStringLiteral("取得引擎失败"), false};
    case -3:
        return {QStringLiteral("取得音频设备失败(可能未安装声卡)"), false};
    case -4:
        return {QStringLiteral("调运speak函数失败,请重新进行TTS配制。"), true};
    default:
        return {};
    }
}

QList<rt::ProfileEntry> speechChoiceWrites(const QList<int>& indexes) {
    QList<rt::ProfileEntry> writes;
    for (qsizetype k = 0; k < indexes.size(); ++k) {
        const int v = indexes.at(k);
        // Skipped values leave the file's entry; {2, 0, -4} writes index1=2 and index3=-4.
        if (v >= 1 || v == -4)
            writes.append(
                {QStringLiteral("TTS"), QStringLiteral("index%1").arg(k + 1), QString::number(v)});
    }
    return writes;
}

SpeechResult chooseVoice(Speech* tts, int position, int& slot, std::optional<int> whileChecking) {
    if (!tts)
        return SpeechResult::fail(SpeechResult::Kind::Unavailable, {});
    if (position >= 1) {
        const SpeechResult r = tts->selectVoice(position);
        if (!r.ok())
            return r;
    }
    // A failed selection returned before slot changed; a failed speak leaves the mark, or the old
    // value without one.
    if (whileChecking)
        slot = *whileChecking;
    const SpeechResult r = tts->speak(QStringLiteral(" "), SpeakPurge);
    if (!r.ok())
        return r;
    slot = position;
    return r;
}

SpeechResult chooseOutput(Speech* tts, int position, int& slot) {
    if (!tts)
        return SpeechResult::fail(SpeechResult::Kind::Unavailable, {});
    if (position >= 1) {
        const SpeechResult r = tts->selectOutput(position);
        if (!r.ok())
            return r;
    }
    // A position below 1 selects nothing yet is still stored.
    slot = position;
    return SpeechResult::success();
}

} // namespace kvt
