/*
 * Tests the queries that select review groups and load their words into a word list. The helpers
 * insert group rows into zb (xh, bt, cs, sj) and word rows into fb (xh, xh1, da, lx2) through
 * kvt::sqlca(); each test connects a fresh ProgramFolder database, and cleanup disconnects it.
 * wfxzq picks the groups due on kDay from their cs and sj against kFxd, fxsjload fills a list from
 * those due groups, and gtfzload fills one from a range text read by parseGroupRange. rows
 * flattens a list to text so whole lists can be compared in one step.
 */
#include "program_folder.h"
#include "scripted.h"

#include <db/database.h>
#include <db/statement.h>
#include <mikvt/review/sources.h>
#include <mikvt/review/word_list.h>

#include <QTest>

namespace {

// Every sj is set relative to this fixed day, so the results do not depend on the real date.
const QDate kDay(2026, 3, 20);
// Entries 1..7 hold the offsets 1, 2, 4, 7, 15, 30 and 60 days for counts 1..7.
const kvt::Offsets kFxd = kvt::parseReviewCycle(QStringLiteral("1t2t4t7t15t30t60t"));

bool addGroup(int xh, int cs = 0, const QDate& sj = {}, const QString& bt = {}) {
    // An invalid sj is stored as NULL. The bool result lets the && chains in addDueBank stop at
    // the first failed insert.
    return kvt::execute(kvt::sqlca(), "INSERT INTO zb (xh, bt, cs, sj) VALUES (?, ?, ?, ?)",
                        {xh, bt, cs, sj.isValid() ? kvt::dateValue(sj) : QVariant()})
        .ok();
}

bool addWord(int xh, int xh1, const QString& da, const QString& lx2) {
    return kvt::execute(kvt::sqlca(), "INSERT INTO fb (xh, xh1, da, lx2) VALUES (?, ?, ?, ?)",
                        {xh, xh1, da, lx2})
        .ok();
}

// Each row as "da|lx2|yb".
QStringList rows(const rt::GridData& list) {
    QStringList out;
    // List rows are numbered from 1 to rowCount. A null cell converts to an empty string, so a
    // header row ends in an empty yb field.
    for (int r = 1; r <= list.rowCount(); ++r)
        out << QStringList{list.item(r, mikvt::Da).toString(), list.item(r, mikvt::Lx2).toString(),
                           list.item(r, mikvt::Yb).toString()}
                   .join(u'|');
    return out;
}

QList<int> numbers(const QList<kvt::DueGroup>& groups) {
    QList<int> xh;
    for (const kvt::DueGroup& g : groups)
        xh << g.xh;
    return xh;
}

const QString kSea = QStringLiteral("n. 海；海洋；许多；大量");

// Due groups 10 (three words, stored out of position order), 15 (no words)
// and 20 (empty title, two words); group 30 has words but is not due.
bool addDueBank() {
    // Group 10 has cs 1 and is dated kDay minus kFxd[1], so it is due exactly today. Group 30 is
    // dated one day after its offset and is not due yet. Group 10's words are inserted in position
    // order 3, 1, 2.
    return addGroup(10, 1, kDay.addDays(-kFxd[1]), "海") &&
           addGroup(15, 2, kDay.addDays(-kFxd[2]), "空") &&
           addGroup(20, 3, kDay.addDays(-kFxd[3])) &&
           addGroup(30, 4, kDay.addDays(-kFxd[4] + 1), "未到") &&
           addWord(10, 3, "ocean", "['oushen] n. 海洋") &&
           addWord(10, 1, "sea", "/ si:/ " + kSea) && addWord(10, 2, "main", kSea) &&
           addWord(20, 2, "tide", "[taid] n. 潮") && addWord(20, 1, "wave", "/weiv/ n. 波浪") &&
           addWord(30, 1, "late", "n. 迟");
}

} // namespace

