#pragma once
// What the settings window decides: the form loaded from kvt1.ini, the keys
// a save writes, and the default file a restore puts back.
#include <rt/profile.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class QIODevice;

namespace kvt3::settings {

// The form's values by column name, as text.
using FormRow = QHash<QString, QString>;

// The columns in the form's tab order (Enter follows it too).
QStringList tabOrder();

// Numbers each closed by sep ("1t2t4t"): part k goes to parts[k - 1], 0 when
// empty or not a number. Parts beyond the list, and a last number without its
// separator, are ignored; parts not reached keep their value.
void splitNumbers(const QString& text, QChar sep, QList<int>& parts);

struct Loaded {
    FormRow row;
    int g_tsfs = 1;
    QString xxcs1;
    int g_plfs = 1;
    QString zdwj;
};

// The form as the settings file fills it. lrc holds the four lyric parts of
// the last load (zeros at the first) and takes this load's.
Loaded loadForm(const rt::Profile& profile, QList<int>& lrc);

// A form never loaded from a file must pass these checks before a save, so
// its zeros never become review offsets.
QStringList checkedBeforeSave();

struct SavePlan {
    std::array<int, 8> fxd{}; // review offsets [1]..[7]
    int g_plfs = 0;
    int g_tsfs = 0;
    QString zdwj;
    bool dsnChanged = false;
    QList<rt::ProfileEntry> writes; // in the order of the file's update
};

// index: the speech choices index1..index4 in [1]..[4].
SavePlan planSave(const FormRow& row, const std::array<int, 5>& index, const QString& oldudsn);

// The default settings file, byte for byte.
QByteArray defaultSettings();

enum class Restore { Done, CannotOpen, WriteFailed };
// Writes the default file to out; WriteFailed when a byte did not go.
Restore writeDefaults(QIODevice& out);
// Replaces the file at path whole, or leaves it as it was.
Restore restoreDefaults(const QString& path);

} // namespace kvt3::settings
