/*
 * Sound owns an AudioBackend and forwards each call to it, adding mediaCommand on top, which reads
 * a small text command.
 */
#include "sound.h"

namespace kvt {

Sound::Sound(std::unique_ptr<AudioBackend> backend) : m_backend(std::move(backend)) {}

Sound::~Sound() = default;

int Sound::outputDeviceCount() {
    return m_backend->outputDeviceCount();
}

void Sound::playWav(const QString& path) {
    m_backend->playWav(path);
}

void Sound::playMedia(const QString& path) {
    m_backend->playMedia(path);
}

void Sound::closeAllMedia() {
    m_backend->closeAllMedia();
}

bool Sound::mediaCommand(const QString& command) {
    // Compared after simplified(), so "  CLOSE   all " matches as well.
    if (command.simplified().compare(u"close all", Qt::CaseInsensitive) == 0) {
        closeAllMedia();
        return true;
    }
    const qsizetype n = command.size();
    qsizetype i = 0;
    while (i < n && command.at(i).isSpace())
        ++i;
    constexpr QStringView verb = u"play";
    if (!QStringView(command).sliced(i).startsWith(verb, Qt::CaseInsensitive))
        return false;
    i += verb.size();
    // "play" must be followed by whitespace: "playx a.wav" and a bare "play" are not commands.
    if (i >= n || !command.at(i).isSpace())
        return false;
    while (i < n && command.at(i).isSpace())
        ++i;
    // The rest is the path as it stands: quotes and blanks belong to the name.
    const QString path = command.sliced(i);
    if (path.isEmpty())
        return false;
    playMedia(path);
    // True only means a play command was recognised; playMedia may still ignore a path that is not
    // a file.
    return true;
}

void Sound::beep(int count) {
    m_backend->beep(count);
}

} // namespace kvt
