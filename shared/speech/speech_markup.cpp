/*
 * Reads the two markup tags out of spoken text and splits text into Han and non-Han runs. parse
 * jumps from '<' to '<', tries the tag patterns at that point, flushes the plain text gathered
 * since the last tag through addText, and emits silence or spell parts; anything unmatched stays
 * text. splitScripts walks code points, classes each as Han, other letter or neutral, and attaches
 * neutral characters to the run around them.
 */
#include "speech_markup.h"

#include <QRegularExpression>

namespace kvt {

namespace {

// Merges into a preceding Text part, so text on both sides of a dropped closing silence tag
// becomes one part.
void addText(QList<SpeechPart>& parts, const QString& text) {
    if (text.isEmpty())
        return;
    if (!parts.isEmpty() && parts.last().kind == SpeechPart::Kind::Text)
        parts.last().text += text;
    else
        parts.append(SpeechPart::said(text));
}

enum class Script { Neutral, Latin, Han };

// Any letter that is not Han counts as Latin here, whatever its actual script.
Script scriptOf(char32_t c) {
    if (SpeechMarkup::isHan(c))
        return Script::Han;
    return QChar::isLetter(c) ? Script::Latin : Script::Neutral;
}

} // namespace

QList<SpeechPart> SpeechMarkup::parse(const QString& text) {
    // The number may be quoted either way or bare, as hand-written SAPI
    // markup in old word lists has all three.
    static const QRegularExpression silenceTag(
        QStringLiteral(
            R"(\A<\s*silence\s+msec\s*=\s*(?:"\s*(\d+)\s*"|'\s*(\d+)\s*'|(\d+))\s*/?\s*>)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression silenceEnd(QStringLiteral(R"(\A<\s*/\s*silence\s*>)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression spellTag(QStringLiteral(R"(\A<\s*spell\s*>)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression spellEnd(QStringLiteral(R"(<\s*/\s*spell\s*>)"),
                                             QRegularExpression::CaseInsensitiveOption);

    QList<SpeechPart> parts;
    qsizetype plainFrom = 0;
    qsizetype i = 0;
    while ((i = text.indexOf(u'<', i)) >= 0) {
        const QStringView rest = QStringView(text).mid(i);
        // Each pattern starts with \A, so it matches only at this '<' and not later in the text.
        if (const auto m = silenceTag.match(rest); m.hasMatch()) {
            addText(parts, text.mid(plainFrom, i - plainFrom));
            // Only one of the three alternatives captures anything, so the other two add empty
            // strings.
            QString digits = m.captured(1) + m.captured(2) + m.captured(3);
            // Anything past eight digits is over the cap anyway.
            const int ms =
                digits.size() > 8 ? MaxSilenceMs : std::min(digits.toInt(), MaxSilenceMs);
            // A value of 250 gives a 250 ms part, 0 gives no part at all, and 90000 is cut to
            // 60000.
            if (ms > 0)
                parts.append(SpeechPart::silence(ms));
            i += m.capturedLength();
            plainFrom = i;
        } else if (const auto e = silenceEnd.match(rest); e.hasMatch()) {
            addText(parts, text.mid(plainFrom, i - plainFrom));
            i += e.capturedLength();
            plainFrom = i;
        } else if (const auto s = spellTag.match(rest); s.hasMatch()) {
            const qsizetype inner = i + s.capturedLength();
            // The closing tag is searched for anywhere after the opening one, so the first closing
            // spell tag ends the body.
            const auto end = spellEnd.match(text, inner);
            if (!end.hasMatch()) {
                // Only the '<' is stepped over; the rest of the tag is read as ordinary text.
                ++i; // an unclosed tag is read as text
                continue;
            }
            addText(parts, text.mid(plainFrom, i - plainFrom));
            const QString letters = text.mid(inner, end.capturedStart() - inner);
            // A blank or empty spell body yields no part.
            if (!letters.trimmed().isEmpty())
                parts.append(SpeechPart::spelled(letters));
            // Scanning resumes after the closing tag, so markup inside a spell body is spelled,
            // not parsed.
            i = end.capturedEnd();
            plainFrom = i;
        } else {
            ++i;
        }
    }
    // Flushes what follows the last tag: text with no tags becomes one Text part, and empty text
    // becomes none.
    addText(parts, text.mid(plainFrom));
    return parts;
}

bool SpeechMarkup::isHan(char32_t c) {
    if ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF))
        return true; // CJK and full-width punctuation belong with the Chinese
    const QChar::Script s = QChar::script(c);
    return s == QChar::Script_Han || s == QChar::Script_Bopomofo;
}

QList<ScriptRun> SpeechMarkup::splitScripts(const QString& text) {
    QList<ScriptRun> runs;
    QString lead; // neutral characters before the first letter
    // toUcs4 joins surrogate pairs, so characters outside the basic plane are classed whole.
    for (const char32_t c : QStringView(text).toUcs4()) {
        const QString ch = QString::fromUcs4(&c, 1);
        const Script script = scriptOf(c);
        if (script == Script::Neutral) {
            // Neutral characters wait in lead until a letter decides the script of the first run.
            if (runs.isEmpty())
                lead += ch;
            else
                runs.last().text += ch;
            continue;
        }
        const bool han = script == Script::Han;
        if (runs.isEmpty()) {
            // Example: "12 猫 cat" gives the Han run "12 猫 " and the non-Han run "cat".
            runs.append({han, lead + ch});
            lead.clear();
        } else if (runs.last().han == han) {
            runs.last().text += ch;
        } else {
            runs.append({han, ch});
        }
    }
    // Text with no letters at all, such as "123", becomes a single non-Han run.
    if (runs.isEmpty() && !lead.isEmpty())
        runs.append({false, lead});
    return runs;
}

} // namespace kvt
