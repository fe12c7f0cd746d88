#pragma once
// Sound effects and recorded words: one wav channel, any number of media
// players. The Qt Multimedia backend lives in the audio module
// (qt_audio_backend.h). Nothing here reports an error: a machine without a sound server
// keeps working in silence.
#include <QList>
#include <QString>
#include <memory>

namespace kvt {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual int outputDeviceCount() = 0;
    // A new wav stops the one still playing; a missing file gives the
    // default system sound.
    virtual void playWav(const QString& path) = 0;
    // Each call its own player; a file that cannot play stays silent.
    virtual void playMedia(const QString& path) = 0;
    virtual void closeAllMedia() = 0;
    virtual void beep(int count) = 0;
};

// Nothing to play on: the sound stack could not be loaded.
class NoAudioBackend : public AudioBackend {
public:
    int outputDeviceCount() override { return 0; }
    void playWav(const QString&) override {}
    void playMedia(const QString&) override {}
    void closeAllMedia() override {}
    void beep(int) override {}
};

// Records every call, for the tests of the modules that make sounds.
struct AudioCall {
    enum Kind { PlayWav, PlayMedia, CloseAllMedia, Beep };
    Kind kind;
    QString path;
    int count = 0;

    friend bool operator==(const AudioCall&, const AudioCall&) = default;
};

class FakeAudioBackend : public AudioBackend {
public:
    explicit FakeAudioBackend(int devices = 1) : devices(devices) {}

    int outputDeviceCount() override { return devices; }
    void playWav(const QString& path) override { calls.append({AudioCall::PlayWav, path}); }
    void playMedia(const QString& path) override { calls.append({AudioCall::PlayMedia, path}); }
    void closeAllMedia() override { calls.append({AudioCall::CloseAllMedia, QString()}); }
    void beep(int count) override { calls.append({AudioCall::Beep, QString(), count}); }

    int devices;
    QList<AudioCall> calls;
};

class Sound {
public:
    explicit Sound(std::unique_ptr<AudioBackend> backend);
    ~Sound();

    // Asked afresh each time: devices come and go.
    int outputDeviceCount();
    void playWav(const QString& path);
    void playMedia(const QString& path);
    // Stops every media player; the wav channel and speech go on.
    void closeAllMedia();
    // The commands the older windows send: "play <path>" and "close all",
    // in any case. False for anything else.
    bool mediaCommand(const QString& command);
    void beep(int count = 1);

    AudioBackend& backend() { return *m_backend; }

private:
    std::unique_ptr<AudioBackend> m_backend;
};

} // namespace kvt
