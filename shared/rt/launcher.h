#pragma once
// Starting other programs: a file with its associated program, or a program
// with an argument list (never a command line, never a shell).
#include <QString>
#include <QStringList>

namespace rt {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Can only tell that an opener started, not that the file was shown.
    virtual bool openWithAssociatedProgram(const QString& pathOrUrl) = 0;
    virtual bool runProgram(const QString& program, const QStringList& arguments) = 0;
};

Launcher& launcher();
void setLauncher(Launcher* launcher); // nullptr restores the desktop's

class RecordingLauncher : public Launcher {
public:
    QStringList opened;
    QList<QStringList> ran; // program, then its arguments
    bool succeed = true;
    bool openWithAssociatedProgram(const QString& pathOrUrl) override;
    bool runProgram(const QString& program, const QStringList& arguments) override;
};

} // namespace rt
