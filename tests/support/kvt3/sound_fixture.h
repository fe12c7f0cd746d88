#pragma once
// A session with cat's recordings in its folder, a recording sound player
// and a recording voice: what a drill plays, and its clean-up on closing.
#include "fake_speech.h"
#include "kvt3_session.h"

#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>
#include <rt/environment.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace kvt3::test {

struct SoundFixture : Session {
    FakeSpeech speech;
    kvt::test::FakeSound sound;
    kvt::FakeAudioBackend* audio = sound.backend;

    explicit SoundFixture(Connect connect = Connect::Yes)
        : Session(kvt::test::BankKind::Empty, connect) {
        kvt3::Globals& G = kvt3::g();
        G.index1 = 1;
        G.index2 = 1;
        G.lui_numdevs = 1;
        QDir(folder.path()).mkpath("wav");
        QDir(folder.path()).mkpath("mp3");
        kvt::test::writeFile(folder.file("wav/cat.wav"), "RIFF");
        kvt::test::writeFile(folder.file("mp3/cat.mp3"), "ID3");
    }

    // The files played, then the words spoken: "wav cat.wav", "media
    // cat.mp3", "voice cat".
    QStringList heard() const {
        QStringList out;
        for (const kvt::AudioCall& c : audio->calls) {
            if (c.kind == kvt::AudioCall::PlayWav)
                out << "wav " + QFileInfo(c.path).fileName();
            else if (c.kind == kvt::AudioCall::PlayMedia)
                out << "media " + QFileInfo(c.path).fileName();
        }
        for (const QString& t : speech.engine->spokenTexts())
            if (!t.trimmed().isEmpty())
                out << "voice " + t;
        return out;
    }
    void clear() {
        audio->calls.clear();
        speech.engine->clearCalls();
    }
    bool mediaClosed() const {
        return audio->calls.contains(kvt::AudioCall{kvt::AudioCall::CloseAllMedia, QString()});
    }
};

// The play modes with cat's wav and mp3 in the folder: 1 the wav, 2 the
// mp3, 3 the wav through a media player, anything else the voice.
inline void playModeRows() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("heard");
    QTest::newRow("1 wav") << 1 << QStringList{"wav cat.wav"};
    QTest::newRow("2 mp3") << 2 << QStringList{"media cat.mp3"};
    QTest::newRow("3 wav as media") << 3 << QStringList{"media cat.wav"};
    QTest::newRow("4 voice") << 4 << QStringList{"voice cat"};
}

} // namespace kvt3::test
