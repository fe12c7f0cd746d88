/*
 * Puts message boxes and file dialogs behind two replaceable services, each with a Qt
 * implementation and a scripted one for tests. messages() and fileDialogs() give the override when
 * set, else a static Qt service; boxes() wraps both into a Talk. The Qt services build each box or
 * dialog on the heap under the active modal or active window and watch it with a QPointer, so a
 * parent that closes during exec() is noticed. The scripted services log every request and answer
 * from queues.
 */
#include "messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>

namespace rt {

namespace {
MessageService* g_messages = nullptr;
FileDialogService* g_dialogs = nullptr;

// A modal already up comes before the active window; both may be null, giving a box with no
// parent.
QWidget* dialogParent() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    return w;
}

// Builds Qt's filter string: {"Text", "*.txt;*.Log"} gives "Text (*.txt *.TXT *.Log *.log *.LOG)",
// and several filters are joined with ";;".
QString filterText(const QList<FileFilter>& filters) {
    QStringList parts;
    for (const FileFilter& f : filters) {
        // Filters matched without regard to case on the old desktop: offer both.
        QStringList patterns;
        for (const QString& p : f.pattern.split(u';', Qt::SkipEmptyParts)) {
            patterns << p.trimmed();
            if (p.trimmed().toLower() != p.trimmed())
                patterns << p.trimmed().toLower();
            if (p.trimmed().toUpper() != p.trimmed())
                patterns << p.trimmed().toUpper();
        }
        parts << QStringLiteral("%1 (%2)").arg(f.description, patterns.join(u' '));
    }
    return parts.join(QStringLiteral(";;"));
}

// Only observes: both flags are set from events on the box, and the events still go on to it.
struct EscapeWatch : QObject {
    bool escaped = false;  // by the Esc key
    bool closeBox = false; // by the close box
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
            escaped = true;
        else if (e->type() == QEvent::Close)
            closeBox = true;
        return false;
    }
};

// An empty path gives a default-constructed FileChoice; otherwise it is marked Chosen with its
// path and file name.
FileChoice choiceOf(const QString& path) {
    FileChoice c;
    if (path.isEmpty())
        return c;
    c.status = FileChoice::Status::Chosen;
    c.path = path;
    c.name = QFileInfo(path).fileName();
    return c;
}

// Adds the extension only when the file name has no suffix: ("out", "*.csv") gives "out.csv",
// while "out.txt" stays as it is.
QString withExtension(QString path, QString ext) {
    if (path.isEmpty() || ext.isEmpty())
        return path;
    ext.remove(QLatin1String("*"));
    if (!ext.startsWith(u'.'))
        ext.prepend(u'.');
    if (QFileInfo(path).suffix().isEmpty())
        path += ext;
    return path;
}
} // namespace

MessageService& messages() {
    static QtMessageService qt;
    return g_messages ? *g_messages : qt;
}

FileDialogService& fileDialogs() {
    static QtFileDialogService qt;
    return g_dialogs ? *g_dialogs : qt;
}

void setMessageService(MessageService* service) {
    g_messages = service;
}
void setFileDialogService(FileDialogService* service) {
    g_dialogs = service;
}

bool lastBoxEscaped() {
    return messages().lastEscaped();
}

Talk boxes() {
    return Talk([](const MessageRequest& r) { return messages().ask(r); },
                [](const FileRequest& r, bool save) {
                    return save ? fileDialogs().saveFile(r) : fileDialogs().openFile(r);
                });
}

Answer messageBox(const QString& title, const QString& text, Icon icon, Buttons buttons,
                  int defaultButton) {
    return messages().ask({title, text, icon, buttons, defaultButton});
}

