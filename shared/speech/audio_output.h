#pragma once
// The sound devices speech plays on, behind a small interface so that the
// worker's timing (waits, pause, purge) can be tried without a sound server.
#include "wav.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

namespace kvt {

struct AudioOutputInfo {
    QByteArray id;
    QString name;
    bool isDefault = false;
    friend bool operator==(const AudioOutputInfo&, const AudioOutputInfo&) = default;
};

// One open output, used only on the thread that opened it. Push model: the
// writer asks how much room there is and writes at most that.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    virtual WavFormat format() const = 0;
    virtual qsizetype bytesFree() const = 0;
    virtual qint64 write(const char* data, qsizetype size) = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual void setVolume(float volume) = 0; // 0..1, heard at once
    virtual bool failed() const = 0;          // the device is gone or broken
};

class AudioOutputs {
public:
    virtual ~AudioOutputs() = default;
    // Any thread. Empty when there is no sound device (no sound server).
    virtual QList<AudioOutputInfo> list() const = 0;
    // On the thread that will write. bufferMs is how much audio may wait in
    // the device: little, so volume and purge act at once. Null on failure.
    virtual std::unique_ptr<AudioStream> open(const AudioOutputInfo& output,
                                              const WavFormat& wanted, int bufferMs) = 0;
    // Any thread. The clock the devices play by, in nanoseconds from a fixed
    // point: the monotonic clock, unless the devices play faster (tests).
    virtual qint64 clockNs() const;
};

// Qt Multimedia: QMediaDevices for the list, QAudioSink to play.
std::shared_ptr<AudioOutputs> qtAudioOutputs();
// No device at all, as on a machine without a sound server.
std::shared_ptr<AudioOutputs> noAudioOutputs();

} // namespace kvt
