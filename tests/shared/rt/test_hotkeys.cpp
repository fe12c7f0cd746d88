/*
 * Tests the process-wide hot-key service: ids made from names, a recording grabber installed with
 * rt::setHotKeys whose grabs, releases and presses the tests inspect, and the default grabber,
 * which takes nothing here. Because a test can install a grabber that lives on its own stack,
 * cleanup resets process state after every test so the next one starts from the default.
 */
#include "scripted.h"

#include <rt/hotkeys.h>
#include <rt/lifecycle.h>

#include <QSet>

namespace {

class TestHotKeys : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function; without it a grabber installed from a local in one test would
    // still be returned by rt::hotKeys() after that local is gone.
    void cleanup() { rt::resetProcessState(); }

    void idsAreStableAndDistinct() {
        const QStringList names{"myatomid",  "myatomid1", "myatomid3", "myatomid4", "myatomid5",
                                "myatomid6", "myatomid7", "myatomid8", "myatomid9"};
        QSet<int> ids;
        for (const QString& name : names)
            ids << rt::hotKeyId(name);
        // Nine names giving nine ids means no two of them share an id, and none of them gets 0.
        QCOMPARE(ids.size(), names.size());
        QVERIFY(!ids.contains(0));
        // Asked again, in another order and from a copy of the name.
        for (auto it = names.crbegin(); it != names.crend(); ++it)
            QVERIFY(ids.contains(rt::hotKeyId(QString(*it))));
        // The id depends only on the characters: the same text built as a literal or from Latin-1
        // gets one id.
        QCOMPARE(rt::hotKeyId(u"myatomid9"_qs), rt::hotKeyId(QString::fromLatin1("myatomid9")));
        QVERIFY(rt::hotKeyId(u"myatomid"_qs) != rt::hotKeyId(u"myatomid9"_qs));
    }

    // A press reaches the handler only for an id that is held: not for one
    // another program holds, nor after its release.
    void theRecordingGrabberDispatchesHeldIds() {
        rt::RecordingHotKeys keys;
        rt::setHotKeys(&keys);
        QList<int> got;
        rt::hotKeys().setHandler([&](int id) { got << id; });
        // Id 2 is set to be refused, so its grab below returns false and it is left out of held().
        keys.refused = {2};

        QVERIFY(rt::hotKeys().grab(1, Qt::AltModifier, Qt::Key_Z));
        QVERIFY(!rt::hotKeys().grab(2, Qt::AltModifier, Qt::Key_A));
        QVERIFY(rt::hotKeys().grab(3, Qt::NoModifier, Qt::Key_Left));
        QVERIFY(rt::hotKeys().grab(4, Qt::ControlModifier, Qt::Key_X));
        QCOMPARE(keys.grabs.size(), 4);
        // grabs records every attempt in call order, the refused one too, so index 1 is the second
        // call with id 2.
        QCOMPARE(keys.grabs[1], (rt::RecordingHotKeys::Grab{2, Qt::AltModifier, Qt::Key_A}));
        QCOMPARE(keys.held(), (QList<int>{1, 3, 4}));

        // press returns whether the handler ran: 3 is held, 2 never was, and 1 stops reaching it
        // once released, so got ends as 3 then 1.
        QVERIFY(keys.press(3));
        QVERIFY(!keys.press(2));
        QVERIFY(keys.press(1));
        rt::hotKeys().release(1);
        QVERIFY(!keys.press(1));
        QCOMPARE(got, (QList<int>{3, 1}));

        // releaseAll reaches the grabber as one call, yet each held id is listed as released, and
        // no press gets through afterwards.
        rt::hotKeys().releaseAll();
        QCOMPARE(keys.releaseAllCalls, 1);
        QCOMPARE(keys.released, (QList<int>{1, 3, 4}));
        QVERIFY(keys.held().isEmpty());
        QVERIFY(!keys.press(4));
        QCOMPARE(got.size(), 2);
    }

    // Off X11 nothing is taken and nothing is shown; a reset puts a test's
    // grabber aside.
    void withoutXNothingIsTaken() {
        kvt::test::ScriptedUi ui;
        // The default grabber reports itself unavailable, refuses every grab, shows no message box
        // and never calls the handler.
        QVERIFY(!rt::hotKeys().available());
        bool called = false;
        rt::hotKeys().setHandler([&](int) { called = true; });
        QVERIFY(!rt::hotKeys().grab(rt::hotKeyId(u"myatomid"_qs), Qt::AltModifier, Qt::Key_Z));
        rt::hotKeys().releaseAll();
        QCOMPARE(ui.messages.shown.size(), 0);
        QVERIFY(!called);

        rt::RecordingHotKeys keys;
        rt::setHotKeys(&keys);
        QCOMPARE(&rt::hotKeys(), &keys);
        rt::resetProcessState();
        QVERIFY(&rt::hotKeys() != &keys);
        QVERIFY(!rt::hotKeys().available());
    }
};

} // namespace

KVT_REGISTER_TEST(TestHotKeys)
#include "test_hotkeys.moc"
