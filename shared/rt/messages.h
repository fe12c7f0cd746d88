#pragma once
// Every message box and file dialog goes through this seam, so tests script
// the answers and read the texts.
#include "talk.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

class QAbstractFileIconProvider;

namespace rt {

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual Answer ask(const MessageRequest& request) = 0;
    // Whether the last box was left by Esc; its close box also answers
    // Closed, and a few callers tell the two apart.
    bool lastEscaped() const { return m_escaped; }

protected:
    bool m_escaped = false;
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual FileChoice openFile(const FileRequest& request) = 0;
    virtual FileChoice saveFile(const FileRequest& request) = 0;
    virtual FileChoice chooseFolder(const QString& title, const QString& initialFolder) = 0;
};

MessageService& messages();
FileDialogService& fileDialogs();
// The icons and type names the file dialogs show, told from names alone.
// Telling a type from a file's first bytes opens and closes the file, and
// closing any handle on a file drops every lock this process holds on it:
// the database's locks among them, when a dialog lists the program folder.
QAbstractFileIconProvider* fileDialogIcons();
// Installs a service (the program's Qt one, or a test's scripted one); the
// caller keeps ownership. nullptr restores the Qt service.
void setMessageService(MessageService* service);
void setFileDialogService(FileDialogService* service);

// Whether the last box shown was left by Esc (not its close box).
bool lastBoxEscaped();

// The message boxes and file dialogs as an operation's talk.
Talk boxes();

// Shorthands for the common boxes.
Answer messageBox(const QString& title, const QString& text, Icon icon = Icon::None,
                  Buttons buttons = Buttons::Ok, int defaultButton = 1);

class QtMessageService : public MessageService {
public:
    Answer ask(const MessageRequest& request) override;
};

class QtFileDialogService : public FileDialogService {
public:
    FileChoice openFile(const FileRequest& request) override;
    FileChoice saveFile(const FileRequest& request) override;
    FileChoice chooseFolder(const QString& title, const QString& initialFolder) override;
};

// Records every box and answers from a queue. With the queue empty an
// OK-only box is answered OK; a box with a choice is reported to
// unscripted (with its title) and answered Closed.
class ScriptedMessages : public MessageService {
public:
    QList<MessageRequest> shown;
    QList<Answer> answers;
    // For each Closed answer in turn: Esc (true) or the close box (false);
    // Esc when it runs out.
    QList<bool> escapes;
    std::function<void(const QString& title)> unscripted;
    // Runs while a box is "shown", e.g. to check what the window looks like then.
    std::function<void(const MessageRequest&)> onShow;

    Answer ask(const MessageRequest& request) override;
    QStringList titles() const;
    QStringList texts() const;
    void clear() { shown.clear(); }
};

class ScriptedFileDialogs : public FileDialogService {
public:
    QList<FileRequest> requests;
    QList<FileChoice> answers; // Cancelled when empty

    FileChoice openFile(const FileRequest& request) override;
    FileChoice saveFile(const FileRequest& request) override;
    FileChoice chooseFolder(const QString& title, const QString& initialFolder) override;

private:
    FileChoice next(const FileRequest& request);
};

} // namespace rt
