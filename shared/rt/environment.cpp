/*
 * Holds the program folder and screen size the rest of the program reads, each set through a
 * setter. An empty folder falls back to the current folder on each call; an invalid size falls
 * back to the primary screen, then to 1024 x 768.
 */
#include "environment.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

namespace rt {

namespace {
QString g_folder;
QSize g_screen;
} // namespace

QString programFolder() {
    return g_folder.isEmpty() ? QDir::currentPath() : g_folder;
}
void setProgramFolder(const QString& folder) {
    g_folder = folder;
}

QString resolvePath(const QString& path) {
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return QDir(programFolder()).filePath(path);
}

QSize screenSize() {
    if (g_screen.isValid())
        return g_screen;
    if (const QScreen* s = QGuiApplication::primaryScreen())
        return s->size();
    return {1024, 768};
}

void setScreenSize(const QSize& size) {
    g_screen = size;
}

} // namespace rt