class TestSources : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { kvt::disconnectDatabase(); }

    // Counts 1..7 are due on their offset only; 0 and 8 never are. Each group
    // keeps the count and date that made it due.
    void dueGroups() {
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        QList<int> due;
        for (int cs = 0; cs <= 8; ++cs) {
            // Counts 0 and 8 have no entry in the cycle, so an arbitrary offset of 3 days is used
            // to test them.
            const int offset = cs >= 1 && cs <= 7 ? kFxd[cs] : 3;
            QVERIFY(addGroup(100 + cs, cs, kDay.addDays(-offset)));     // on the offset
            QVERIFY(addGroup(200 + cs, cs, kDay.addDays(-offset - 1))); // a day off
            QVERIFY(addGroup(300 + cs, cs, kDay.addDays(-offset + 1))); // a day early
            if (cs >= 1 && cs <= 7)
                due << 100 + cs;
        }
        QVERIFY(addGroup(400, 0, kDay)); // learnt today
        // The expected list runs 101..107 in ascending order, so the due groups come back sorted
        // by xh.
        const mikvt::DueRead read = mikvt::wfxzq(kvt::sqlca(), kDay, kFxd);
        QVERIFY2(read.result.ok, qPrintable(read.result.text));
        QCOMPARE(numbers(read.groups), due);
        for (const kvt::DueGroup& g : read.groups) {
            QCOMPARE(g.cs, g.xh - 100);
            QCOMPARE(g.sj, kDay.addDays(-kFxd[g.cs]));
        }
    }

    // Per due group a header row and its words in position order; a group
    // without words stays in the due list and adds no row; the transcription
    // is split off only where one leads.
    void dueWords() {
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        QVERIFY(addDueBank());
        // Without the position index, rows come in entry order unless the
        // statement sorts them.
        kvt::test::execSql("DROP INDEX fb_group");
        // Group 15 has no words but is due, so it stays in the list.
        const mikvt::DueRead due = mikvt::wfxzq(kvt::sqlca(), kDay, kFxd);
        QVERIFY(due.result.ok);
        QCOMPARE(numbers(due.groups), (QList<int>{10, 15, 20}));

        const auto list = mikvt::makeWordList();
        // The count argument says how many of the due groups to load, starting from the first.
        const mikvt::LoadResult load =
            mikvt::fxsjload(kvt::sqlca(), due.groups, int(due.groups.size()), *list);
        QVERIFY2(load.ok, qPrintable(load.text));
        // A header row carries the group number in da and the title in lx2, and leaves yb empty. A
        // leading /…/ transcription is kept with its slashes, while [taid] and ['oushen] lose
        // their brackets. A word with no leading transcription keeps its whole lx2.
        QCOMPARE(rows(*list), (QStringList{
                                  "10|海|",
                                  "sea|" + kSea + "|/ si:/",
                                  "main|" + kSea + "|",
                                  "ocean|n. 海洋|'oushen",
                                  "20||",
                                  "wave|n. 波浪|/weiv/",
                                  "tide|n. 潮|taid",
                              }));
        // Row 1 is a header, so its yb must be null rather than an empty string.
        QVERIFY(list->item(1, mikvt::Yb).isNull());
        // Row 5 is group 20's header, whose da text must read as a number.
        QVERIFY(mikvt::readsAsNumber(list->item(5, mikvt::Da).toString()));

        // Only the leading entries asked for.
        const auto first = mikvt::makeWordList();
        // A count of 1 loads only group 10: one header row plus three words gives 4 rows.
        QVERIFY(mikvt::fxsjload(kvt::sqlca(), due.groups, 1, *first).ok);
        QCOMPARE(first->rowCount(), 4);
    }

    // 1,001 due groups: the list keeps the first 1,000.
    void dueListHoldsAThousand() {
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        {
            kvt::Transaction t(kvt::sqlca());
            for (int xh = 1; xh <= 1001; ++xh)
                QVERIFY(addGroup(xh, 1, kDay.addDays(-kFxd[1])));
            // commit returns empty text on success.
            QVERIFY(t.commit().isEmpty());
        }
        const mikvt::DueRead due = mikvt::wfxzq(kvt::sqlca(), kDay, kFxd);
        QVERIFY(due.result.ok);
        // The first kMaxDueGroups groups are kept, here xh 1 through 1000, and group 1001 is
        // dropped.
        QCOMPARE(due.groups.size(), mikvt::kMaxDueGroups);
        QCOMPARE(due.groups.first().xh, 1);
        QCOMPARE(due.groups.last().xh, 1000);
    }

    // A missing, zero or non-numeric start becomes 1, and so does an unparseable end. In 3-4-5 the
    // end text 4-5 is not a number, so the end is 1. Without a dash the whole text is the end, so
    // "7" gives 1-7. A range written larger first is kept as written.
    void parseGroupRange_data() {
        QTest::addColumn<QString>("gtfz");
        QTest::addColumn<int>("xhq");
        QTest::addColumn<int>("xhz");
        QTest::newRow("plain") << "1-10" << 1 << 10;
        QTest::newRow("blanks") << " 2 - 4 " << 2 << 4;
        QTest::newRow("zeros") << "0-0" << 1 << 1;
        QTest::newRow("letters") << "a-b" << 1 << 1;
        QTest::newRow("no start") << "-5" << 1 << 5;
        QTest::newRow("larger first, as written") << "8-5" << 8 << 5;
        QTest::newRow("second dash is text") << "3-4-5" << 3 << 1;
        QTest::newRow("no dash") << "7" << 1 << 7;
        QTest::newRow("no dash, no number") << "x" << 1 << 1;
        QTest::newRow("empty") << "" << 1 << 1;
    }
    void parseGroupRange() {
        QFETCH(QString, gtfz);
        QFETCH(int, xhq);
        QFETCH(int, xhz);
        QCOMPARE(mikvt::parseGroupRange(gtfz), (mikvt::GroupRange{xhq, xhz}));
    }

    // Words in groups 2, 3, 7, 11 and 12; groups 1, 4 and 5 have none.
    void rangeLoad_data() {
        QTest::addColumn<QString>("gtfz");
        QTest::addColumn<QList<int>>("groups");
        // Reversed ranges load from the smaller to the larger number: 8-5 covers 5..8 and gives
        // only group 7. Groups without words (1, 4, 5) are left out of zxh. 0-0 is read as 1-1,
        // and group 1 has no words.
        QTest::newRow("1-10") << "1-10" << QList<int>{2, 3, 7};
        QTest::newRow("2 - 4") << "2 - 4" << QList<int>{2, 3};
        QTest::newRow("-5") << "-5" << QList<int>{2, 3};
        QTest::newRow("8-5") << "8-5" << QList<int>{7};
        QTest::newRow("12-7") << "12-7" << QList<int>{7, 11, 12};
        QTest::newRow("0-0") << "0-0" << QList<int>{};
        QTest::newRow("20-30") << "20-30" << QList<int>{};
    }
    void rangeLoad() {
        QFETCH(QString, gtfz);
        QFETCH(QList<int>, groups);
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        // Groups are inserted out of order so that the sorted output has to come from the query.
        // Group 3 gets an empty title.
        for (int xh : {1, 4, 5, 12, 7, 2, 11, 3})
            QVERIFY(addGroup(xh, 0, {}, xh == 3 ? QString() : QStringLiteral("第%1课").arg(xh)));
        // Positions are inserted as 2 and then 1, yet the expected rows list position 1 first.
        // Each lx2 starts with a /…/ transcription that goes to yb.
        for (int xh : {12, 7, 2, 11, 3})
            for (int xh1 : {2, 1})
                QVERIFY(addWord(xh, xh1, QStringLiteral("w%1_%2").arg(xh).arg(xh1),
                                QStringLiteral("/w%1/ n. 词").arg(xh1)));

        const auto list = mikvt::makeWordList();
        QList<int> zxh;
        const mikvt::LoadResult load = mikvt::gtfzload(kvt::sqlca(), gtfz, *list, zxh);
        QVERIFY2(load.ok, qPrintable(load.text));
        QCOMPARE(zxh, groups);
        QStringList expected;
        for (int xh : groups) {
            expected << QStringLiteral("%1|%2|").arg(xh).arg(
                xh == 3 ? "" : "第" + QString::number(xh) + "课");
            for (int xh1 : {1, 2})
                expected << QStringLiteral("w%1_%2|n. 词|/w%2/").arg(xh).arg(xh1);
        }
        QCOMPARE(rows(*list), expected);
    }

    // A cursor that cannot be opened: the error with SQLite's code, and
    // nothing written.
    void cursorError() {
        kvt::test::ProgramFolder folder;
        QVERIFY(folder.connect());
        QVERIFY(addDueBank());
        const mikvt::DueRead due = mikvt::wfxzq(kvt::sqlca(), kDay, kFxd);
        QVERIFY(due.result.ok);
        // The due groups were read before fb was dropped, so fxsjload reaches the failing cursor
        // with a non-empty group list.
        kvt::test::execSql("DROP TABLE fb");

        const auto list = mikvt::makeWordList();
        const mikvt::LoadResult words =
            mikvt::fxsjload(kvt::sqlca(), due.groups, int(due.groups.size()), *list);
        QVERIFY(!words.ok);
        QCOMPARE(words.code, 1); // SQLITE_ERROR
        QVERIFY(!words.text.isEmpty());
        // No rows are written before the failure is reported.
        QCOMPARE(list->rowCount(), 0);

        QList<int> zxh;
        const mikvt::LoadResult range = mikvt::gtfzload(kvt::sqlca(), "1-100", *list, zxh);
        QVERIFY(!range.ok);
        QCOMPARE(range.code, 1);
        // gtfzload fails on the same missing table and leaves zxh empty.
        QVERIFY(zxh.isEmpty());

        // Dropping zb as well makes wfxzq itself fail, with code 1 and no groups.
        kvt::test::execSql("DROP TABLE zb");
        const mikvt::DueRead noTable = mikvt::wfxzq(kvt::sqlca(), kDay, kFxd);
        QVERIFY(!noTable.result.ok);
        QCOMPARE(noTable.result.code, 1);
        QVERIFY(noTable.groups.isEmpty());
    }
};

KVT_REGISTER_TEST(TestSources)
#include "test_sources.moc"
