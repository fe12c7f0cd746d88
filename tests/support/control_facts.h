#pragma once
// What a window's controls are as its constructor leaves them, one line per
// control ("-" for one without a name): kind, caption and first state. Tests hold the lines a
// window must show, so a control made another way must come out the same.
#include <QStringList>

class QWidget;

namespace kvt::test {

QStringList controlFacts(const QWidget* window);

// The lines kept in a file (one per line; empty lines ignored).
QStringList readFacts(const QString& path);
bool writeFacts(const QString& path, const QStringList& facts);

} // namespace kvt::test
