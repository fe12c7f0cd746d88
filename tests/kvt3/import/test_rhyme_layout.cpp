// The rhyme layouts, row by row: what each row yields, and the refusals
// with their boxes.
#include "scripted.h"

#include <kvt3/import/rhyme_layout.h>

#include <QTest>

using kvt3::import::RhymeLayout;
using kvt3::import::RhymeRow;

namespace {

// One line per row: its kind and fields, or the texts of its boxes.
QString describe(const RhymeRow& r) {
    // Each kind prints its fields joined by "|". A Rejected row falls out of the switch to its
    // boxes, each written as title:text, joined by " / ".
    const QString bar = QStringLiteral("|");
    switch (r.kind) {
    case RhymeRow::Kind::Title:
        return QStringLiteral("title|") + r.title + bar + QString::number(r.number) + bar +
               r.digitCode + bar + r.association;
    case RhymeRow::Kind::Word:
        return QStringLiteral("word|") + r.word + bar + r.meaning + bar + r.front + bar + r.back +
               bar + QString::number(r.wz1);
    case RhymeRow::Kind::Rejected:
        break;
    }
    QStringList texts;
    for (const auto& b : r.boxes)
        texts << b.title + QStringLiteral(":") + b.text;
    return QStringLiteral("rejected|") + texts.join(QStringLiteral(" / "));
}

// The first box of the bracket refusal and the start of the second, whose text each case's
// expected string goes on with.
const QString kBracketBox =
    QStringLiteral("提示:在口诀标题中,要么无[],要么[]为二个,否则不符合导入条件 / 提示:位置");

// The single box for a title whose digits break the rules. title is the text before the first
// bracket, digit included, as "书1" shows.
QString digitBox(const QString& title) {
    return QStringLiteral("rejected|提示:标题为:") + title +
           QStringLiteral("格式不符合导入条件。标题[]外不能有阿拉伯数字，[]内不能有空格");
}

} // namespace

class TestRhymeLayout : public QObject {
    Q_OBJECT
private slots:
    void chooseLayout_data() {
        QTest::addColumn<bool>("simple");
        QTest::addColumn<QString>("row2");
        QTest::addColumn<int>("layout");
        // A simple file gives Tab even with '#' in row 2. Otherwise, a '#' in row 2 picks Hash,
        // and its absence picks Bracket.
        QTest::newRow("simple is tab") << true << "a#b(c)" << int(RhymeLayout::Tab);
        QTest::newRow("hash in row 2") << false << "猫#cat(猫)" << int(RhymeLayout::Hash);
        QTest::newRow("no hash") << false << "第二组" << int(RhymeLayout::Bracket);
    }
    void chooseLayout() {
        QFETCH(bool, simple);
        QFETCH(QString, row2);
        QFETCH(int, layout);
        QCOMPARE(int(kvt3::import::chooseLayout(simple, row2)), layout);
    }

    // Rows read in turn through one state; the last one is looked at.
    void rows_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("expected");
        // wz1 is the byte place, counted from 1, where the word starts: 小猫钓鱼 is 8 bytes, so "fish"
        // gives 9, and a word at the front gives 1. Bracket rows lower-case the word and back,
        // while Hash and Tab keep the case.
        const int b = int(RhymeLayout::Bracket), h = int(RhymeLayout::Hash),
                  t = int(RhymeLayout::Tab);
        const QString zoo = QStringLiteral("动物园[12][一二]记住动物");

