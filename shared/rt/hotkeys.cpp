/*
 * Global key grabs on the X server for Qt's xcb platform, plus a process-wide slot for the active
 * HotKeys object and ids handed out by name. grab turns a Qt key into a keysym, then into each
 * keycode that produces it, grabs each one on the root window under four lock variants and records
 * a Grab per keycode. nativeEventFilter matches key presses against those records and queues the
 * id to the handler. release and releaseAll ungrab the same variants, then wait for the server
 * with a round trip. RecordingHotKeys keeps the same contract in memory for tests, with refused
 * ids playing combinations another program holds.
 */
#include "hotkeys.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace rt {

namespace {

// Letters map to lower-case keysyms by offset, so Qt::Key_C gives XK_a + 2, which is XK_c; digits
// and F1 to F35 work the same way. Keys outside these ranges and the switch give XCB_NO_SYMBOL,
// which grab treats as not grabbable.
xcb_keysym_t keysymOf(Qt::Key key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + (key - Qt::Key_A); // the unshifted symbol is the one on the key
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return XK_0 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return XK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Left:
        return XK_Left;
    case Qt::Key_Right:
        return XK_Right;
    case Qt::Key_Up:
        return XK_Up;
    case Qt::Key_Down:
        return XK_Down;
    case Qt::Key_Home:
        return XK_Home;
    case Qt::Key_End:
        return XK_End;
    case Qt::Key_PageUp:
        return XK_Prior;
    case Qt::Key_PageDown:
        return XK_Next;
    case Qt::Key_Insert:
        return XK_Insert;
    case Qt::Key_Delete:
        return XK_Delete;
    case Qt::Key_Escape:
        return XK_Escape;
    case Qt::Key_Return:
        return XK_Return;
    case Qt::Key_Tab:
        return XK_Tab;
    case Qt::Key_Backspace:
        return XK_BackSpace;
    case Qt::Key_Space:
        return XK_space;
    default:
        return XCB_NO_SYMBOL;
    }
}

// Alt is taken as Mod1 and Meta as Mod4; other Qt modifier flags add nothing. Ctrl+Alt gives 4 | 8
// = 12.
uint16_t modifierMask(Qt::KeyboardModifiers modifiers) {
    uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// The modifier bit that Num Lock sets; Mod2 on nearly every keyboard map.
uint16_t numLockMask(xcb_connection_t* c, xcb_key_symbols_t* symbols) {
    uint16_t mask = 0;
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, XK_Num_Lock);
    xcb_get_modifier_mapping_reply_t* map =
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    if (codes && map) {
        const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(map);
        const int perModifier = map->keycodes_per_modifier;
        // Row m of the server's map holds keycodes_per_modifier keycodes; a Num Lock keycode found
        // in row 4 gives 1 << 4 = 16, the Mod2 bit. The loops stop at the first hit.
        for (int m = 0; m < 8 && !mask; ++m)
            for (int k = 0; k < perModifier && !mask; ++k)
                for (const xcb_keycode_t* code = codes; *code != XCB_NO_SYMBOL; ++code)
                    if (keys[m * perModifier + k] == *code)
                        mask = uint16_t(1u << m);
    }
    free(map);
    free(codes);
    // When no keycode yields Num Lock or the map request fails, Mod2 is assumed.
    return mask ? mask : uint16_t(XCB_MOD_MASK_2);
}

class XcbHotKeys : public HotKeys, public QAbstractNativeEventFilter {
public:
    XcbHotKeys() { qGuiApp->installNativeEventFilter(this); }

    // Any earlier grab under id is released first, so grabbing an id again moves it rather than
    // adding a second combination.
    bool grab(int id, Qt::KeyboardModifiers modifiers, Qt::Key key) override {
        release(id);
        xcb_connection_t* c = connection();
        const xcb_keysym_t symbol = keysymOf(key);
        if (!c || symbol == XCB_NO_SYMBOL)
            return false;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
        if (!symbols)
            return false;
        // Measured again on every grab so the lock variants follow the current keyboard map;
        // ungrab and nativeEventFilter read the same value.
        m_locks = XCB_MOD_MASK_LOCK | numLockMask(c, symbols);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, symbol);
        xcb_key_symbols_free(symbols);
        if (!codes)
            return false;

