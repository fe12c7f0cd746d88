/*
 * Tests audio playback in two layers, reusing one generated 50 ms wav. The first layer is the text
 * commands of kvt::Sound, checked against a FakeAudioBackend that records each call it receives.
 * The second is kvt::QtAudioBackend, which keeps a single wav player beside a list of media
 * players. QtTest runs initTestCase first; it writes the wav into a temporary folder and later
 * slots read m_wav. Player deletions and errors arrive through the event loop, so those checks use
 * QTRY_ macros or QPointer rather than plain checks.
 */
#include "sound/qt_audio_backend.h"
#include "test_env.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QPointer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using kvt::AudioCall;

namespace {

// 50 ms of 8 kHz 8-bit mono silence.
bool writeWav(const QString& path) {
    // 8-bit PCM is unsigned, so 0x80 is the midpoint, which is silence. 400 samples at 8000 Hz
    // last 400 / 8000 = 50 ms.
    const QByteArray samples(400, char(0x80));
    QByteArray wav;
    // Appends v as four little-endian bytes, the byte order that every RIFF field uses.
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    // The RIFF size counts everything after its own field. That is the 44-byte header minus 8,
    // plus the data: 36 + 400 = 436.
    u32(36 + samples.size());
    wav.append("WAVEfmt ");
    // A plain PCM fmt chunk is 16 bytes long.
    u32(16);
    u16(1);    // PCM
    u16(1);    // mono
    u32(8000); // rate
    // The byte rate is the sample rate times the block size: 8000 × 1 = 8000.
    u32(8000); // bytes per second
    u16(1);    // block
    u16(8);    // bits
    wav.append("data");
    u32(samples.size());
    wav.append(samples);
    QFile f(path);
    // True only if the file opened and the whole buffer was written. A short write counts as
    // failure.
    return f.open(QIODevice::WriteOnly) && f.write(wav) == wav.size();
}

} // namespace

class TestSound : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void mediaCommand_data();
    void mediaCommand();
    void silentWithoutDevice();
    void oddPathsReachThePlayer();
    void oneWavChannel();
    void closeAllLeavesWav();
    void finishedPlayersGo();

private:
    // Owns the folder of generated files; it is removed when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_wav;
};

void TestSound::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Later slots read this path, so it must be set before any of them runs.
    m_wav = m_dir.filePath(u"cat.wav"_qs);
    QVERIFY(writeWav(m_wav));
}

void TestSound::mediaCommand_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("understood");
    QTest::addColumn<QList<AudioCall>>("calls");

    // Builds the expected list of exactly one PlayMedia call for the given path.
    auto media = [](const QString& path) { return QList<AudioCall>{{AudioCall::PlayMedia, path}}; };
    const QList<AudioCall> closeAll{{AudioCall::CloseAllMedia, QString()}};
    // Rows that are not understood expect this empty list, meaning the backend was never called.
    const QList<AudioCall> none;

    QTest::newRow("play") << u"play /m/cat.wav"_qs << true << media(u"/m/cat.wav"_qs);
    QTest::newRow("upper case") << u"PLAY /m/cat.mp3"_qs << true << media(u"/m/cat.mp3"_qs);
    QTest::newRow("blank in path")
        << u"play /m/ice cream.wav"_qs << true << media(u"/m/ice cream.wav"_qs);
    QTest::newRow("quotes in path")
        << u"Play /m/it's \"x\".wav"_qs << true << media(u"/m/it's \"x\".wav"_qs);
    QTest::newRow("relative path") << u"play m/c/cat.wav"_qs << true << media(u"m/c/cat.wav"_qs);
    // A second command inside the path is part of the name, never run.
    QTest::newRow("no second command")
        << u"play /m/x.wav\nclose all"_qs << true << media(u"/m/x.wav\nclose all"_qs);
    QTest::newRow("several blanks") << u"  play   /m/a.wav"_qs << true << media(u"/m/a.wav"_qs);
    QTest::newRow("close all") << u"close all"_qs << true << closeAll;
    QTest::newRow("CLOSE all") << u"CLOSE all"_qs << true << closeAll;
    QTest::newRow("spaced close") << u" Close   ALL "_qs << true << closeAll;
    // "close" needs exactly the word "all" after it; both fewer and more words are rejected.
    QTest::newRow("close alone") << u"close"_qs << false << none;
    QTest::newRow("close more") << u"close all now"_qs << false << none;
    QTest::newRow("play nothing") << u"play   "_qs << false << none;
    QTest::newRow("verb glued") << u"playx /m/a.wav"_qs << false << none;
    QTest::newRow("other verb") << u"stop /m/a.wav"_qs << false << none;
    QTest::newRow("empty") << u""_qs << false << none;
}

void TestSound::mediaCommand() {
    QFETCH(QString, command);
    QFETCH(bool, understood);
    QFETCH(QList<AudioCall>, calls);

    // Keeps a raw pointer to the fake before ownership moves into Sound, so the recorded calls can
    // be read afterwards.
    auto backend = std::make_unique<kvt::FakeAudioBackend>();
    auto* fake = backend.get();
    kvt::Sound sound(std::move(backend));
    QCOMPARE(sound.mediaCommand(command), understood);
    QCOMPARE(fake->calls, calls);
}

