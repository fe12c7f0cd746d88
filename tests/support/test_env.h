#pragma once
// Test set-up shared by every test executable.
#include <QString>

namespace kvt::test {

// Points HOME, ODBCINI and XDG_RUNTIME_DIR at a private temporary folder, so
// no test reads or writes the real user's files. Call before QApplication.
void isolateEnvironment();

// While it lives, no file of this process grows past `bytes`, as on a full
// disk: a write past it fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long m_old;
};

// A path inside the source tree (resources, fixtures).
QString sourcePath(const QString& relative);
// A path inside the build tree (generated resources).
QString buildPath(const QString& relative);

} // namespace kvt::test
