/*
 * Holds the fixed voice table and turns marked-up text into speech steps for one voice. planSpeech
 * parses the markup and handles each part by kind: silences become Silence steps, and spell bodies
 * go through addSpell, which spells each script run separately. Plain text goes through addSay,
 * after being split by script first when the voice asks for it. addSay turns a lone letter into a
 * Spell step so it is read as a letter.
 */
#include "speech_voices.h"

#include "speech_markup.h"

namespace kvt {

namespace {

// espeak-ng 1.51's "cmn" hands the pinyin it looks up to its English rules
// ("mao one"); the pinyin variant reads the same lookup as Mandarin.
const QByteArray Mandarin = "cmn-latn-pinyin";

// True only for one UTF-16 unit after trimming that is a letter and not Han.
bool isSingleLetter(const QString& text) {
    const QString t = text.trimmed();
    return t.size() == 1 && t.at(0).isLetter() && !SpeechMarkup::isHan(t.at(0).unicode());
}

void addSay(QList<SpeechStep>& steps, const QByteArray& voice, const QString& text,
            const QByteArray& letters) {
    // Blank text, such as the space between two tags, produces no step.
    if (text.trimmed().isEmpty())
        return;
    // Alone, a letter is read as a word ("a" as the article); the learner
    // means the letter.
    if (isSingleLetter(text))
        steps.append({SpeechStep::Kind::Spell, letters, text.trimmed(), 0});
    else
        steps.append({SpeechStep::Kind::Say, voice, text, 0});
}

void addSpell(QList<SpeechStep>& steps, const SpeechVoice& v, const QString& text) {
    for (const ScriptRun& run : SpeechMarkup::splitScripts(text)) {
        QString chars;
        // Blanks are dropped, so "a b c" is spelled as "abc".
        for (const QChar c : run.text)
            if (!c.isSpace())
                chars += c;
        if (chars.isEmpty())
            continue;
        if (run.han) {
            // A Han character's name is its reading: say them one at a time.
            QStringList each;
            for (const char32_t c : QStringView(chars).toUcs4())
                each.append(QString::fromUcs4(&c, 1));
            // Example: "猫狗" becomes one Say step "猫 狗" in the Han voice.
            steps.append({SpeechStep::Kind::Say, v.han, each.join(u' '), 0});
        } else {
            steps.append({SpeechStep::Kind::Spell, v.letters, chars, 0});
        }
    }
}

} // namespace

const QList<SpeechVoice>& speechVoices() {
    static const QList<SpeechVoice> voices = {
        {QStringLiteral("English + 普通话"), "en-us", "en-us", Mandarin, true},
        {QStringLiteral("English (US)"), "en-us", "en-us", "en-us", false},
        {QStringLiteral("English (UK)"), "en", "en", "en", false},
        {QStringLiteral("普通话"), Mandarin, "en-us", Mandarin, false},
        {QStringLiteral("English (US, female)"), "en-us+f3", "en-us+f3", "en-us+f3", false},
    };
    return voices;
}

QStringList speechVoiceNames() {
    QStringList names;
    for (const SpeechVoice& v : speechVoices())
        names.append(v.name);
    return names;
}

QList<SpeechStep> planSpeech(const QString& text, int voice) {
    const QList<SpeechVoice>& voices = speechVoices();
    // Positions are 1-based; 0, or any position past the end, falls back to the first entry.
    const SpeechVoice& v = voices.value(voice - 1, voices.first());
    QList<SpeechStep> steps;
    for (const SpeechPart& part : SpeechMarkup::parse(text)) {
        switch (part.kind) {
        case SpeechPart::Kind::Silence:
            steps.append({SpeechStep::Kind::Silence, {}, {}, part.ms});
            break;
        case SpeechPart::Kind::Spell:
            addSpell(steps, v, part.text);
            break;
        case SpeechPart::Kind::Text:
            if (!v.splitScripts) {
                addSay(steps, v.text, part.text, v.letters);
                break;
            }
            // With voice 1, "a 猫" gives a Spell step "a" in the letters voice and a Say step "猫"
            // in the Mandarin voice. A voice without splitting says the whole text with its text
            // voice instead.
            for (const ScriptRun& run : SpeechMarkup::splitScripts(part.text))
                addSay(steps, run.han ? v.han : v.text, run.text, v.letters);
            break;
        }
    }
    return steps;
}

} // namespace kvt