        // The combination must also work with Caps Lock or Num Lock on, so
        // each is grabbed four times over, and all of them must succeed.
        const uint16_t mods = modifierMask(modifiers);
        // With Num Lock on Mod2 the variants are 0, 2, 16 and 18; Ctrl+Alt+T is then grabbed under
        // 12, 14, 28 and 30.
        const uint16_t numLock = m_locks & ~XCB_MOD_MASK_LOCK;
        const uint16_t variants[] = {0, XCB_MOD_MASK_LOCK, numLock,
                                     uint16_t(XCB_MOD_MASK_LOCK | numLock)};
        QList<xcb_void_cookie_t> cookies;
        for (const xcb_keycode_t* code = codes; *code != XCB_NO_SYMBOL; ++code) {
            // Recorded before the server answers, so a failed grab is undone through release just
            // like a taken one.
            m_grabs << Grab{id, *code, mods};
            for (const uint16_t lock : variants)
                cookies << xcb_grab_key_checked(c, 0, root(c), mods | lock, *code,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        }
        free(codes);
        // A key with no keycode in the current map leaves no cookies and counts as not taken.
        bool taken = !cookies.isEmpty();
        for (const xcb_void_cookie_t cookie : cookies) {
            if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
                taken = false; // BadAccess: another client holds it
                free(error);
            }
        }
        if (!taken)
            release(id); // an ungrab never touches another client's grab
        return taken;
    }

    // Walks backwards so removeAt does not skip the entry after a removed one; without a
    // connection the records are still dropped.
    void release(int id) override {
        xcb_connection_t* c = connection();
        for (qsizetype i = m_grabs.size() - 1; i >= 0; --i) {
            if (m_grabs[i].id != id)
                continue;
            if (c)
                ungrab(c, m_grabs[i]);
            m_grabs.removeAt(i);
        }
        if (c)
            // A round trip: the keys are free for others when this returns.
            free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    // Ungrabs every recorded grab before dropping the records; the handler stays, and resetHotKeys
    // clears it separately.
    void releaseAll() override {
        xcb_connection_t* c = connection();
        if (c) {
            for (const Grab& g : m_grabs)
                ungrab(c, g);
            // Waits for the server, so the grabs are gone before a
            // restarted process asks for them.
            free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        }
        m_grabs.clear();
    }

    bool available() const override { return true; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (m_grabs.isEmpty() || type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit of response_type marks events sent by another client; masking it lets such
        // presses match as well.
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
        // Ctrl+Alt with Num Lock on arrives as 4 | 8 | 16 = 28; clearing the lock bits 2 and 16
        // leaves 12, the mods stored for Ctrl+Alt.
        const uint16_t state = press->state & 0xff & ~m_locks; // without buttons and locks
        for (const Grab& g : m_grabs) {
            // Exact equality: Shift+Ctrl+Alt+T does not match a Ctrl+Alt+T grab. Returning true
            // keeps Qt from delivering the press to a window as well.
            if (g.code == press->detail && g.mods == state) {
                // Handled between other events, as a window message would be.
                QMetaObject::invokeMethod(
                    qGuiApp, [this, id = g.id] { pressed(id); }, Qt::QueuedConnection);
                return true;
            }
        }
        return false;
    }

    // Used by resetHotKeys, so a press still queued from before the reset reaches no handler.
    void forgetHandler() { setHandler({}); }

private:
    struct Grab {
        int id;
        xcb_keycode_t code;
        uint16_t mods;
    };

    static xcb_connection_t* connection() {
        auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        return x11 ? x11->connection() : nullptr;
    }

    static xcb_window_t root(xcb_connection_t* c) {
        return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    }

    // Must cover the same four variants as grab, or some lock combinations would stay grabbed.
    void ungrab(xcb_connection_t* c, const Grab& g) const {
        const uint16_t numLock = m_locks & ~XCB_MOD_MASK_LOCK;
        for (const uint16_t lock : {uint16_t(0), uint16_t(XCB_MOD_MASK_LOCK), numLock,
                                    uint16_t(XCB_MOD_MASK_LOCK | numLock)})
            xcb_ungrab_key(c, g.code, root(c), g.mods | lock);
    }

    QList<Grab> m_grabs;
    uint16_t m_locks = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;
};

HotKeys* g_hotKeys = nullptr;
// Made once, on the display's connection, and kept to the end of the process.
XcbHotKeys* g_xcb = nullptr;

} // namespace

// Order of choice: the override, then the single xcb object made on first use, then an
// UnavailableHotKeys.
HotKeys& hotKeys() {
    if (g_hotKeys)
        return *g_hotKeys;
    if (qGuiApp && QGuiApplication::platformName() == u"xcb") {
        if (!g_xcb)
            g_xcb = new XcbHotKeys;
        return *g_xcb;
    }
    // Also returned when asked before the application exists, so an early call never creates the
    // xcb object.
    static UnavailableHotKeys stub;
    return stub;
}

void setHotKeys(HotKeys* h) {
    g_hotKeys = h;
}

// The xcb object is kept and only emptied, so a later hotKeys() hands back the same one.
void resetHotKeys() {
    g_hotKeys = nullptr;
    if (g_xcb) {
        g_xcb->releaseAll();
        g_xcb->forgetHandler();
    }
}

// Ids come from a counter under a mutex and start at 1: the first new name gets 1, the next 2, and
// a name asked for again gets its first id.
int hotKeyId(const QString& name) {
    static QMutex mutex;
    static QHash<QString, int> ids;
    const QMutexLocker lock(&mutex);
    const auto it = ids.constFind(name);
    if (it != ids.cend())
        return *it;
    const int id = int(ids.size()) + 1;
    ids.insert(name, id);
    return id;
}

// Every request is logged before the refusal check; a refused id ends up not held, as the real
// grab releases first.
bool RecordingHotKeys::grab(int id, Qt::KeyboardModifiers modifiers, Qt::Key key) {
    grabs << Grab{id, modifiers, key};
    m_held.removeAll(id);
    if (refused.contains(id))
        return false;
    m_held << id;
    return true;
}

void RecordingHotKeys::release(int id) {
    released << id;
    m_held.removeAll(id);
}

void RecordingHotKeys::releaseAll() {
    ++releaseAllCalls;
    released << m_held;
    m_held.clear();
}

// Calls the handler directly, not queued as the xcb filter does.
bool RecordingHotKeys::press(int id) const {
    if (!m_held.contains(id))
        return false;
    pressed(id);
    return true;
}

} // namespace rt
