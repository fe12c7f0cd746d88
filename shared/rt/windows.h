#pragma once
// Windows by name: a window exists once; opening it again raises it and hands
// the parameter to its reopen hook. Modal windows return a value.
#include <QDialog>
#include <QHash>
#include <QMainWindow>
#include <QMetaObject>
#include <QMetaType>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

#include "timing.h"
#include <optional>

namespace rt {

// The hooks a window of the system has; the bases below wire them to Qt.
class WindowHooks {
public:
    virtual ~WindowHooks() = default;
    // The open event: runs before the window is first shown.
    virtual void opened(const QVariant& param) {}
    // Opened again while open: most windows ignore the parameter.
    virtual void reopened(const QVariant& param) {}
    // First show and every re-activation, once each.
    virtual void activated() {}
    // The window timer (setWindowTimer) is due.
    virtual void timer() {}
    // Asked on every way of closing; false refuses.
    virtual bool closeQuery() { return true; }
    // The close event of an allowed close, and of an orderly end.
    virtual void closing() {}
};

class Window : public QWidget, public WindowHooks {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    // The window timer in seconds; 0 stops it.
    void setTimer(double seconds) { setWindowTimer(this, seconds); }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
};

class MainWindow : public QMainWindow, public WindowHooks {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    // The window timer in seconds; 0 stops it.
    void setTimer(double seconds) { setWindowTimer(this, seconds); }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
};

class Dialog : public QDialog, public WindowHooks {
    Q_OBJECT
public:
    explicit Dialog(QWidget* parent = nullptr);
    void setTimer(double seconds) { setWindowTimer(this, seconds); }

    // The value the opener reads; nothing set means no value.
    void setResultValue(const QVariant& value) { m_result = value; }
    void clearResultValue() { m_result.reset(); }
    const std::optional<QVariant>& resultValue() const { return m_result; }
    // Sets the value and closes (as a button of the window does).
    void closeWith(const QVariant& value);
    // Closes through the close checks, as the close box does.
    bool requestClose();
    bool finished() const { return m_finished; }

    void done(int r) override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    std::optional<QVariant> m_result;
    bool m_finished = false;
};

class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;
    // A test stands in for the user of a modal window: it acts on the open
    // window and returns what the window would return.
    using ModalScript = std::function<std::optional<QVariant>(QWidget*)>;

    void add(const QString& name, Factory factory);
    bool has(const QString& name) const { return m_factories.contains(name); }
    void removeAll() { m_factories.clear(); } // tests start from a known set

    // Opens a window (or raises the open one) and returns it; nullptr for an
    // unknown name.
    QWidget* open(const QString& name, const QVariant& param = {});
    // Opens a modal window and waits; returns the value it set, if any.
    std::optional<QVariant> exec(const QString& name, const QVariant& param = {});

    QWidget* find(const QString& name) const;
    template <class T> T* find(const QString& name) const { return qobject_cast<T*>(find(name)); }
    bool isOpen(const QString& name) const { return find(name) != nullptr; }
    // Closes through the window's close checks; true when it is closed now.
    bool close(const QString& name);
    // An orderly end: every window's close event, then all are destroyed.
    void closeAll();
    QStringList openNames() const;

    void scriptModal(const QString& name, ModalScript script);
    void clearScripts() { m_scripts.clear(); }
    // Tests: a modal window opened without a script is reported here and
    // returns no value, instead of waiting for a user.
    void setUnscriptedModal(std::function<void(const QString& name)> report) {
        m_unscripted = std::move(report);
    }

    // A window as its constructor leaves it, neither opened nor kept here;
    // the caller owns it (tests read its controls).
    QWidget* create(const QString& name);

private:
    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<QWidget>> m_open;
    QStringList m_order;
    QHash<QString, ModalScript> m_scripts;
    std::function<void(const QString&)> m_unscripted;
};

WindowRegistry& windows();

WindowHooks* hooksOf(QWidget* w);

// Runs the activation hook for an activation not yet reported; the registry
// calls it where the platform gives no activation (offscreen, focus-stealing
// prevention), the window's activation event otherwise.
void notifyActivated(QWidget* w);

// Runs a user event (a public slot without arguments) by name, at once.
// An unknown name does nothing and returns false.
bool trigger(QObject* target, const char* name);

// Runs a user event that answers with a value, by name, at once; nothing
// when there is no target or no such event answering a T.
template <class T> std::optional<T> ask(QObject* target, const char* name) {
    T value{};
    if (!target ||
        !QMetaObject::invokeMethod(target, name, Qt::DirectConnection,
                                   QReturnArgument<T>(QMetaType::fromType<T>().name(), value)))
        return std::nullopt;
    return value;
}

} // namespace rt
