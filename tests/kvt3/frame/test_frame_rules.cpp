// The frame's rules without its windows: the main window's first
// activation, the login and its change, the review list and its batch change.
#include "kvt3_session.h"

#include <kvt3/frame/first_activation.h>
#include <kvt3/frame/frame_dao.h>
#include <kvt3/frame/login.h>
#include <kvt3/frame/login_change.h>
#include <kvt3/frame/review_list.h>

#include <db/database.h>
#include <db/password.h>
#include <grid/grid_data.h>

#include <QSqlQuery>
#include <QTest>

using kvt::test::execSql;

Q_DECLARE_METATYPE(kvt3::LoginField)
Q_DECLARE_METATYPE(std::optional<kvt3::LoginField>)

namespace {

// A fixed "today" keeps every day-based row and due check independent of the clock; each `Listed`
// date is counted back from it.
const QDate kToday(2026, 3, 20);

// What an operation said, box by box.
struct Said {
    // Titles and texts are collected in the order the boxes were shown, so tests can compare the
    // whole sequence an operation produced.
    QStringList titles;
    QStringList texts;
    // The returned `Talk` captures `this`, so the `Said` must outlive every call through it; it
    // answers `First` to every box without showing anything.
    rt::Talk talk() {
        return rt::Talk([this](const rt::MessageRequest& r) {
            titles << r.title;
            texts << r.text;
            return rt::Answer::First;
        });
    }
};

// A session on a connected bank, its login row set.
struct Db : kvt3::test::Session {
    // Both arguments default to empty strings; the session must be ready before the login row is
    // written.
    explicit Db(const QVariant& user = QString(), const QVariant& pw = QString()) {
        QVERIFY(ready);
        setLogin(user, pw);
    }
    // Reads the user back through the same dao the frame uses, so the check covers what the frame
    // would see.
    QString user() { return kvt3::dao::storedLogin(kvt::sqlca()).user; }
    // Returns the raw `pw` column of the first row, or an empty string if the query fails or the
    // table is empty; this shows whether a password is stored plain or hashed.
    QString pw() {
        QSqlQuery q(kvt::sqlca());
        return q.exec("SELECT pw FROM password") && q.next() ? q.value(0).toString() : QString();
    }
};

// The review list with rows "xh cs daysBefore", learned before kToday.
struct Listed : rt::GridData {
    // Each row is split on single spaces into group number, count and days back; the title is "g"
    // plus the number. For example, "7 3 4" gives group 7, title "g7", count 3, learned
    // 2026-03-16. The values follow the column order of `reviewColumns`, and a row with fewer than
    // three fields would index past the split list.
    explicit Listed(const QStringList& rows) : rt::GridData(kvt3::reviewColumns()) {
        for (const QString& r : rows) {
            const QStringList v = r.split(' ');
            appendRow({v[0].toInt(), "g" + v[0], v[1].toInt(),
                       kvt::dateValue(kToday.addDays(-v[2].toInt()))});
        }
    }
};

// The review cycle is parsed once here and shared by every review test below.
const kvt3::Offsets kFxd = kvt3::parseReviewCycle("1t2t4t7t15t30t60t");

} // namespace

