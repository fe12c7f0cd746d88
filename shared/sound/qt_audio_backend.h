#pragma once
// Sound on Qt Multimedia. Part of the audio module: the programs reach it
// through kvt::sound(), tests link it directly.
#include "sound.h"

#include <QObject>
#include <QSet>
#include <functional>

class QMediaPlayer;

namespace kvt {

// Qt Multimedia output. Lives on the GUI thread.
class QtAudioBackend : public QObject, public AudioBackend {
    Q_OBJECT
public:
    explicit QtAudioBackend(QObject* parent = nullptr);
    ~QtAudioBackend() override;

    int outputDeviceCount() override;
    void playWav(const QString& path) override;
    void playMedia(const QString& path) override;
    void closeAllMedia() override;
    void beep(int count) override;

    // Without a device no player is made at all, since GStreamer may stall
    // on a missing sound server. Tests switch this off to drive the players.
    void setRequireDevice(bool require) { m_requireDevice = require; }
    // Where the device count comes from; tests give a machine without one.
    void setDeviceCountSource(std::function<int()> source) { m_deviceCount = std::move(source); }

    QMediaPlayer* wavPlayer() const { return m_wav; }
    QList<QMediaPlayer*> mediaPlayers() const { return m_media.values(); }

private:
    bool canPlay();
    QMediaPlayer* makePlayer(const QString& path);
    void stopWav();
    void dropMedia(QMediaPlayer* player);

    QMediaPlayer* m_wav = nullptr;
    QSet<QMediaPlayer*> m_media;
    bool m_requireDevice = true;
    std::function<int()> m_deviceCount;
};

} // namespace kvt
