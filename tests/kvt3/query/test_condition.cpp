// The combined query's condition apart from its window: the rows built into
// a tree, its text and its statement on the bank, and saved texts read back.
#include "query_fixture.h"

#include <kvt3/query/condition.h>
#include <kvt3/query/query_dao.h>

#include <algorithm>

using namespace querytest;
namespace c = kvt3::query::cond;

namespace {

// The ids of the bank's rows the condition's statement finds, sorted; one
// id -1 when the statement fails.
QList<qint64> found(const c::Node& condition) {
    // The grid takes the query window's columns so the 编号 heading can be looked up. A failed
    // retrieve gives the lone id -1, which no expected list holds, so a statement the bank rejects
    // fails the comparison instead of passing as an empty match.
    rt::GridData grid(kvt3::query::fbcxColumns());
    if (!kvt3::query::dao::rowsWhere(condition).retrieve(grid, kvt::sqlca()).ok())
        return {-1};
    QList<qint64> out;
    // Grid rows count from 1, so the loop runs up to and including rowCount.
    for (int row = 1; row <= grid.rowCount(); ++row)
        out << grid.item(row, QStringLiteral("编号")).toLongLong();
    // Sorting makes the comparison independent of the order in which the statement returns rows.
    std::sort(out.begin(), out.end());
    return out;
}

// The value is everything after the second blank, kept whole: "1 4  apple " gives " apple ", and
// "6 5 " gives an empty value. An item that is not a number becomes 0 through toInt.
c::Row row(const QString& text) {
    // "column kind value": the two item numbers, then the value as typed.
    return {text.section(u' ', 0, 0).toInt(), text.section(u' ', 1, 1).toInt(),
            text.section(u' ', 2)};
}

} // namespace

// Tests building conditions from two rows, the canonical text, the parser's refusals and
// precedence, and the rows a condition selects on the test bank.
class TestCondition : public QObject {
    Q_OBJECT
private slots:
    // Each case gives two rows, a combiner number cast to c::Combiner, the expected text and the
    // expected ids. The rows show 1 giving "and", 2 giving "or" and 3 giving "and  not", with two
    // blanks.
    void builtFromTheRows_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("combiner");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("ids");

