#pragma once
// Where the program runs: its folder (the current folder at start) and the
// screen. Relative paths resolve against the program folder, never against
// whatever folder a dialog left current.
#include <QSize>
#include <QString>

namespace rt {

QString programFolder();
void setProgramFolder(const QString& folder);
// A relative path inside the program folder; absolute paths stay.
QString resolvePath(const QString& path);

// The primary screen's size in pixels (1024 x 768 before a screen exists).
QSize screenSize();
void setScreenSize(const QSize& size); // tests

} // namespace rt
