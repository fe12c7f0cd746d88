// The X server's grabs, tried on a display of its own (xvfb-run); skipped
// where there is no display.
#include <rt/hotkeys.h>

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QtTest>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace {

// Another program on the same display.
struct OtherClient {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    ~OtherClient() { xcb_disconnect(c); }

    xcb_keycode_t code(xcb_keysym_t symbol) const {
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, symbol);
        const xcb_keycode_t first = codes ? codes[0] : 0;
        free(codes);
        xcb_key_symbols_free(symbols);
        return first;
    }
    // Whether this client could take the combination (and then holds it).
    bool grab(uint16_t mods, xcb_keysym_t symbol) const {
        xcb_generic_error_t* e =
            xcb_request_check(c, xcb_grab_key_checked(c, 0, root, mods, code(symbol),
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        free(e);
        return !e;
    }
    void ungrab(uint16_t mods, xcb_keysym_t symbol) const {
        free(xcb_request_check(c, xcb_ungrab_key_checked(c, code(symbol), root, mods)));
    }
};

// What the display would deliver for a press on the root window.
bool deliverPress(xcb_keycode_t code, uint16_t state) {
    xcb_key_press_event_t e{};
    e.response_type = XCB_KEY_PRESS;
    e.detail = code;
    e.state = state;
    qintptr result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &e,
                                                                   &result);
}

class TestHotKeysX11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("no X display");
        QVERIFY(rt::hotKeys().available());
    }
    void cleanup() { rt::hotKeys().releaseAll(); }

    void aHeldCombinationIsTakenFromOthers() {
        OtherClient other;
        QVERIFY(rt::hotKeys().grab(1, Qt::AltModifier, Qt::Key_Z));
        QVERIFY(!other.grab(XCB_MOD_MASK_1, XK_z));
        // Also with Caps Lock and Num Lock on.
        QVERIFY(!other.grab(XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK, XK_z));
        QVERIFY(!other.grab(XCB_MOD_MASK_1 | XCB_MOD_MASK_2, XK_z));
        // The same key with another modifier stays free.
        QVERIFY(other.grab(XCB_MOD_MASK_CONTROL, XK_z));

        rt::hotKeys().releaseAll();
        QVERIFY(other.grab(XCB_MOD_MASK_1, XK_z));
    }

    void aCombinationAnotherProgramHoldsIsNotTaken() {
        OtherClient other;
        QVERIFY(other.grab(XCB_MOD_MASK_CONTROL, XK_x));
        QVERIFY(!rt::hotKeys().grab(9, Qt::ControlModifier, Qt::Key_X));
        // Alt+X is a combination of its own.
        QVERIFY(rt::hotKeys().grab(8, Qt::AltModifier, Qt::Key_X));
        other.ungrab(XCB_MOD_MASK_CONTROL, XK_x);
        QVERIFY(rt::hotKeys().grab(9, Qt::ControlModifier, Qt::Key_X));
        // Nothing of a refused grab stays behind: the other program can have
        // every variant back once this one lets go.
        rt::hotKeys().release(9);
        QVERIFY(other.grab(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK, XK_x));
    }

    void aPressReachesTheHandlerWithItsId() {
        OtherClient other;
        QList<int> got;
        rt::hotKeys().setHandler([&](int id) { got << id; });
        QVERIFY(rt::hotKeys().grab(4, Qt::NoModifier, Qt::Key_Right));
        QVERIFY(rt::hotKeys().grab(1, Qt::AltModifier, Qt::Key_Z));
        const xcb_keycode_t right = other.code(XK_Right);
        const xcb_keycode_t z = other.code(XK_z);

        QVERIFY(deliverPress(right, 0));
        // Caps Lock, Num Lock and a held mouse button change nothing.
        QVERIFY(deliverPress(z, XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2 |
                                    XCB_KEY_BUT_MASK_BUTTON_1));
        QVERIFY(!deliverPress(z, XCB_MOD_MASK_CONTROL));
        QVERIFY(!deliverPress(right, XCB_MOD_MASK_SHIFT));
        QVERIFY(got.isEmpty()); // handled after the event, not inside it
        QTRY_COMPARE(got, (QList<int>{4, 1}));

        rt::hotKeys().release(4);
        QVERIFY(!deliverPress(right, 0));
        rt::hotKeys().setHandler({});
    }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QGuiApplication app(argc, argv);
    TestHotKeysX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_hotkeys_x11.moc"