// The default: with no output device no player is ever made, so a machine
// without a sound server neither stalls nor fails.
void TestSound::silentWithoutDevice() {
    kvt::QtAudioBackend backend;
    // A device count of zero stands for a machine with no output device.
    backend.setDeviceCountSource([] { return 0; });
    QElapsedTimer timer;
    timer.start();
    backend.playWav(m_wav);
    backend.playWav(m_dir.filePath(u"missing.wav"_qs));
    backend.playMedia(m_wav);
    backend.beep(2);
    backend.closeAllMedia();
    QVERIFY(backend.wavPlayer() == nullptr);
    QVERIFY(backend.mediaPlayers().isEmpty());
    // A five-second bound catches a stall waiting on a sound server, without being sensitive to
    // timing.
    QVERIFY(timer.elapsed() < 5000);
}

void TestSound::oddPathsReachThePlayer() {
    const QStringList names{u"ice cream.wav"_qs, u"it's \"here\".wav"_qs, u"a#b?c%20.wav"_qs,
                            u"猫 cat.wav"_qs, u"back\\slash.wav"_qs};
    kvt::QtAudioBackend backend;
    // Lets players be made even if the machine has no output device, so the test runs anywhere.
    backend.setRequireDevice(false);
    for (const QString& name : names) {
        const QString path = m_dir.filePath(name);
        QVERIFY(writeWav(path));
        backend.playMedia(path);
        // Player errors arrive through the event loop, so the player is still here.
        QCOMPARE(backend.mediaPlayers().size(), 1);
        // The source must equal the local-file URL. Characters such as #, ? and % therefore stay
        // part of the path instead of becoming URL query or fragment parts.
        QCOMPARE(backend.mediaPlayers().first()->source(), QUrl::fromLocalFile(path));
        QCOMPARE(backend.mediaPlayers().first()->source().toLocalFile(), path);
        backend.playWav(path);
        QVERIFY(backend.wavPlayer());
        QCOMPARE(backend.wavPlayer()->source().toLocalFile(), path);
        // Clears the media list before the next name, so the size check of 1 holds on every round.
        backend.closeAllMedia();
    }
}

void TestSound::oneWavChannel() {
    const QString second = m_dir.filePath(u"dog.wav"_qs);
    QVERIFY(writeWav(second));
    kvt::QtAudioBackend backend;
    backend.setRequireDevice(false);

    backend.playWav(m_wav);
    // A QPointer becomes null when its player is deleted, which lets the test watch for deletion
    // without touching freed memory.
    QPointer<QMediaPlayer> first = backend.wavPlayer();
    backend.playWav(second);
    QVERIFY(backend.wavPlayer());
    QCOMPARE(backend.wavPlayer()->source().toLocalFile(), second);
    // Deletion may be deferred, so the check spins the event loop until the old player is gone.
    QTRY_VERIFY(first.isNull());

    // A missing file stops the running wav too.
    QPointer<QMediaPlayer> running = backend.wavPlayer();
    backend.playWav(m_dir.filePath(u"missing.wav"_qs));
    QVERIFY(backend.wavPlayer() == nullptr);
    // The player that was running is deleted as well, not merely replaced.
    QTRY_VERIFY(running.isNull());
}

void TestSound::closeAllLeavesWav() {
    kvt::QtAudioBackend backend;
    backend.setRequireDevice(false);
    backend.playMedia(m_wav);
    backend.playMedia(m_wav);
    backend.playWav(m_wav);
    QPointer<QMediaPlayer> wav = backend.wavPlayer();
    QList<QPointer<QMediaPlayer>> media;
    for (QMediaPlayer* p : backend.mediaPlayers())
        media.append(p);

    backend.closeAllMedia();
    QVERIFY(backend.mediaPlayers().isEmpty());
    // closeAllMedia must not touch the wav channel: the same wav player object is still there.
    QCOMPARE(backend.wavPlayer(), wav.data());
    for (const auto& p : media)
        QTRY_VERIFY(p.isNull());
}

// Whether a player ends or fails for want of a device, it is let go.
void TestSound::finishedPlayersGo() {
    kvt::QtAudioBackend backend;
    backend.setRequireDevice(false);
    backend.playMedia(m_wav);
    QFile junk(m_dir.filePath(u"not a sound.mp3"_qs));
    // A file with an audio name but no audio in it, so its player ends in an error.
    QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("no sound here") > 0);
    junk.close();
    backend.playMedia(junk.fileName());
    backend.playWav(m_wav);
    // Both the end of playback and a decode failure arrive asynchronously, so a long timeout is
    // allowed.
    QTRY_VERIFY_WITH_TIMEOUT(backend.mediaPlayers().isEmpty(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(backend.wavPlayer() == nullptr, 20000);
}

int main(int argc, char** argv) {
    kvt::test::isolateEnvironment();
    QApplication app(argc, argv);
    TestSound test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sound.moc"
