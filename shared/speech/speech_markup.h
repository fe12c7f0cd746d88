#pragma once
// The little markup the program puts into spoken text. Only two tags mean
// anything: <SILENCE MSEC="n"/> and <SPELL>x</SPELL> (any letter case);
// every other character, '<' and '&' included, is text to be read as it is.
#include <QList>
#include <QString>

namespace kvt {

struct SpeechPart {
    enum class Kind { Text, Silence, Spell };
    Kind kind = Kind::Text;
    QString text; // Text and Spell
    int ms = 0;   // Silence

    static SpeechPart said(const QString& t) { return {Kind::Text, t, 0}; }
    static SpeechPart silence(int ms) { return {Kind::Silence, {}, ms}; }
    static SpeechPart spelled(const QString& t) { return {Kind::Spell, t, 0}; }
    friend bool operator==(const SpeechPart&, const SpeechPart&) = default;
};

// A run of text in one script: Han text goes to the Mandarin voice, the rest
// (Latin letters with the digits, blanks and signs around them) to English.
struct ScriptRun {
    bool han = false;
    QString text;
    friend bool operator==(const ScriptRun&, const ScriptRun&) = default;
};

class SpeechMarkup {
public:
    // Longest silence one tag may ask for; a bigger number is cut to it.
    static constexpr int MaxSilenceMs = 60000;

    // Adjacent text is merged; empty text and zero silences are dropped.
    static QList<SpeechPart> parse(const QString& text);

    // Blanks, digits and signs join the run in progress (at the start, the
    // first run), so "cat 猫" gives "cat " and "猫".
    static QList<ScriptRun> splitScripts(const QString& text);
    static bool isHan(char32_t c);
};

} // namespace kvt