        // Two bracket pairs give the number from the first pair and the code from the second, and
        // everything from the first bracket on becomes the association.
        QTest::newRow("bracketed title")
            << b << QStringList{zoo} << "title|动物园|12|一二|[12][一二]记住动物";
        QTest::newRow("full-width meaning, lower-cased")
            << b << QStringList{zoo, "小猫钓鱼Fish（鱼）真快乐"}
            << "word|fish|鱼|小猫钓鱼|fish（鱼）真快乐|9";
        QTest::newRow("half-width meaning") << b << QStringList{zoo, "老虎TIGER(虎)山中王"}
                                            << "word|tiger|虎|老虎|tiger(虎)山中王|5";
        QTest::newRow("plain title") << b << QStringList{zoo, "水果店"} << "title|水果店|0||";
        QTest::newRow("empty row") << b << QStringList{""} << "title||0||";
        QTest::newRow("word first: empty front")
            << b << QStringList{"Fish(鱼)"} << "word|fish|鱼||fish(鱼)|1";
        // One pair alone is refused. Once a two-pair title has gone through the same state, a
        // one-pair title is taken, with an empty code.
        QTest::newRow("one pair") << b << QStringList{"动物园[12]"}
                                  << "rejected|" + kBracketBox + "0|0|10|7";
        QTest::newRow("one pair after two") << b << QStringList{zoo, "山[3]"} << "title|山|3||[3]";
        // A third pair is used for neither number nor code and stays only in the association.
        QTest::newRow("three pairs")
            << b << QStringList{"春[5][一][二]"} << "title|春|5|一|[5][一][二]";
        QTest::newRow("bracket before a word")
            << b << QStringList{"[啊fish(鱼)"} << "rejected|" + kBracketBox + "0|0|0|1";
        QTest::newRow("space in number") << b << QStringList{"书[1 2][一]"} << digitBox("书");
        QTest::newRow("digit outside") << b << QStringList{"书1[2][一]"} << digitBox("书1");
        QTest::newRow("digits in code") << b << QStringList{"书[2][12]"} << digitBox("书");
        QTest::newRow("empty first pair") << b << QStringList{"书[][一]"} << digitBox("书");
        QTest::newRow("zero") << b << QStringList{"书[0][一]"} << digitBox("书");
        // 2147483648 is one past the largest 32-bit signed int and is refused. 2147483647 is
        // taken, and so is 40000, which is above 16 bits.
        QTest::newRow("past 32 bits") << b << QStringList{"书[2147483648][一]"} << digitBox("书");
        QTest::newRow("largest") << b << QStringList{"书[2147483647][一]"}
                                 << "title|书|2147483647|一|[2147483647][一]";
        QTest::newRow("past 16 bits")
            << b << QStringList{"书[40000][一]"} << "title|书|40000|一|[40000][一]";
        // 丄 is 81 41 and 乕 81 5B: their second bytes are no letter and no bracket.
        QTest::newRow("trail byte A")
            << b << QStringList{"丄丄Fish(鱼)"} << "word|fish|鱼|丄丄|fish(鱼)|5";
        QTest::newRow("trail byte [") << b << QStringList{"乕春"} << "title|乕春|0||";
        QTest::newRow("trail byte in meaning")
            << b << QStringList{"Fish(丄)"} << "word|fish|丄||fish(丄)|1";
        // When both kinds of opening parenthesis appear, the full-width pair wins, and "cat(x"
        // becomes the word. Pairs of one half-width and one full-width parenthesis are accepted in
        // either order.
        QTest::newRow("both openings: full-width")
            << b << QStringList{"猫cat(x（猫）"} << "word|cat(x|猫|猫|cat(x（猫）|3";
        QTest::newRow("full open, half close")
            << b << QStringList{"猫cat（猫)"} << "word|cat|猫|猫|cat（猫)|3";
        QTest::newRow("half open, full close")
            << b << QStringList{"猫cat(猫）"} << "word|cat|猫|猫|cat(猫）|3";
        // Refusals name the row by its number n, here 2.
        QTest::newRow("no parentheses")
            << b << QStringList{"一组", "猫cat 猫"} << "rejected|提示:第2行的释义不在括号中";
        QTest::newRow("parentheses before the word")
            << b << QStringList{"(猫)cat"} << "rejected|提示:第1行的释义不在括号中";
        QTest::newRow("only an opening one")
            << h << QStringList{"猫#cat(猫"} << "rejected|提示:第1行的释义不在括号中";

        QTest::newRow("hash title") << h << QStringList{"第二组"} << "title|第二组|0||";
        QTest::newRow("hash word") << h << QStringList{"小猫爱吃#fish(鱼)天天有#"}
                                   << "word|fish|鱼|小猫爱吃|fish(鱼)天天有|9";
        QTest::newRow("hash full-width") << h << QStringList{"大象#Elephant（象）鼻子长"}
                                         << "word|Elephant|象|大象|Elephant（象）鼻子长|5";
        // The spaces around the word go, and one trailing '#' is dropped from the back, which
        // leaves "cat(猫)#".
        QTest::newRow("hash: one # off, spaces off")
            << h << QStringList{"猫# cat(猫)## "} << "word|cat|猫|猫|cat(猫)#|3";

        QTest::newRow("tab title") << t << QStringList{"第三组"} << "title|第三组|0||";
        // With the word first, the text before a colon becomes both meaning and front, and the
        // back is the rest joined to the word by "-". Without a colon, front and back are the
        // literal "null". wz1 is the word's length plus one: "Tiger" gives 6.
        QTest::newRow("tab word first, colon")
            << t << QStringList{"fish\t鱼:小猫爱吃"} << "word|fish|鱼|鱼|小猫爱吃-fish|5";
        QTest::newRow("tab word first, no colon")
            << t << QStringList{"Tiger\t老虎"} << "word|Tiger|老虎|null|null|6";
        QTest::newRow("tab rhyme first") << t << QStringList{"小猫爱吃\tfish(鱼)天天有"}
                                         << "word|fish|鱼|小猫爱吃|fish(鱼)天天有|9";
    }
    void rows() {
        QFETCH(int, layout);
        QFETCH(QStringList, rows);
        QFETCH(QString, expected);
        // One state carries over all rows of a case, so earlier rows can change how the last one
        // is read. n passes each row's number, counted from 1.
        kvt3::import::RhymeParserState state;
        RhymeRow last;
        for (int n = 1; n <= rows.size(); ++n)
            last = kvt3::import::parseRhymeRow(RhymeLayout(layout), rows[n - 1], n, state);
        QCOMPARE(describe(last), expected);
    }
};

KVT_REGISTER_TEST(TestRhymeLayout)
#include "test_rhyme_layout.moc"
