/*
 * Wires Qt's close and activation events of the three window bases into WindowHooks and keeps
 * windows by name. The registry holds factories, open windows as QPointers and the order in which
 * open() opened them; a window marked with the kClosed property counts as gone even before its
 * deferred deletion. open() raises a window already open or creates, hooks and shows a new one,
 * exec() runs one modally (or through a test's script) and deletes it afterwards, and closeAll()
 * ends them newest first.
 */
#include "windows.h"

#include <QTimer>

#include "busy.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMetaMethod>
#include <QTimer>

namespace rt {

namespace {
// A closed window may wait for its deferred deletion: it is no longer open.
constexpr const char* kClosed = "rt_closed";

// The order matters: closeQuery may refuse before a busy window is handed to deferClose, and
// closing() runs only for a close that is accepted now.
void handleClose(QWidget* w, WindowHooks* hooks, QCloseEvent* e) {
    if (!hooks->closeQuery()) {
        e->ignore();
        return;
    }
    if (isBusy(w)) {
        deferClose(w);
        e->ignore();
        return;
    }
    // Marked closed before the event is accepted, so find() no longer returns the window while it
    // waits for deletion.
    hooks->closing();
    w->setProperty(kClosed, true);
    e->accept();
}

// Set from an activation until the next deactivation, so the registry's
// own call and the platform's event do not both run the hook.
constexpr const char* kActive = "rt_activation_seen";
// Opened by name without waiting: deleted when it closes.
constexpr const char* kDeleteOnClose = "rt_delete_on_close";

void handleActivate(QWidget* w, QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        notifyActivated(w);
    else if (e->type() == QEvent::WindowDeactivate)
        w->setProperty(kActive, false);
}
} // namespace

Window::Window(QWidget* parent) : QWidget(parent, Qt::Window) {
    // An accepted close deletes the window; the registry's QPointer then reads null.
    setAttribute(Qt::WA_DeleteOnClose);
}
void Window::closeEvent(QCloseEvent* e) {
    handleClose(this, this, e);
}
bool Window::event(QEvent* e) {
    handleActivate(this, e);
    return QWidget::event(e);
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
}
void MainWindow::closeEvent(QCloseEvent* e) {
    handleClose(this, this, e);
}
bool MainWindow::event(QEvent* e) {
    // Hints reach the status line through rt::statusLine(), not Qt's own
    // temporary messages, which would hide it.
    if (e->type() == QEvent::StatusTip)
        return true;
    handleActivate(this, e);
    return QMainWindow::event(e);
}

Dialog::Dialog(QWidget* parent) : QDialog(parent) {
    // Removes the title bar's help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void Dialog::closeWith(const QVariant& value) {
    m_result = value;
    // Closing with a value is a close like any other: the close event runs.
    if (!m_finished)
        closing();
    // Accepted marks a close with a value; requestClose uses Rejected.
    done(QDialog::Accepted);
}

// Same checks in the same order as handleClose; true only when the dialog was done here.
bool Dialog::requestClose() {
    if (!closeQuery())
        return false;
    if (isBusy(this)) {
        deferClose(this);
        return false;
    }
    closing();
    done(QDialog::Rejected);
    return true;
}

void Dialog::done(int r) {
    // Set before QDialog::done so that anything it triggers already sees the dialog closed.
    m_finished = true;
    setProperty(kClosed, true);
    QDialog::done(r);
    // Only dialogs that open() showed delete themselves; exec() deletes its own.
    if (property(kDeleteOnClose).toBool())
        deleteLater();
}

void Dialog::reject() {
    // Esc goes through the close checks instead of closing at once.
    requestClose();
}

void Dialog::closeEvent(QCloseEvent* e) {
    // done() already ran the checks and the closing hook; asking again would run them twice.
    if (m_finished) {
        e->accept();
        return;
    }
    if (requestClose())
        e->accept();
    else
        e->ignore();
}

bool Dialog::event(QEvent* e) {
    handleActivate(this, e);
    return QDialog::event(e);
}

WindowHooks* hooksOf(QWidget* w) {
    // Null for a widget that is none of the bases above.
    return dynamic_cast<WindowHooks*>(w);
}

void notifyActivated(QWidget* w) {
    WindowHooks* h = hooksOf(w);
    if (!h || w->property(kActive).toBool())
        return;
    w->setProperty(kActive, true);
    h->activated();
}

void WindowRegistry::add(const QString& name, Factory factory) {
    // A second factory under the same name replaces the first.
    m_factories.insert(name, std::move(factory));
}

QWidget* WindowRegistry::create(const QString& name) {
    auto it = m_factories.constFind(name);
    if (it == m_factories.constEnd())
        return nullptr;
    QWidget* w = (*it)();
    // The object name is the registry name.
    w->setObjectName(name);
    return w;
}

QWidget* WindowRegistry::open(const QString& name, const QVariant& param) {
    if (QWidget* w = find(name)) {
        if (WindowHooks* h = hooksOf(w))
            h->reopened(param);
        // A minimized window is restored, not only raised.
        if (w->isMinimized())
            w->showNormal();
        w->show();
        w->raise();
        w->activateWindow();
        if (!w->isActiveWindow())
            notifyActivated(w);
        return w;
    }
    QWidget* w = create(name);
    if (!w)
        return nullptr;
    m_open.insert(name, w);
    // Reopening after a close moves the name to the end, so the order is the order of opening.
    m_order.removeAll(name);
    m_order << name;
    if (qobject_cast<Dialog*>(w))
        w->setProperty(kDeleteOnClose, true);
    WindowHooks* h = hooksOf(w);
    if (h)
        h->opened(param);
    // The open code may have closed the window already.
    if (!find(name))
        return nullptr;
    w->show();
    w->raise();
    w->activateWindow();
    // Offscreen and under focus-stealing prevention no activation arrives.
    if (!w->isActiveWindow())
        notifyActivated(w);
    // find, not w: the show and the activation hook may have closed it too.
    return find(name);
}

std::optional<QVariant> WindowRegistry::exec(const QString& name, const QVariant& param) {
    QWidget* w = create(name);
    if (!w)
        return std::nullopt;
    QPointer<QWidget> guard(w);
    // Kept in m_open so find() sees it while it runs, but not in m_order.
    m_open.insert(name, w);
    WindowHooks* h = hooksOf(w);
    auto* dlg = qobject_cast<Dialog*>(w);
    std::optional<QVariant> result;
    // Runs on every exit, a throwing hook included, so no entry outlives the window; a window
    // already destroyed leaves a null pointer here.
    auto cleanup = [&] {
        m_open.remove(name);
        delete guard.data();
    };
    try {
        if (h)
            h->opened(param);
        // The open code may have closed it already, with or without a value.
        auto closed = [&] { return !guard || (dlg && dlg->finished()); };
        auto script = m_scripts.value(name);
        // A script or test stands in for the user: the window counts as
        // active from the start, as it would be on screen.
        if (!closed() && (script || m_unscripted))
            notifyActivated(w);
        if (closed()) {
            if (guard && dlg)
                result = dlg->resultValue();
        } else if (script) {
            result = script(w);
        } else if (m_unscripted) {
            m_unscripted(name);
        } else if (dlg) {
            dlg->setWindowModality(Qt::ApplicationModal);
            // Offscreen and under focus-stealing prevention no activation arrives.
            QTimer::singleShot(0, dlg, [dlg] {
                if (!dlg->isActiveWindow())
                    notifyActivated(dlg);
            });
            dlg->exec();
            // The dialog may have been destroyed while exec() ran; then there is no value.
            if (guard)
                result = dlg->resultValue();
        }
    } catch (...) {
        cleanup();
        throw;
    }
    cleanup();
    return result;
}

QWidget* WindowRegistry::find(const QString& name) const {
    auto it = m_open.constFind(name);
    if (it == m_open.constEnd() || it->isNull() || (*it)->property(kClosed).toBool())
        return nullptr;
    return it->data();
}

bool WindowRegistry::close(const QString& name) {
    QWidget* w = find(name);
    if (!w)
        return true;
    if (auto* dlg = qobject_cast<Dialog*>(w))
        return dlg->requestClose();
    // QWidget::close returns whether the close event was accepted.
    return w->close();
}

void WindowRegistry::closeAll() {
    const QStringList names = openNames();
    // Reverse order: the most recently opened window ends first. closeQuery is not asked; this end
    // cannot be refused.
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        QWidget* w = find(*it);
        if (!w)
            continue;
        if (WindowHooks* h = hooksOf(w))
            h->closing();
        m_open.remove(*it);
        w->setProperty(kClosed, true);
        w->hide();
        w->deleteLater();
    }
}

QStringList WindowRegistry::openNames() const {
    QStringList names;
    for (const QString& n : m_order)
        if (find(n))
            names << n;
    // Live entries not in m_order, such as a window exec() runs, follow the windows opened by
    // open().
    for (auto it = m_open.constBegin(); it != m_open.constEnd(); ++it)
        if (!it->isNull() && !names.contains(it.key()))
            names << it.key();
    return names;
}

void WindowRegistry::scriptModal(const QString& name, ModalScript script) {
    m_scripts.insert(name, std::move(script));
}

WindowRegistry& windows() {
    static WindowRegistry registry;
    return registry;
}

bool trigger(QObject* target, const char* name) {
    if (!target)
        return false;
    const QMetaObject* mo = target->metaObject();
    // The signature must match exactly, e.g. "refresh" is looked up as "refresh()"; slots with
    // arguments are never found.
    const QByteArray signature = QByteArray(name) + "()";
    const int index = mo->indexOfMethod(signature.constData());
    if (index < 0)
        return false;
    return mo->method(index).invoke(target, Qt::DirectConnection);
}

} // namespace rt
