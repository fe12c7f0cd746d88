/*
 * Plays sounds through QMediaPlayer objects that the backend parents and deletes. There is at most
 * one wav player in m_wav, which each playWav replaces, and any number of media players in
 * m_media, each dropped when it ends, fails or is closed. No player is made unless canPlay allows
 * it. beep rings the X server's bell through xcb.
 */
#include "qt_audio_backend.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include <xcb/xcb.h>

namespace kvt {

QtAudioBackend::QtAudioBackend(QObject* parent) : QObject(parent) {}

QtAudioBackend::~QtAudioBackend() {
    stopWav();
    closeAllMedia();
}

// A source set for tests takes the place of Qt's device list.
int QtAudioBackend::outputDeviceCount() {
    if (m_deviceCount)
        return m_deviceCount();
    return int(QMediaDevices::audioOutputs().size());
}

bool QtAudioBackend::canPlay() {
    return !m_requireDevice || outputDeviceCount() > 0;
}

QMediaPlayer* QtAudioBackend::makePlayer(const QString& path) {
    auto* player = new QMediaPlayer(this);
    player->setAudioOutput(new QAudioOutput(player));
    // A URL built from the path: blanks, quotes and '#' stay part of the name.
    player->setSource(QUrl::fromLocalFile(path));
    return player;
}

void QtAudioBackend::stopWav() {
    if (!m_wav)
        return;
    // m_wav is cleared and the player disconnected before stopping, so its signals cannot reach
    // finish again; deleteLater because this may run inside one of its own signals.
    QMediaPlayer* old = std::exchange(m_wav, nullptr);
    old->disconnect(this);
    old->stop();
    old->deleteLater();
}

void QtAudioBackend::playWav(const QString& path) {
    stopWav();
    // A missing file gets one beep instead, rung even when no device is present.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        beep(1);
        return;
    }
    if (!canPlay())
        return;
    m_wav = makePlayer(path);
    QMediaPlayer* player = m_wav;
    // A late signal from a player already replaced by a newer playWav does nothing, since m_wav no
    // longer matches it.
    auto finish = [this, player] {
        if (m_wav == player)
            stopWav();
    };
    connect(player, &QMediaPlayer::errorOccurred, this, finish);
    connect(player, &QMediaPlayer::mediaStatusChanged, this,
            [finish](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                    finish();
            });
    player->play();
}

void QtAudioBackend::dropMedia(QMediaPlayer* player) {
    // A player already dropped, for example by an error after InvalidMedia, is left alone.
    if (!m_media.remove(player))
        return;
    player->disconnect(this);
    player->stop();
    player->deleteLater();
}

void QtAudioBackend::playMedia(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile() || !canPlay())
        return;
    QMediaPlayer* player = makePlayer(path);
    m_media.insert(player);
    connect(player, &QMediaPlayer::errorOccurred, this, [this, player] { dropMedia(player); });
    connect(player, &QMediaPlayer::mediaStatusChanged, this,
            [this, player](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                    dropMedia(player);
            });
    player->play();
}

void QtAudioBackend::closeAllMedia() {
    // Copied first, because dropMedia removes each player from m_media.
    const auto players = m_media.values();
    for (QMediaPlayer* player : players)
        dropMedia(player);
}

void QtAudioBackend::beep(int count) {
    // The X server's bell, as the widget application's beep rings it, without
    // needing widgets; elsewhere (offscreen, no display) stay silent.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    for (int i = 0; i < count; ++i)
        xcb_bell(c, 0);
    xcb_flush(c);
}

} // namespace kvt