// Each test slot with a `_data` sibling runs once per row that the sibling adds.
class TestFrameRules : public QObject {
    Q_OBJECT
private slots:
    // Events: a = activated, p = painted, m = the audio module runs what
    // waits for it. Each speech set-up takes the next result.
    void firstActivation_data() {
        QTest::addColumn<QString>("events");
        QTest::addColumn<QList<bool>>("speech");
        QTest::addColumn<bool>("reenters"); // the set-up's box re-activates the window
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("due");
        QTest::addColumn<bool>("pending");
        // The full run order: list first, then count, then speech.
        const QStringList all{"list", "count", "speech"};
        QTest::newRow("activated, drawn, module in")
            << "apm" << QList<bool>{true} << false << all << false << false;
        QTest::newRow("drawn first")
            << "pam" << QList<bool>{true} << false << all << false << false;
        // With no paint the speech set-up is held back, so only the list runs and the activation
        // stays due with speech pending.
        QTest::newRow("waits for the paint")
            << "am" << QList<bool>{true} << false << QStringList{"list"} << true << true;
        QTest::newRow("waits for the module")
            << "ap" << QList<bool>{true} << false << QStringList{"list"} << true << true;
        QTest::newRow("once through, never again")
            << "aapmapm" << QList<bool>{true} << false << all << false << false;
        // The first speech set-up returns false, so the run stays due; the next activation plus
        // module run repeats list and speech but not count.
        QTest::newRow("ended early runs again")
            << "apmam" << QList<bool>{false, true} << false
            << QStringList{"list", "count", "speech", "list", "speech"} << false << false;
        QTest::newRow("ended early stays due")
            << "apm" << QList<bool>{false} << false << all << true << false;
        // Extra paints before and after the activation start no second run.
        QTest::newRow("drawn twice counts once")
            << "ppamp" << QList<bool>{true} << false << all << false << false;
        // Here the speech callback itself calls `activated`; that nested call starts no run, and
        // the false result leaves the activation due.
        QTest::newRow("a box of the set-up is no new run")
            << "apmm" << QList<bool>{false} << true << all << true << false;
    }
    void firstActivation() {
        QFETCH(QString, events);
        QFETCH(QList<bool>, speech);
        QFETCH(bool, reenters);
        QFETCH(QStringList, steps);
        QFETCH(bool, due);
        QFETCH(bool, pending);
        QStringList done;
        // Deferred functions queue here until an 'm' event drains them, which stands for the audio
        // module running what waits for it.
        QList<std::function<void()>> waiting;
        // The speech callback needs the object before it exists, so it reaches it through this
        // pointer, which is filled in right after construction.
        kvt3::FirstActivation* self = nullptr;
        kvt3::FirstActivation first({[&] { done << "list"; },
                                     [&](std::function<void()> f) { waiting << f; },
                                     [&] {
                                         done << "speech";
                                         if (reenters)
                                             self->activated();
                                         // `takeFirst` on an empty list is undefined, so each row
                                         // must give one result per speech set-up its events
                                         // cause.
                                         return speech.takeFirst();
                                     },
                                     [&] { done << "count"; }});
        self = &first;
        for (QChar e : events) {
            if (e == 'a')
                first.activated();
            else if (e == 'p')
                first.painted();
            else
                while (!waiting.isEmpty())
                    waiting.takeFirst()();
        }
        QCOMPARE(done, steps);
        QCOMPARE(first.due(), due);
        QCOMPARE(first.speechPending(), pending);
    }

