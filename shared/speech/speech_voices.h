#pragma once
// The fixed voice list and how a text is cut into the steps espeak-ng speaks.
// The settings keep 1-based positions into this list: only ever append to it.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kvt {

struct SpeechVoice {
    QString name;
    QByteArray text;    // espeak-ng voice for the text as a whole
    QByteArray letters; // voice for spelled letters and (split voices) Latin runs
    QByteArray han;     // voice for Han runs and spelled Han characters
    bool splitScripts = false;
};

struct SpeechStep {
    enum class Kind { Say, Spell, Silence };
    Kind kind = Kind::Say;
    QByteArray voice;
    QString text;
    int ms = 0;
    friend bool operator==(const SpeechStep&, const SpeechStep&) = default;
};

const QList<SpeechVoice>& speechVoices();
QStringList speechVoiceNames();

// voice is 1-based; a position outside the list reads as voice 1.
QList<SpeechStep> planSpeech(const QString& text, int voice);

} // namespace kvt
