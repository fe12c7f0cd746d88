#pragma once
// Settings files with the profile-string rules the stored files rely on:
// sections and keys match without regard to case, values are trimmed and lose
// one pair of enclosing quotes, a missing key gives the caller's default, and a
// write changes the bytes of one line (or adds one) in the file's encoding
// and keeps every other byte as it was.
#include <QList>
#include <QString>

namespace rt {

struct ProfileEntry {
    QString section, key, value;
};

class Profile {
public:
    explicit Profile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;
    // The default also for a value that is not a whole number.
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    // Adds a missing section or file; false when the file cannot be written.
    bool write(const QString& section, const QString& key, const QString& value) const;
    // Several keys in one update of the file, in order: all of them or, when
    // the file cannot be written, none.
    bool write(const QList<ProfileEntry>& entries) const;

private:
    QString m_path;
};

// Writes one key of the settings file at profilePath; a failed write leaves
// no box (the user can do nothing about it there) but one record in
// logFolder's system_error.log, the current folder when logFolder is empty.
bool writeSettingOrLog(const QString& profilePath, const QString& logFolder, const QString& section,
                       const QString& key, const QString& value, const QString& window);
// The same for several keys in one update of the file.
bool writeSettingsOrLog(const QString& profilePath, const QString& logFolder,
                        const QList<ProfileEntry>& entries, const QString& window);

} // namespace rt
