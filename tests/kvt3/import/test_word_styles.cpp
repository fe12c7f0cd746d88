// The word import's line styles: how each cuts its lines into words and
// meanings or explanations, byte counts and cuts included.
#include "scripted.h"

#include <kvt3/import/word_styles.h>
#include <rt/gbk.h>

#include <QTest>

using kvt3::import::ImportOptions;
using kvt3::import::WordRow;
using kvt3::import::WordStyle;

// WordStyle is registered as a metatype so it can be a column type in styles_data.
Q_DECLARE_METATYPE(WordStyle)

namespace {

QStringList shown(const QList<WordRow>& rows) {
    QStringList out;
    for (const WordRow& r : rows)
        out << r.word + QLatin1Char('|') +
                   (r.text.isNull() ? QStringLiteral("<none>") : r.text.toString());
    return out;
}

// A text of n bytes: letters, or Chinese characters after `lead` letters.
QString bytes(int n, int lead = -1) {
    // With no lead, every byte is a letter. Otherwise the lead letters come first and the rest is
    // filled with a Chinese character counted as two bytes, so an odd remainder is lost: bytes(51,
    // 49) is 49 letters and one character, 51 bytes.
    if (lead < 0)
        return QString(n, QLatin1Char('m'));
    return QString(lead, QLatin1Char('m')) + QString((n - lead) / 2, QChar(0x82f9));
}

} // namespace

