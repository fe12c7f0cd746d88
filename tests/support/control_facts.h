#pragma once
// What a window's controls are as its constructor leaves them, one line per
// control ("-" for one without a name): kind, caption and first state. Tests hold the lines a
// window must show, so a control made another way must come out the same.
#include <QStringList>

class QWidget;

namespace kvt::test {

QStringList controlFacts(const QWidget* window);

// Compares a window's lines with those kept in file, line by line so that a
// failure names the control; with KVT_WRITE_CONTROLS=1 rewrites the file
// instead. Fails the running test on a difference.
void checkFacts(const QWidget* window, const QString& file);

} // namespace kvt::test
