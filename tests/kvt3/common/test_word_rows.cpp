// The popup actions of the word-record grids without a window: what they
// tell, which window they start with what, and a group that cannot be read
// handed back instead of a word list.
#include "program_folder.h"
#include "scripted.h"

#include <db/database.h>
#include <kvt3/base/structs.h>
#include <kvt3/common/word_rows.h>

namespace {

// The windows a row action starts, as "exec name" or "open name".
struct Started {
    QStringList how;
    QList<QVariant> params;

    kvt3::RowWindows windows() {
        const auto record = [this](const char* how) {
            return [this, how](const QString& name, const QVariant& param) {
                this->how << QString::fromLatin1(how) + u' ' + name;
                params << param;
            };
        };
        return {record("exec"), record("open")};
    }
};

// A grid of word records with the group numbers given; null for a null cell.
struct Records {
    rt::GridData rows{kvt3::wordRecordColumns()};
    explicit Records(const QVariantList& groups) {
        qint64 id = 0;
        for (const QVariant& xh : groups) {
            ++id;
            rows.appendRow({id, xh, 1, QString("w%1").arg(id), QString("m%1").arg(id), {}, {}, {}});
        }
    }
};

} // namespace

class TestWordRows : public QObject {
    Q_OBJECT
private slots:
    void editGroup_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QStringList>("started");
        const QStringList none;
        const QStringList noGroup{"提示|还未对该单词进行分组"};
        QTest::newRow("no current row") << 0 << none << none;
        QTest::newRow("null group") << 1 << noGroup << none;
        QTest::newRow("group 0") << 2 << noGroup << none;
        QTest::newRow("group 5") << 3 << none << QStringList{"exec w_zbxs"};
    }
    void editGroup() {
        QFETCH(int, row);
        QFETCH(QStringList, told);
        QFETCH(QStringList, started);
        const Records records({QVariant(), 0, 5});
        const rt::GridData& rows = records.rows;
        QStringList boxes;
        const rt::Talk talk([&boxes](const rt::MessageRequest& r) {
            // A plain notice: no icon, OK alone.
            const bool plain = r.icon == rt::Icon::None && r.buttons == rt::Buttons::Ok;
            boxes << r.title + u'|' + r.text + (plain ? "" : " (not plain)");
            return rt::Answer::First;
        });
        Started s;
        kvt3::editGroupOf(rows, row, s.windows(), talk);
        QCOMPARE(boxes, told);
        QCOMPARE(s.how, started);
        if (!started.isEmpty())
            QCOMPARE(s.params.value(0).toLongLong(), 5);
    }

    void phonetic() {
        const Records records({1});
        const rt::GridData& rows = records.rows;
        Started s;
        kvt3::showPhoneticOf(rows, 0, s.windows());
        QVERIFY(s.how.isEmpty());
        kvt3::showPhoneticOf(rows, 1, s.windows());
        QCOMPARE(s.how, QStringList{"exec w_yb"});
        QCOMPARE(s.params.value(0).toString(), QString("m1"));
    }

    // The group's words in position order; no group, or no row, an empty list.
    void groupWordList() {
        kvt::test::ScriptedUi ui;
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        kvt::test::execSql("INSERT INTO fb (xh, xh1, da, lx2) VALUES "
                           "(5, 2, 'dog', '狗'), (5, 1, 'cat', '猫'), (6, 1, 'ox', '牛')");
        const Records records({5, 0});
        const rt::GridData& rows = records.rows;
        Started s;
        QCOMPARE(kvt3::openGroupWordList(kvt::sqlca(), rows, 1, s.windows()), std::nullopt);
        QCOMPARE(kvt3::openGroupWordList(kvt::sqlca(), rows, 2, s.windows()), std::nullopt);
        QCOMPARE(kvt3::openGroupWordList(kvt::sqlca(), rows, 0, s.windows()), std::nullopt);
        QCOMPARE(s.how, QStringList(3, "open w_dccs"));
        const auto list = s.params.value(0).value<kvt3::DccsSt>();
        QCOMPARE(list.dz, (QStringList{"cat", "dog"}));
        QCOMPARE(list.zw, (QStringList{"猫", "狗"}));
        QVERIFY(s.params.value(1).value<kvt3::DccsSt>().dz.isEmpty());
        QVERIFY(s.params.value(2).value<kvt3::DccsSt>().dz.isEmpty());
    }

    // The window ends the program with the code; no list opens before it.
    void unreadableGroup() {
        kvt::test::ScriptedUi ui;
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        kvt::test::execSql("DROP TABLE fb");
        const Records records({5});
        const rt::GridData& rows = records.rows;
        Started s;
        const std::optional<QString> code =
            kvt3::openGroupWordList(kvt::sqlca(), rows, 1, s.windows());
        QVERIFY(code && !code->isEmpty());
        QVERIFY(s.how.isEmpty());
    }
};

KVT_TEST_MAIN(TestWordRows)
#include "test_word_rows.moc"