class TestWordStyles : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a style, its input lines, the suffix and cut flag put into ImportOptions, and
    // the expected rows in shown() form.
    void styles_data() {
        QTest::addColumn<WordStyle>("style");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QStringList>("rows");
        using S = WordStyle;
        const QString apple = QStringLiteral("苹果");

        // Tovrin-Quillet: the forms of a line.
        QTest::newRow("tq hash phonetic") << S::TovrinQuillet << QStringList{"apple #苹果#'æpl"}
                                          << QString() << true << QStringList{"apple|/ 'æpl/苹果"};
        QTest::newRow("tq hash") << S::TovrinQuillet << QStringList{"apple#苹果"} << QString()
                                 << true << QStringList{"apple|苹果"};
        // A tab line keeps only its last field as the meaning, so the x between the tabs is
        // dropped.
        QTest::newRow("tq tabs") << S::TovrinQuillet << QStringList{"apple\tx\t苹果"} << QString()
                                 << true << QStringList{"apple|苹果"};
        // Without a hash or a tab, the meaning starts at the slashed phonetic and keeps it, and
        // the space after it, as they are.
        QTest::newRow("tq slash") << S::TovrinQuillet << QStringList{"apple /'æpl/ 苹果"}
                                  << QString() << true << QStringList{"apple|/'æpl/ 苹果"};
        // Each line picks its own form: a hash line before it does not make the tab line be read
        // by hash.
        QTest::newRow("tq tab line after a hash line")
            << S::TovrinQuillet << QStringList{"a#b", "apple\t苹果"} << QString() << true
            << QStringList{"a|b", "apple|苹果"};
        // Letters counted to the fourth byte that is no letter; a cut inside
        // a character moves back to its start.
        QTest::newRow("tq four spaces") << S::TovrinQuillet << QStringList{"apple    " + apple}
                                        << QString() << true << QStringList{"apple|苹果"};
        // With three spaces, "apple" is bytes 1 to 5 and the spaces are 6 to 8, so the fourth
        // non-letter byte is 9, the first byte of the first character; the meaning starts there
        // and the word is trimmed.
        QTest::newRow("tq three spaces") << S::TovrinQuillet << QStringList{"apple   " + apple}
                                         << QString() << true << QStringList{"apple|苹果"};
        // With two spaces, the spaces are bytes 6 and 7 and the first character fills 8 and 9. The
        // fourth non-letter byte is 9, inside that character, so the cut moves back to 8.
        QTest::newRow("tq two spaces, cut inside a character")
            << S::TovrinQuillet << QStringList{"apple  " + apple} << QString() << true
            << QStringList{"apple|苹果"};
        // With one space, the space is byte 6 and the characters fill 7–8 and 9–10. The cut lands
        // on byte 9, the start of the second character, so the first character stays in the word.
        QTest::newRow("tq one space") << S::TovrinQuillet << QStringList{"apple " + apple}
                                      << QString() << true << QStringList{"apple 苹|果"};
        // 癆 and 癮 end in the bytes of "A" and "a": still no letters.
        QTest::newRow("tq trail bytes are no letters")
            << S::TovrinQuillet << QStringList{"apple 癆癮"} << QString() << true
            << QStringList{"apple 癆|癮"};
        // A character beyond the BMP is cut whole, never between its halves.
        QTest::newRow("tq a character beyond the BMP")
            << S::TovrinQuillet << QStringList{"ab  😀", "ab 𠀀x"} << QString() << true
            << QStringList{"ab|😀", "ab|𠀀x"};
        // A line with no non-letter byte becomes the whole word with an empty text, not a null
        // one.
        QTest::newRow("tq no cut position") << S::TovrinQuillet << QStringList{"apple"} << QString()
                                            << true << QStringList{"apple|"};
        // Suffix before the cut; the cut never ends in half a character.
        QTest::newRow("tq suffix cut at 50") << S::TovrinQuillet << QStringList{"w#" + bytes(48)}
                                             << "x" << true << QStringList{"w|" + bytes(48) + "(x"};
        // Meaning and suffix are joined as text(suffix) before the cut. In the row above, 48
        // letters plus "(x)" is 51 bytes and loses only the closing bracket; here 60 letters plus
        // "(x)" is 63 bytes and keeps 50 letters and no suffix.
        QTest::newRow("tq long meaning loses suffix")
            << S::TovrinQuillet << QStringList{"w#" + bytes(60)} << "x" << true
            << QStringList{"w|" + bytes(50)};
        // With cut50 off, the same 63 bytes stay whole.
        QTest::newRow("tq uncut") << S::TovrinQuillet << QStringList{"w#" + bytes(60)} << "x"
                                  << false << QStringList{"w|" + bytes(60) + "(x)"};
        // bytes(51, 49) puts a two-byte character on bytes 50 and 51. Keeping byte 50 would split
        // it, so the whole character goes and 49 bytes remain.
        QTest::newRow("tq character on the 50th byte")
            << S::TovrinQuillet << QStringList{"w#" + bytes(51, 49)} << QString() << true
            << QStringList{"w|" + bytes(49)};
        // Empty and blank-only lines give no row.
        QTest::newRow("tq blank lines") << S::TovrinQuillet << QStringList{"", "   ", "a#b"}
                                        << QString() << true << QStringList{"a|b"};

        // Kelvane: the prefix rides along until a word line without one.
        QTest::newRow("kelvane") << S::Kelvane
                                 << QStringList{"apple\t[ˈæpl]", "n. 苹果", "a. 苹果的", "pear",
                                                "n．梨"}
                                 << QString() << true
                                 << QStringList{"apple|[ˈæpl]n. 苹果", "apple|[ˈæpl]a. 苹果的",
                                                "pear|n．梨"};
        // A meaning line before any word line still makes a row, with an empty word and the suffix
        // appended as (s). In the row above, "n．梨" with its full-width point is also read as a
        // meaning.
        QTest::newRow("kelvane meaning before a word, suffix")
            << S::Kelvane << QStringList{"1.x"} << "s" << true << QStringList{"|1.x(s)"};

        // Youdao: a head line, then meanings joined to it.
        QTest::newRow("youdao") << S::Youdao
                                << QStringList{"junk",    "1, abandon [əˈbændən]", "vt. 放弃",
                                               "n. 放任", ":2, zeal ?zi:l?",       "n. 热情"}
                                << "s" << false
                                << QStringList{"abandon|/ əˈbændən/vt. 放弃n. 放任",
                                               "zeal|n. 热情(s)"};
        // The suffix follows the first meaning, and later meanings are joined after it: "a(s)b".
        // In the row above, the junk line before the first numbered head is dropped, and "?zi:l?"
        // gives no phonetic.
        QTest::newRow("youdao suffix only on first meaning")
            << S::Youdao << QStringList{"1,go", "a", "b"} << "s" << true << QStringList{"go|a(s)b"};

        // Kingsoft: tagged lines of a record.
        QTest::newRow("kingsoft") << S::Kingsoft
                                  << QStringList{"#lost", "+apple", "#苹果", "&æpl", "@1", "$1",
                                                 "#树",   "+pear",  "&",     "&p?",  "#梨"}
                                  << QString() << true
                                  << QStringList{"apple|/ æpl/苹果树", "pear|梨"};

        // Explanations: style 1 closes a record at "#".
        QTest::newRow("explanation 1")
            << S::Explanation1 << QStringList{"#stray", "apple\tx", "a fruit", "red#x", "open"}
            << "s" << true << QStringList{"apple|a fruitred", "open|<none>"};
        // Only quoted lines take their word from between the quotes. "3 no quotes" becomes a word
        // as it stands, and 4"open takes what follows the quote; both get an empty text, whereas
        // style 1 above gives a record with no explanation a null text and ignores the suffix.
        QTest::newRow("explanation 2")
            << S::Explanation2
            << QStringList{"more", "12\"apple\"\t\"\"a fruit", "more", "3 no quotes", "4\"open"}
            << QString() << true << QStringList{"apple|a fruitmore", "3 no quotes|", "open|"};
    }

    // Only suffix and cut50 are set; every other option keeps its default.
    void styles() {
        QFETCH(WordStyle, style);
        QFETCH(QStringList, lines);
        QFETCH(QString, suffix);
        QFETCH(bool, cut);
        QFETCH(QStringList, rows);
        ImportOptions options;
        options.suffix = suffix;
        options.cut50 = cut;
        QCOMPARE(shown(kvt3::import::readWordLines(style, lines, options)), rows);
    }

    // The phonetic comes from a bracket pair and is written as "/ " plus its content plus "/". A
    // question mark inside the brackets, or a reversed pair, gives an empty string.
    void youdaoPhonetic_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("phonetic");
        QTest::newRow("brackets") << "1,a [ei]"
                                  << "/ ei/";
        QTest::newRow("garbled") << "1,a [?i]"
                                 << "";
        QTest::newRow("reversed") << "1,a ]ei["
                                  << "";
    }
    void youdaoPhonetic() {
        QFETCH(QString, line);
        QFETCH(QString, phonetic);
        QCOMPARE(kvt3::import::youdaoPhonetic(line), phonetic);
    }
};

KVT_REGISTER_TEST(TestWordStyles)
#include "test_word_styles.moc"
