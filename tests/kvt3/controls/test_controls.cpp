// Every window's controls as its constructor leaves them: names, kinds,
// captions, faces, limits, help texts and first states, against the lines
// kept for the window in tables/. KVT_WRITE_CONTROLS=1 writes the lines of
// a window instead, to be read over before they are kept.
#include "control_facts.h"
#include "kvt3_session.h"

#include <rt/windows.h>

#include <QDir>
#include <memory>

namespace {

const QString kTables = QStringLiteral(KVT_CONTROL_TABLES);

const QStringList kWindows = {"w_yblr",  "w_fbxs",  "w_lr1",  "w_yb",      "w_hx2",
                              "w_dctk",  "w_cyhx",  "w_llk",  "w_zbxs",    "w_lr",
                              "w_bkj",   "w_login", "w_main", "w_sgjq",    "w_plxg",
                              "w_chpwd", "w_dr",    "w_drwb", "w_dresd",   "w_kvt",
                              "w_tpxs",  "w_fbcx",  "w_xscx", "w_zbcaxun", "w_choose_receiver",
                              "w_plgl1", "w_plgl",  "w_frn",  "w_cjwjj",   "w_dccs",
                              "w_pdxx",  "w_fxzq"};

} // namespace

class TestControls : public QObject {
    Q_OBJECT
private slots:
    void tables_data() {
        QTest::addColumn<QString>("window");
        for (const QString& w : kWindows)
            QTest::newRow(qPrintable(w)) << w;
    }

    void tables() {
        QFETCH(QString, window);
        kvt3::test::Session s;
        QVERIFY(s.ready);
        std::unique_ptr<QWidget> w(rt::windows().create(window));
        QVERIFY(w);
        kvt::test::checkFacts(w.get(), kTables + u'/' + window + QStringLiteral(".txt"));
    }
};

KVT_REGISTER_TEST(TestControls)
#include "test_controls.moc"