// Maps the request's buttons to one or two Qt buttons, runs the box modally and turns the clicked
// button into First or Second; anything else is Closed.
Answer QtMessageService::ask(const MessageRequest& r) {
    // On the heap, watched: a window closed while its box is up takes the
    // box with it, and exec() then returns into a box that is gone.
    QPointer<QMessageBox> box = new QMessageBox(dialogParent());
    box->setWindowTitle(r.title);
    box->setTextFormat(Qt::PlainText); // texts carry words and paths, never markup
    QString text = r.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box->setText(text);
    switch (r.icon) {
    case Icon::Information:
        box->setIcon(QMessageBox::Information);
        break;
    case Icon::Exclamation:
        box->setIcon(QMessageBox::Warning);
        break;
    case Icon::StopSign:
        box->setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box->setIcon(QMessageBox::Question);
        break;
    case Icon::None:
        break;
    }
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    switch (r.buttons) {
    case Buttons::Ok:
        first = box->addButton(QMessageBox::Ok);
        // A lone Ok is also the escape button, so Esc closes the box; boxes with two buttons get
        // the second as escape below.
        box->setEscapeButton(first);
        break;
    case Buttons::OkCancel:
        first = box->addButton(QMessageBox::Ok);
        second = box->addButton(QMessageBox::Cancel);
        break;
    case Buttons::RetryCancel:
        first = box->addButton(QMessageBox::Retry);
        second = box->addButton(QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        first = box->addButton(QMessageBox::Yes);
        second = box->addButton(QMessageBox::No);
        break;
    }
    if (second)
        box->setEscapeButton(second);
    // defaultButton 2 picks the second button where there is one; any other value, or a one-button
    // box, picks the first.
    box->setDefaultButton(r.defaultButton == 2 && second ? second : first);
    // Esc and the close box press the escape button; the caller hears Closed.
    EscapeWatch watch;
    box->installEventFilter(&watch);
    m_escaped = false;
    box->exec();
    // The box went with its parent during exec(); nothing can be read from it, so the answer is
    // Closed and not marked as escaped.
    if (!box) {
        m_escaped = false;
        return Answer::Closed;
    }
    QAbstractButton* clicked = box->clickedButton();
    delete box;
    // True only for the Esc key; a close through the close box clears it, even after Esc.
    m_escaped = watch.escaped && !watch.closeBox;
    // Both ways of dismissing report Closed, even though Qt counts the escape button as clicked.
    if (watch.escaped || watch.closeBox)
        return Answer::Closed;
    if (clicked == first)
        return Answer::First;
    if (clicked == second)
        return Answer::Second;
    return Answer::Closed;
}

namespace {

// Icons depend only on whether an entry is a folder, and the type text only on the file name's
// extension, so entries are not read to learn what they are.
class NameOnlyIcons : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override {
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir())
            return QStringLiteral("Folder");
        return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
    }
};

// Every file dialog shows its files through this.
void useNameOnlyIcons(QFileDialog& dlg) {
    // Qt's own dialog is forced, as a custom icon provider applies only to it.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setIconProvider(fileDialogIcons());
}

} // namespace

QAbstractFileIconProvider* fileDialogIcons() {
    static NameOnlyIcons icons;
    return &icons;
}

namespace {
// A file dialog on the heap, as the box: its window may close under it.
struct HeapDialog {
    QPointer<QFileDialog> dlg;
    HeapDialog(const QString& title, const QString& folder, const QString& filters = {})
        : dlg(new QFileDialog(dialogParent(), title, folder, filters)) {
        useNameOnlyIcons(*dlg);
    }
    // Deleting through the QPointer does nothing when the parent already took the dialog with it.
    ~HeapDialog() { delete dlg; }
    HeapDialog(const HeapDialog&) = delete;
    HeapDialog& operator=(const HeapDialog&) = delete;
    // The chosen paths; none when cancelled or when the dialog went.
    QStringList run() {
        if (dlg->exec() != QDialog::Accepted || !dlg)
            return {};
        return dlg->selectedFiles();
    }
};
} // namespace

