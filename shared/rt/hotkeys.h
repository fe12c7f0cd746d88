#pragma once
// Key combinations taken from every program while this one runs: each is
// grabbed under an id, and a press of it hands that id to the handler.
#include <QList>
#include <QString>
#include <Qt>
#include <functional>

namespace rt {

class HotKeys {
public:
    using Handler = std::function<void(int id)>;

    virtual ~HotKeys() = default;
    // False when the combination is not taken: another program holds it, or
    // there is nothing to grab it from. Grabbing an id again moves it.
    virtual bool grab(int id, Qt::KeyboardModifiers modifiers, Qt::Key key) = 0;
    virtual void release(int id) = 0;
    // Also makes sure the display has seen it, so a program started next
    // (a restart) can take the same combinations.
    virtual void releaseAll() = 0;
    // False where no combination can ever be taken.
    virtual bool available() const = 0;

    void setHandler(Handler handler) { m_handler = std::move(handler); }

protected:
    void pressed(int id) const {
        if (m_handler)
            m_handler(id);
    }

private:
    Handler m_handler;
};

// The X server's grabs when Qt runs on xcb, else a stand-in that takes
// nothing. Ask once the application exists: before it, only the stand-in.
HotKeys& hotKeys();
void setHotKeys(HotKeys* hotKeys); // nullptr restores the platform's
// The platform's again, holding nothing and calling no handler.
void resetHotKeys();

// The same id for the same name as long as the process lives; distinct names
// have distinct ids.
int hotKeyId(const QString& name);

// Takes nothing and says so; no box.
class UnavailableHotKeys : public HotKeys {
public:
    bool grab(int, Qt::KeyboardModifiers, Qt::Key) override { return false; }
    void release(int) override {}
    void releaseAll() override {}
    bool available() const override { return false; }
};

class RecordingHotKeys : public HotKeys {
public:
    struct Grab {
        int id;
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        friend bool operator==(const Grab&, const Grab&) = default;
    };

    QList<Grab> grabs;   // every grab asked for, taken or not
    QList<int> released; // every id released, one by one or by releaseAll
    int releaseAllCalls = 0;
    QList<int> refused; // ids held by "another program": their grab fails

    bool grab(int id, Qt::KeyboardModifiers modifiers, Qt::Key key) override;
    void release(int id) override;
    void releaseAll() override;
    bool available() const override { return true; }

    QList<int> held() const { return m_held; }
    // A press of the combination held under id; false (and no call) when
    // nothing is held under it.
    bool press(int id) const;

private:
    QList<int> m_held;
};

} // namespace rt
