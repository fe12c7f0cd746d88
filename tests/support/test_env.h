#pragma once
// Test set-up shared by every test executable.
#include <QString>

namespace kvt::test {

// Points HOME, ODBCINI and XDG_RUNTIME_DIR at a private temporary folder, so
// no test reads or writes the real user's files. Call before QApplication.
void isolateEnvironment();

// A path inside the source tree (resources, fixtures).
QString sourcePath(const QString& relative);
// A path inside the build tree (generated resources).
QString buildPath(const QString& relative);

} // namespace kvt::test
