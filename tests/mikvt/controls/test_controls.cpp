// Every companion window's controls as its constructor leaves them: names,
// kinds, captions, faces, limits, help texts and first states, against the
// lines kept for the window in tables/. KVT_WRITE_CONTROLS=1 writes the
// lines of a window instead, to be read over before they are kept.
#include "companion.h"
#include "control_facts.h"

#include <memory>

namespace {

const QString kTables = QStringLiteral(KVT_CONTROL_TABLES);

const QStringList kWindows = {"w_rjfm", "w_main", "w_transp", "w_sgjq",
                              "w_cset", "w_colo", "w_fxzq"};

} // namespace

class TestMikvtControls : public QObject {
    Q_OBJECT
private slots:
    void tables_data() {
        QTest::addColumn<QString>("window");
        for (const QString& w : kWindows)
            QTest::newRow(qPrintable(w)) << w;
    }

    void tables() {
        QFETCH(QString, window);
        mikvt::test::Companion c;
        QVERIFY(c.folder.connect());
        std::unique_ptr<QWidget> w(rt::windows().create(window));
        QVERIFY(w);
        kvt::test::checkFacts(w.get(), kTables + u'/' + window + QStringLiteral(".txt"));
    }
};

KVT_TEST_MAIN(TestMikvtControls)
#include "test_controls.moc"
