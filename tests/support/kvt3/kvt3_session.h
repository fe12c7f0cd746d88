#pragma once
// A kvt3 session for one test: the globals of a fresh start, every window
// registered, a program folder with its bank connected (or not), scripted
// boxes, and every window closed and the bank let go after. A room's fixture
// adds its own rows and stubs.
#include "program_folder.h"
#include "scripted.h"

#include <db/database.h>

#include <QHash>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace kvt3::test {

struct Session {
    kvt::test::ProgramFolder folder;
    kvt::test::ScriptedUi ui;
    bool ready = false; // the bank is connected (when asked for)

    enum class Connect { Yes, No };
    explicit Session(kvt::test::BankKind bank = kvt::test::BankKind::Empty,
                     Connect connect = Connect::Yes);
    explicit Session(Connect connect) : Session(kvt::test::BankKind::Empty, connect) {}
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Words are played from their files only: play mode 1, one device, no voice.
    void playFilesOnly();
    // A GBK dictionary file in the program folder, named in the globals.
    QString dictionary(const QString& text, const QString& name = QStringLiteral("zd.txt"));
    // The bank's login row, on the connection open now.
    void setLogin(const QVariant& user, const QVariant& pw);
};

// Stand-ins for windows a window opens by name: each records its opening,
// and a modal one returns what the test scripts for it (no value unless set).
struct StubWindows {
    QStringList opened;
    QList<QVariant> params;
    QHash<QString, std::optional<QVariant>> results;
    bool recordModal = false; // a modal opening is recorded too

    void add(const QString& name);
};

// A single value read from the bank ("" when the query fails or is empty).
QVariant value(const QString& sql);

} // namespace kvt3::test