FileChoice QtFileDialogService::openFile(const FileRequest& r) {
    HeapDialog d(r.title, r.initialFolder, filterText(r.filters));
    d.dlg->setAcceptMode(QFileDialog::AcceptOpen);
    d.dlg->setFileMode(QFileDialog::ExistingFile);
    if (!r.initialName.isEmpty())
        d.dlg->selectFile(r.initialName);
    const QStringList files = d.run();
    if (files.isEmpty())
        return {};
    return choiceOf(files.constFirst());
}

FileChoice QtFileDialogService::saveFile(const FileRequest& r) {
    HeapDialog d(r.title, r.initialFolder, filterText(r.filters));
    d.dlg->setAcceptMode(QFileDialog::AcceptSave);
    d.dlg->setFileMode(QFileDialog::AnyFile);
    // Qt asks before overwriting unless the request turns that off.
    if (!r.overwritePrompt)
        d.dlg->setOption(QFileDialog::DontConfirmOverwrite);
    if (!r.initialName.isEmpty())
        d.dlg->selectFile(r.initialName);
    const QStringList files = d.run();
    if (files.isEmpty())
        return {};
    // Index of the chosen filter among those built by filterText: the second filter gives 1, and a
    // filter not found gives -1, reported as 0.
    const int filter =
        int(filterText(r.filters).split(QStringLiteral(";;")).indexOf(d.dlg->selectedNameFilter()));
    // The default extension is added after the choice, so a name typed without one comes back with
    // it.
    FileChoice c = choiceOf(withExtension(files.constFirst(), r.defaultExtension));
    c.filter = qMax(0, filter);
    return c;
}

FileChoice QtFileDialogService::chooseFolder(const QString& title, const QString& initialFolder) {
    HeapDialog d(title, initialFolder);
    d.dlg->setFileMode(QFileDialog::Directory);
    d.dlg->setOption(QFileDialog::ShowDirsOnly);
    const QStringList files = d.run();
    if (files.isEmpty())
        return {};
    return choiceOf(files.constFirst());
}

// Answers from the queue first; with it empty, an Ok-only box is answered First and any other box
// Closed, after its title is reported to unscripted when that is set.
Answer ScriptedMessages::ask(const MessageRequest& request) {
    shown << request;
    m_escaped = false;
    if (onShow)
        onShow(request);
    Answer a = Answer::Closed;
    if (!answers.isEmpty()) {
        a = answers.takeFirst();
    } else if (request.buttons == Buttons::Ok) {
        a = Answer::First;
    } else if (unscripted) {
        // A choice nobody scripted: the test is wrong, not the user.
        unscripted(request.title);
    }
    // A Closed answer takes its escaped flag from the escapes queue; with that queue empty it
    // counts as Esc.
    if (a == Answer::Closed)
        m_escaped = escapes.isEmpty() || escapes.takeFirst();
    return a;
}

QStringList ScriptedMessages::titles() const {
    QStringList t;
    for (const auto& r : shown)
        t << r.title;
    return t;
}

QStringList ScriptedMessages::texts() const {
    QStringList t;
    for (const auto& r : shown)
        t << r.text;
    return t;
}

// All three dialog kinds share one answer queue in call order; a chosen answer gets the request's
// default extension and a name taken from the new path.
FileChoice ScriptedFileDialogs::next(const FileRequest& request) {
    requests << request;
    if (answers.isEmpty())
        return {};
    FileChoice c = answers.takeFirst();
    if (c.chosen()) {
        c.path = withExtension(c.path, request.defaultExtension);
        c.name = QFileInfo(c.path).fileName();
    }
    return c;
}

FileChoice ScriptedFileDialogs::openFile(const FileRequest& request) {
    return next(request);
}
FileChoice ScriptedFileDialogs::saveFile(const FileRequest& request) {
    return next(request);
}
// Goes through the same queue as a FileRequest holding only the title and folder.
FileChoice ScriptedFileDialogs::chooseFolder(const QString& title, const QString& initialFolder) {
    FileRequest r;
    r.title = title;
    r.initialFolder = initialFolder;
    return next(r);
}

} // namespace rt
