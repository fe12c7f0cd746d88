#pragma once
// File operations with their outcome as a value. Relative paths resolve
// against the program folder; nothing here replaces a file unless asked.
#include <QString>
#include <QStringList>

class QIODevice;
class QSaveFile;

namespace rt::files {

struct Result {
    bool ok = false;
    QString error; // why not, when !ok
    explicit operator bool() const { return ok; }
};

enum class Replace { No, Yes };

bool exists(const QString& path);
// Replace::Yes copies to a temporary name beside the target and renames it
// over, so the target is never left half written.
Result copy(const QString& from, const QString& to, Replace replace);
// The replacing copy from an open device: a read that fails leaves the
// target as it was.
Result copy(QIODevice& from, const QString& to);
// A rename within one file system; across two, a copy into a temporary name
// beside the target, checked, then put in place; the source goes only after.
Result move(const QString& from, const QString& to); // never replaces
Result remove(const QString& path);                  // a file, for good
Result makeFolder(const QString& path);              // one level; an existing folder is fine

// The one way a file is replaced whole. commit() ends a QSaveFile: its last
// flush is checked (QSaveFile::commit does not look at it, and a full disk
// would put a cut-off file in the old one's place), a failed write cancels
// it, and the old file stays whole unless every byte went out. writeWhole()
// puts bytes in place of the file at path that way.
Result commit(QSaveFile& out, bool written = true);
Result writeWhole(const QString& path, const QByteArray& bytes);

// The cross-file-system half of move(), on its own for tests.
Result moveByCopy(const QString& from, const QString& to);

struct ListOptions {
    bool hidden = false;
    bool folders = false; // list sub-folders as well as files
};
// Names in a stable order (case-insensitive, then as they are).
QStringList list(const QString& folder, ListOptions options = {});

// The entry of folder called name: the exact name first, then one that
// differs only in letter case, as names were found on the old desktop.
// Folders when wantFolder, else files; "" when there is none.
QString findCaseInsensitive(const QString& folder, const QString& name, bool wantFolder = false);

} // namespace rt::files