        // An empty value in row 2 drops that row, so the combiner number has no effect and only
        // row 1's text remains.
        QTest::newRow("row 2 empty, any combiner") << "1 1 ap" << 2 << "6 5 "
                                                   << "da like 'ap%'" << QList<qint64>{1, 9};
        QTest::newRow("or a number")
            << "1 1 ap" << 2 << "6 5 4"
            << "da like 'ap%' or xh>4" << QList<qint64>{1, 9, 12, 13, 14, 15, 16, 17, 18};
        // The typed value null is compared as the text 'null', not as "is null".
        QTest::newRow("and not") << "2 3 猫" << 3 << "4 4 null"
                                 << "lx2 like '%猫%' and  not qbf='null'" << QList<qint64>{4};
        QTest::newRow("number equal, and not like")
            << "8 4 12" << 1 << "1 8 ing"
            << "编号=12 and da not like '%ing%'" << QList<qint64>{12};
        QTest::newRow("text equal") << "1 4 apple" << 1 << "1 4 "
                                    << "da='apple'" << QList<qint64>{1, 9};
        // Blanks around the value survive into the quoted literal, so no row matches.
        QTest::newRow("blanks kept in the quotes") << "1 4  apple " << 1 << "1 1 "
                                                   << "da=' apple '" << QList<qint64>{};
        // Kind 7 takes the user's own quotes as the literal's bounds, while the unquoted "n't"
        // below is wrapped and doubled.
        QTest::newRow("unequal with the user's apostrophes")
            << "1 7 'apple'" << 1 << "6 6 2"
            << "da<>'apple' and xh<2" << QList<qint64>{2, 3, 8, 10, 11};
        QTest::newRow("an apostrophe doubled, its value bound")
            << "1 3 n't" << 1 << "1 1 "
            << "da like '%n''t%'" << QList<qint64>{7};
        // A literal that is already written correctly is kept as typed, with no second doubling.
        QTest::newRow("a written apostrophe in a literal")
            << "1 7 'don''t'" << 1 << "6 5 2"
            << "da<>'don''t' and xh>2" << QList<qint64>{6, 12, 13, 14, 15, 16, 17, 18};
        QTest::newRow("end match") << "5 2 门" << 1 << "1 1 "
                                   << "hbf like '%门'" << QList<qint64>{5};
        // The whole value becomes one literal with each apostrophe doubled, so the statement looks
        // for that odd text and finds nothing.
        QTest::newRow("no SQL from a value") << "1 4 x' or '1'='1" << 1 << "1 1 "
                                             << "da='x'' or ''1''=''1'" << QList<qint64>{};
    }
    void builtFromTheRows() {
        QFETCH(QString, first);
        QFETCH(int, combiner);
        QFETCH(QString, second);
        QFETCH(QString, text);
        QFETCH(QList<qint64>, ids);
        Bank b;
        QVERIFY(b.ready);
        // The int from the data is cast straight to the enum, so the numbers 1 to 3 must match its
        // order.
        const c::Built built = c::build(row(first), c::Combiner(combiner), row(second));
        QVERIFY2(built.ok(), qPrintable(built.refusal));
        QCOMPARE(c::text(built.condition), text);
        QCOMPARE(found(built.condition), ids);
        // The text saved reads back as the same tree.
        const c::Parsed back = c::parse(text);
        QVERIFY2(back.ok(), qPrintable(back.refusal));
        // Comparing trees rather than texts shows that parse rebuilds exactly what build made.
        QVERIFY(back.condition == built.condition);
    }

    // Refusals are exact strings: the fixed message for an incomplete row 1, or the prefix bad
    // followed by the offending value.
    void refusedRows_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("refusal");
        const QString bad = QStringLiteral("条件格式不正确，无法识别：");
        QTest::newRow("row 1 empty") << "1 1 "
                                     << "1 1 a"
                                     << "第一行查询条件组合不完整，不能进行查询";
        // With kind 7, unquoted text is refused, although kind 3 in the cases above wraps the same
        // kind of value itself.
        QTest::newRow("unequal text without apostrophes") << "1 7 ab"
                                                          << "1 1 " << bad + "ab";
        QTest::newRow("greater with a half literal") << "3 5 'ab"
                                                     << "1 1 " << bad + "'ab";
        QTest::newRow("literal and more") << "3 6 'a' or 1=1"
                                          << "1 1 " << bad + "'a' or 1=1";
        QTest::newRow("lone apostrophe inside") << "3 6 'a'b'"
                                                << "1 1 " << bad + "'a'b'";
        QTest::newRow("number column, text") << "6 4 ten"
                                             << "1 1 " << bad + "ten";
        QTest::newRow("number column, SQL") << "7 5 1 or 1=1"
                                            << "1 1 " << bad + "1 or 1=1";
        // A quoted literal is refused on a number column, even when it holds digits.
        QTest::newRow("number column, literal") << "8 6 '5'"
                                                << "1 1 " << bad + "'5'";
        // Row 1 is fine here, so the refusal comes from row 2 and names its value.
        QTest::newRow("row 2 refused") << "1 1 a"
                                       << "8 4 12a" << bad + "12a";
    }
    void refusedRows() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, refusal);
        // The combiner is held at Or, so each refusal comes from the rows alone.
        const c::Built built = c::build(row(first), c::Combiner::Or, row(second));
        QCOMPARE(built.refusal, refusal);
    }

    // The canonical form lower-cases keywords and column names, writes != as <>, puts single
    // blanks around "and" and "or", and keeps only the brackets that the precedence needs.
    void parsed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("canonical"); // text() of the tree read
        QTest::newRow("joined lines") << "da like 'ab%'or xh>10"
                                      << "da like 'ab%' or xh>10";
        QTest::newRow("any case") << "DA Like 'a%' AnD NOT Xh1 >= -3 oR 编号 != 7"
                                  << "da like 'a%' and  not xh1>=-3 or 编号<>7";
        // "and" binds tighter, so the text needs no brackets to keep its meaning.
        QTest::newRow("and binds closer") << "xh=1 or xh=2 and xh=3"
                                          << "xh=1 or xh=2 and xh=3";
        QTest::newRow("brackets kept where needed")
            << "(xh=1 or xh=2) and not (da like 'a%' or lx3 is not null)"
            << "(xh=1 or xh=2) and  not (da like 'a%' or lx3 is not null)";
        QTest::newRow("brackets dropped where not") << "((xh=1)) and (da='a''b')"
                                                    << "xh=1 and da='a''b'";
        QTest::newRow("tabs and line ends are blanks") << "qbf\tis null\nand hbf not like 'x'"
                                                       << "qbf is null and hbf not like 'x'";
        // "and" chains nest to the left, as the precedence test checks, so a group on the right
        // has to keep its brackets.
        QTest::newRow("right-hand group") << "xh=1 and (xh=2 and xh=3)"
                                          << "xh=1 and (xh=2 and xh=3)";
    }
    void parsed() {
        QFETCH(QString, text);
        QFETCH(QString, canonical);
        const c::Parsed p = c::parse(text);
        QVERIFY2(p.ok(), qPrintable(p.refusal));
        QCOMPARE(c::text(p.condition), canonical);
        // Reading the canonical text again must give the same tree, so text() is a fixed point of
        // parse.
        const c::Parsed again = c::parse(canonical);
        QVERIFY(again.ok() && again.condition == p.condition);
    }

    void precedence() {
        // The tree, not only its text: "and" before "or", "not" before both.
        using c::Column;
        using c::Op;
        const c::Node x1 = c::test(Column::Xh, Op::Eq, qint64(1));
        const c::Node x2 = c::test(Column::Xh, Op::Eq, qint64(2));
        const c::Node x3 = c::test(Column::Xh, Op::Eq, qint64(3));
        QVERIFY(c::parse("xh=1 or xh=2 and xh=3").condition == c::either(x1, c::both(x2, x3)));
        QVERIFY(c::parse("not xh=1 and xh=2").condition == c::both(c::negation(x1), x2));
        QVERIFY(c::parse("xh=1 and xh=2 and xh=3").condition == c::both(c::both(x1, x2), x3));
        // A number and a text are not the same value.
        QVERIFY(!(c::parse("xh=1").condition == c::parse("xh='1'").condition));
    }

    // token is the place where parse gives up, wrapped into the message by c::unreadable. It is
    // empty when the input ends too soon.
    void refusedTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("token");
        QTest::newRow("lines run together") << "xh>10 andda like 'a%'"
                                            << "andda";
        QTest::newRow("saved twice") << "da like 'ab%'da like 'ab%'"
                                     << "da";
        QTest::newRow("a second statement") << "da='a'; drop table fb"
                                            << ";";
        QTest::newRow("only a statement") << "; drop table fb"
                                          << ";";
        QTest::newRow("a comment") << "da='a' -- or 1=1"
                                   << "--";
        QTest::newRow("a block comment") << "da='a' /* x */"
                                         << "/*";
        QTest::newRow("a function") << "length(da)>3"
                                    << "length";
        QTest::newRow("a subquery") << "da in (select da from fb)"
                                    << "in";
        QTest::newRow("an unknown column") << "password='x'"
                                           << "password";
        QTest::newRow("column to column") << "da=lx2"
                                          << "lx2";
        QTest::newRow("like a number") << "xh like 5"
                                       << "5";
        QTest::newRow("an open text") << "da='ab"
                                      << "'ab";
        QTest::newRow("a fraction") << "xh=1.5"
                                    << ".";
        QTest::newRow("an unclosed bracket") << "(xh=1"
                                             << "";
        QTest::newRow("a dangling or") << "xh=1 or"
                                       << "";
        QTest::newRow("is not a null") << "da is 'x'"
                                       << "'x'";
        QTest::newRow("a number too big") << "xh=99999999999999999999"
                                          << "99999999999999999999";
        // 150 nested brackets are refused at a "(", so the depth limit lies below 150.
        QTest::newRow("brackets too deep")
            << QString(150, u'(') + "xh=1" + QString(150, u')') << "(";
        // Marks that count as numbers but are neither digits nor letters.
        QTest::newRow("a circled number") << "xh=①"
                                          << "①";
        QTest::newRow("a superscript") << "xh1 > ² or xh=1"
                                       << "²";
        QTest::newRow("a fraction mark") << "½"
                                         << "½";
        QTest::newRow("a Roman numeral") << "编号<Ⅷ"
                                         << "Ⅷ";
        // 501 terms are refused while 500 are read in fiveHundredTermsRead, so the cap lies
        // between them. The token is the rest of the text cut short with an ellipsis.
        QStringList many(501, "xh=1");
        QTest::newRow("501 terms") << many.join(" or ") << "or xh…";
        QStringList more(50000, "xh=1");
        // The token keeps the text's own upper case, "OR".
        QTest::newRow("50,000 terms") << more.join(" OR ") << "OR xh…";
    }
    void refusedTexts() {
        QFETCH(QString, text);
        QFETCH(QString, token);
        QCOMPARE(c::parse(text).refusal, c::unreadable(token));
    }

    void fiveHundredTermsRead() {
        QStringList terms(500, "xh=1");
        QVERIFY(c::parse(terms.join(" and ")).ok());
    }

    // Every comparison the saved text knows, read back: its text and the
    // rows it selects.
    void savedComparisons_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("ids");
        // five holds the seven ids 12 to 18, the rows the ">" case selects with xh>3.
        const QList<qint64> five{12, 13, 14, 15, 16, 17, 18};
        QTest::newRow("=") << "xh=2" << QList<qint64>{4, 5};
        // xh<>0 leaves out 8 to 11, the same ids that xh<1 finds.
        QTest::newRow("<>") << "xh<>0" << QList<qint64>{1, 2, 3, 4, 5, 6, 7} + five;
        QTest::newRow("<") << "xh<1" << QList<qint64>{8, 9, 10, 11};
        QTest::newRow(">") << "xh>3" << five;
        QTest::newRow("<=") << "xh<=1" << QList<qint64>{1, 2, 3, 8, 9, 10, 11};
        QTest::newRow(">=") << "xh>=3" << QList<qint64>{6, 7} + five;
        QTest::newRow("like") << "da like 'p%'" << QList<qint64>{3, 8};
        QTest::newRow("not like") << "da not like '%e%'"
                                  << QList<qint64>{2, 4, 5, 7, 10, 11, 12, 13, 15, 17};
        // Here a real null is asked for, unlike the 'null' text in builtFromTheRows.
        QTest::newRow("is null") << "qbf is null" << QList<qint64>{8, 9, 10};
        QTest::newRow("is not null")
            << "hbf is not null" << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 11} + five;
        // Text columns compare in text order, so the two bounds pick out only row 16.
        QTest::newRow("text compared") << "da>='t' and da<'u'" << QList<qint64>{16};
    }
    void savedComparisons() {
        QFETCH(QString, text);
        QFETCH(QList<qint64>, ids);
        Bank b;
        QVERIFY(b.ready);
        const c::Parsed p = c::parse(text);
        QVERIFY2(p.ok(), qPrintable(p.refusal));
        // Each input is already canonical, so text() must give it back unchanged.
        QCOMPARE(c::text(p.condition), text);
        QCOMPARE(found(p.condition), ids);
    }
};

KVT_REGISTER_TEST(TestCondition)
#include "test_condition.moc"