    void loginFace_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("face");
        // Without a connection the face is `Register` whatever the row holds.
        QTest::newRow("no connection") << false << "" << int(kvt3::LoginFace::Register);
        QTest::newRow("empty login row") << true << "" << int(kvt3::LoginFace::Admit);
        QTest::newRow("a user") << true << "ann" << int(kvt3::LoginFace::Ask);
    }
    void loginFace() {
        QFETCH(bool, connected);
        QFETCH(QString, user);
        QFETCH(int, face);
        // The login row holds the given user with an empty password.
        Db db(user, "");
        QCOMPARE(int(kvt3::loginFace(connected, kvt::sqlca())), face);
    }

    void checkLogin_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("tries");
        QTest::addColumn<bool>("admitted");
        QTest::addColumn<int>("triesAfter");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("ends");
        // The refusal shown after a wrong try that does not end the login.
        const QString again = "请输入正确的用户名或密码";
        QTest::newRow("empty row lets anyone in") << ""
                                                  << "bob"
                                                  << "x" << 1 << true << 1 << "" << false;
        QTest::newRow("right password") << "ann"
                                        << "ann"
                                        << "pw" << 2 << true << 2 << "" << false;
        // An empty name is neither admitted nor counted as a try, and no refusal text is given.
        QTest::newRow("no name: nothing") << "ann"
                                          << ""
                                          << "pw" << 2 << false << 2 << "" << false;
        // `tries` counts attempts before this one; the comparison is case-sensitive, so "PW" fails
        // and the count goes from 1 to 2.
        QTest::newRow("first wrong") << "ann"
                                     << "ann"
                                     << "PW" << 1 << false << 2 << again << false;
        // The right password under the wrong name is refused just the same.
        QTest::newRow("second wrong") << "ann"
                                      << "bob"
                                      << "pw" << 2 << false << 3 << again << false;
        // At three tries a wrong attempt keeps the count at 3 and sets `ends`, with its own
        // refusal text.
        QTest::newRow("third wrong ends")
            << "ann"
            << "ann"
            << "" << 3 << false << 3 << "对不起，你无权使用本系统!" << true;
    }
    void checkLogin() {
        QFETCH(QString, user);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(int, tries);
        QFETCH(bool, admitted);
        QFETCH(int, triesAfter);
        QFETCH(QString, refusal);
        QFETCH(bool, ends);
        // The stored password is a minimal-cost hash of "pw"; an empty user gets an empty
        // password.
        Db db(user, user.isEmpty() ? QString()
                                   : kvt::hashPassword("pw", kvt::HashCost::minimal()).value());
        const kvt3::LoginVerdict v =
            kvt3::checkLogin(kvt::sqlca(), kvt::HashCost::minimal(), name, typed, tries);
        QCOMPARE(v.admitted, admitted);
        QCOMPARE(v.tries, triesAfter);
        QCOMPARE(v.refusal, refusal);
        QCOMPARE(v.ends, ends);
    }

    // A plain stored password is compared as typed; a failed try leaves it plain, and a successful
    // one replaces it with a hash that still verifies the same password.
    void plainPasswordIsStoredHashed() {
        Db db("ann", "old");
        QVERIFY(
            !kvt3::checkLogin(kvt::sqlca(), kvt::HashCost::minimal(), "ann", "olD", 1).admitted);
        QCOMPARE(db.pw(), QString("old"));
        QVERIFY(kvt3::checkLogin(kvt::sqlca(), kvt::HashCost::minimal(), "ann", "old", 1).admitted);
        QVERIFY(kvt::isPasswordHash(db.pw()));
        QVERIFY(kvt::checkPassword(db.pw(), "old").admitted);
    }

    void leaveField_data() {
        using F = kvt3::LoginField;
        QTest::addColumn<kvt3::LoginField>("field");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<std::optional<kvt3::LoginField>>("next");
        QTest::addColumn<QString>("error");
        // Both lists are in field order: user, user again, password, password again.
        const QStringList agree{"ann", "ann", "pw", "pw"};
        const QStringList differ{"ann", "an", "pw", "p"};
        // Leaving the first user field moves on without comparing, even when the two entries
        // differ.
        QTest::newRow("user") << F::User << differ << std::optional(F::UserAgain) << "";
        QTest::newRow("users agree") << F::UserAgain << agree << std::optional(F::Password) << "";
        // A mismatch keeps the focus on the repeat field and shows exactly one box with the error
        // title.
        QTest::newRow("users differ")
            << F::UserAgain << differ << std::optional(F::UserAgain) << "前后用户不一致，请重输";
        QTest::newRow("password") << F::Password << differ << std::optional(F::PasswordAgain) << "";
        // An empty optional means no field follows, because the form is complete.
        QTest::newRow("passwords agree") << F::PasswordAgain << agree << std::optional<F>() << "";
        QTest::newRow("passwords differ")
            << F::PasswordAgain << differ << std::optional(F::PasswordAgain)
            << "前后密码不一致，请重输";
    }
    void leaveField() {
        QFETCH(kvt3::LoginField, field);
        QFETCH(QStringList, typed);
        QFETCH(std::optional<kvt3::LoginField>, next);
        QFETCH(QString, error);
        Said said;
        QCOMPARE(kvt3::leaveField(field, {typed[0], typed[1], typed[2], typed[3]}, said.talk()),
                 next);
        QCOMPARE(said.texts, error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(said.titles, error.isEmpty() ? QStringList() : QStringList{"错误"});
    }

    // Over a stored login "ann" / "old".
    void changeLogin_data() {
        using F = kvt3::LoginField;
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<std::optional<kvt3::LoginField>>("fix");
        QTest::addColumn<QString>("user"); // stored afterwards
        QTest::addColumn<QString>("pw");   // that verifies afterwards
        // Every row starts from user "ann" with a hashed "old"; `fix` is the field to return to,
        // or empty when none.
        QTest::newRow("both agree")
            << QStringList{"bob", "bob", "new", "new"}
            << QStringList{"用户已成功更改", "密码已成功更改"} << std::optional<F>() << "bob"
            << "new";
        // When both pairs differ, the password field is the one returned.
        QTest::newRow("both differ")
            << QStringList{"a", "b", "x", "y"}
            << QStringList{"前后新用户不一致，请重输", "前后新密码不一致，请重输"}
            << std::optional(F::Password) << "ann"
            << "old";
        // A new password under an empty user is refused with one box, the user field is returned,
        // and nothing is stored.
        QTest::newRow("password under an empty user")
            << QStringList{"", "", "new", "new"}
            << QStringList{"用户名为空时不能设置密码，请先输入新用户"} << std::optional(F::User)
            << "ann"
            << "old";
        // User and password are applied independently: the agreeing user is stored even though the
        // passwords differ.
        QTest::newRow("user changed, passwords differ")
            << QStringList{"bob", "bob", "x", "y"}
            << QStringList{"用户已成功更改", "前后新密码不一致，请重输"}
            << std::optional(F::Password) << "bob"
            << "old";
        // Here the password changes while the mismatched user is kept, and since the password was
        // applied no field is returned.
        QTest::newRow("users differ, password changed")
            << QStringList{"bob", "bo", "new", "new"}
            << QStringList{"前后新用户不一致，请重输", "密码已成功更改"} << std::optional<F>()
            << "ann"
            << "new";
    }
    void changeLogin() {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, said);
        QFETCH(std::optional<kvt3::LoginField>, fix);
        QFETCH(QString, user);
        QFETCH(QString, pw);
        Db db("ann", kvt::hashPassword("old", kvt::HashCost::minimal()).value());
        Said s;
        QCOMPARE(kvt3::changeLogin(kvt::sqlca(), kvt::HashCost::minimal(),
                                   {typed[0], typed[1], typed[2], typed[3]}, s.talk()),
                 fix);
        QCOMPARE(s.texts, said);
        QCOMPARE(db.user(), user);
        // The stored value is a hash, so the test checks verification instead of comparing
        // strings.
        QVERIFY(kvt::checkPassword(db.pw(), pw).admitted);
    }

    // Groups learned 4 days ago at count 3 and 2 days ago at count 2 are
    // due; the others are listed only.
    void reviewRows() {
        // Rows are addressed from 1: row 1 is group 7 and row 6 is group 0.
        const Listed list({"7 3 4", "2 2 4", "5 2 2", "9 9 15", "4 1 0", "0 2 5"});
        // Due groups come back in list order: row 1 (count 3, four days back) and row 3 (count 2,
        // two days back).
        QCOMPARE(kvt3::dueGroups(list, kToday, kFxd), (QList<int>{7, 5}));
        QVERIFY(kvt3::rowDue(list, 1, kToday, kFxd));
        QVERIFY(!kvt3::rowDue(list, 2, kToday, kFxd));
        // Row 4 holds count 9, so it is not due even fifteen days back.
        QVERIFY(!kvt3::rowDue(list, 4, kToday, kFxd)); // counts above 7 never are
        // Another day, other groups.
        QCOMPARE(kvt3::dueGroups(list, kToday.addDays(-2), kFxd), QList<int>{2});

        const auto look = [&](int row, const QString& column, bool current) {
            return kvt3::reviewCellLook(list, row, column, current, kToday, kFxd);
        };
        // A due row's number cell gets this colour and no border when it is not current.
        QCOMPARE(look(1, "xh", false).background, QColor(218, 5, 211));
        QVERIFY(!look(1, "xh", false).border);
        // The current row's number cell is white and bordered even though that row is not due.
        QCOMPARE(look(2, "xh", true).background, QColor(255, 255, 255));
        QVERIFY(look(2, "xh", true).border);
        // The title column gets no colour and no border, even on the current due row.
        QVERIFY(!look(1, "bt", true).background.isValid());
        QVERIFY(!look(1, "bt", true).border);

        // Starting from row 2 gives that row's group as `dxh` and every due group as `fxh`.
        const auto start = kvt3::reviewStart(list, 2, kToday, kFxd);
        QVERIFY(start);
        QCOMPARE(start->dxh, 2);
        QCOMPARE(start->fxh, (QList<int>{7, 5}));
        // Row 0 is outside the 1-based range, so no start is returned.
        QVERIFY(!kvt3::reviewStart(list, 0, kToday, kFxd));
        QCOMPARE(kvt3::reviewStart(list, 6, kToday, kFxd)->dxh, 0);

        // Rows 0 and -1 are skipped, and so is row 6, whose group is 0; the remaining rows 3 and 1
        // give their groups in the order asked.
        QCOMPARE(kvt3::selfTestGroups(list, {3, 6, 0, -1, 1}), (QList<int>{5, 7}));
    }

    void changeListedGroups_data() {
        QTest::addColumn<bool>("empty");
        // The answer is an instruction string in the form `batchInstruction` builds.
        QTest::addColumn<QVariant>("answer"); // invalid: the dialog was closed
        QTest::addColumn<bool>("ran");
        QTest::addColumn<int>("count"); // of group 1 afterwards
        QTest::addColumn<QStringList>("said");
        QTest::newRow("empty list")
            << true << QVariant("5cnone") << false << 3
            << QStringList{"在查询结果记录数为零的情况下，不能进行批量修改"};
        QTest::newRow("closed") << false << QVariant() << false << 3 << QStringList{};
        QTest::newRow("keeps all") << false << QVariant("-1cnone") << false << 3 << QStringList{};
        QTest::newRow("refused") << false << QVariant("40000cnone") << false << 3
                                 << QStringList{"学习次数超出范围(0至32767):40000"};
        QTest::newRow("count") << false << QVariant("5cnone") << true << 5 << QStringList{};
    }
    void changeListedGroups() {
        QFETCH(bool, empty);
        QFETCH(QVariant, answer);
        QFETCH(bool, ran);
        QFETCH(int, count);
        QFETCH(QStringList, said);
        Db db;
        // The stored group matches the listed row "1 3 4": count 3, learned four days before
        // `kToday`.
        execSql("INSERT INTO zb (xh, bt, cs, sj) VALUES (1, 'g', 3, '2026-03-16')");
        const Listed list(empty ? QStringList{} : QStringList{"1 3 4"});
        int asked = 0;
        // Counts how often the dialog is asked for; an invalid answer is turned into an empty
        // optional, meaning the dialog was closed.
        const auto ask = [&]() -> std::optional<QVariant> {
            ++asked;
            return answer.isValid() ? std::optional(answer) : std::nullopt;
        };
        Said s;
        QCOMPARE(kvt3::changeListedGroups(kvt::sqlca(), list, ask, kToday, kToday, kFxd, s.talk()),
                 ran);
        // An empty list is refused before the dialog is asked for.
        QCOMPARE(asked, empty ? 0 : 1);
        QCOMPARE(s.texts, said);
        QSqlQuery q(kvt::sqlca());
        QVERIFY(q.exec("SELECT cs FROM zb WHERE xh = 1") && q.next());
        // The count is read back from the table, so a refused or kept instruction must leave it at
        // 3.
        QCOMPARE(q.value(0).toInt(), count);
    }

    void batchInstruction_data() {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("byToday");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("instruction");
        // Automatic instructions ignore the typed count and date and only mark whether they go by
        // today.
        QTest::newRow("by today") << true << true << "4"
                                  << "2024-01-05"
                                  << "zd1_none";
        QTest::newRow("by the program date") << true << false << "4"
                                             << ""
                                             << "zd2_none";
        // A date with no digits, such as "--" or " - - ", becomes "none".
        QTest::newRow("untyped date") << false << true << "-1"
                                      << "--"
                                      << "-1cnone";
        QTest::newRow("blank date") << false << true << "3"
                                    << " - - "
                                    << "3cnone";
        QTest::newRow("date") << false << false << "4"
                              << "2024-01-05"
                              << "4c2024-01-05";
        // A partly typed date is kept as typed, and an empty count stays empty before the 'c'.
        QTest::newRow("part of a date") << false << true << ""
                                        << "2024--"
                                        << "c2024--";
    }
    void batchInstruction() {
        QFETCH(bool, automatic);
        QFETCH(bool, byToday);
        QFETCH(QString, count);
        QFETCH(QString, date);
        QFETCH(QString, instruction);
        QCOMPARE(kvt3::batchInstruction(automatic, byToday, count, date), instruction);
    }

    void timeMachineOffset() {
        // The typed answer is read as a whole number of days, negatives included.
        QCOMPARE(kvt3::timeMachineOffset(QVariant("-10"), 7), -10);
        QCOMPARE(kvt3::timeMachineOffset(QVariant("0"), 7), 0);
        // With no answer the given fallback is returned unchanged.
        QCOMPARE(kvt3::timeMachineOffset(std::nullopt, 7), 7); // the close box
    }
};

// The moc output is included here because the `Q_OBJECT` class is declared in this source file.
KVT_REGISTER_TEST(TestFrameRules)
#include "test_frame_rules.moc"
