/*
 * Qt Test cases for the text helpers: a plain-number check, splitting a dictionary field into a
 * leading transcription (jqyb) and the remaining text (qcyb), null handling, escaped line-break
 * replacement, and the glyph table of the bundled phonetic font. Each slot ending in _data adds
 * rows. QFETCH reads those rows in the slot of the same name, so each row runs as its own case.
 * main isolates the environment before it builds a QGuiApplication, which QFontDatabase and
 * QRawFont need.
 */
#include "test_env.h"
#include "text/number_text.h"
#include "text/phonetic.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>
#include <QtTest>

class TestText : public QObject {
    Q_OBJECT
private slots:
    // The old number test: a sign first, one point, at least one digit.
    void plainNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::newRow("whole") << "12" << true;
        QTest::newRow("signed decimal") << "-1.5" << true;
        QTest::newRow("leading point") << ".5" << true;
        QTest::newRow("two points") << "1.2.3" << false;
        QTest::newRow("sign inside") << "1-2" << false;
        QTest::newRow("sign alone") << "+" << false;
        QTest::newRow("empty") << "" << false;
        // A leading space makes the text fail, so the check does not trim its input.
        QTest::newRow("blank") << " 12" << false;
        // Only a sign, digits and one point are accepted, so exponent and word forms fail even
        // where a general parser would take them.
        QTest::newRow("exponent") << "1e5" << false;
        QTest::newRow("word") << "inf" << false;
    }
    void plainNumbers() {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(kvt::isPlainNumber(text), number);
    }

    void transcription_data();
    void transcription();
    void nullFields();
    void lineBreaks_data();
    void lineBreaks();
    void phoneticFont();
};

// The jqyb rows give a head only when the field starts with a slash or bracket that is closed and
// holds a byte passing the letter test; a slash head keeps its slashes, a bracket head loses its
// brackets. The qcyb rows cut after a slash found from byte 3 on, or else after a closing bracket,
// and then drop spaces; with neither, the field comes back whole.
void TestText::transcription_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("rest");

    QTest::newRow("slashes") << u"/kat/ 猫"_qs << u"/kat/"_qs << u"猫"_qs;
    QTest::newRow("brackets") << u"[kat] 猫"_qs << u"kat"_qs << u"猫"_qs;
    QTest::newRow("no transcription") << u"猫"_qs << u""_qs << u"猫"_qs;
    // Here the slash at byte 6 is found, so the rest is " 猫" with its space dropped, while the
    // head stays empty.
    QTest::newRow("blank before slash") << u" /kat/ 猫"_qs << u""_qs << u"猫"_qs;
    QTest::newRow("no letter") << u"/5/ 五"_qs << u""_qs << u"五"_qs;
    QTest::newRow("unclosed slash") << u"/kat 猫"_qs << u""_qs << u"/kat 猫"_qs;
    // 'n', '.', a space and the two bytes of 和 put the slash at byte 6, so only what follows it is
    // kept.
    QTest::newRow("slash inside meaning") << u"n. 和/与"_qs << u""_qs << u"与"_qs;
    QTest::newRow("unclosed bracket") << u"[kat 猫"_qs << u""_qs << u"[kat 猫"_qs;
    QTest::newRow("empty slashes") << u"//"_qs << u""_qs << u"//"_qs;
    QTest::newRow("closing slash from byte 3") << u"//x"_qs << u""_qs << u"//x"_qs;
    QTest::newRow("empty field") << u""_qs << u""_qs << u""_qs;
    // The closing slash is looked for from byte 3 on: "/k/" is the shortest.
    QTest::newRow("short") << u"/k/x"_qs << u"/k/"_qs << u"x"_qs;
    QTest::newRow("not trimmed") << u"/ kat /猫"_qs << u"/ kat /"_qs << u"猫"_qs;
    QTest::newRow("only blanks trimmed") << u"/kat/\t猫 \n"_qs << u"/kat/"_qs << u"\t猫 \n"_qs;
    // No slash is found, so the rest falls back to the text after the closing bracket, even though
    // that bracket gives no head.
    QTest::newRow("bracket later than first") << u"x[kat] 猫"_qs << u""_qs << u"猫"_qs;
    QTest::newRow("slash wins over bracket") << u"[kat] a/b"_qs << u""_qs << u"b"_qs;
    // 丄 is GBK 81 41: its second byte is 'A', which passes the letter test.
    QTest::newRow("Chinese second byte as letter") << u"/丄/ 上"_qs << u"/丄/"_qs << u"上"_qs;
    QTest::newRow("Chinese without letter byte") << u"/五/ 五"_qs << u""_qs << u"五"_qs;
    // 怾 is GBK 90 5D: its second byte is not a closing bracket.
    QTest::newRow("bracket byte inside Chinese") << u"[怾k] 猫"_qs << u"怾k"_qs << u"猫"_qs;
    QTest::newRow("Chinese inside slashes") << u"/猫k/ x"_qs << u"/猫k/"_qs << u"x"_qs;
    QTest::newRow("empty brackets") << u"[] 猫"_qs << u""_qs << u"猫"_qs;
    // The second character's slash stands at byte 3 after a Chinese first
    // character (two bytes), at byte 2 after an ASCII one.
    QTest::newRow("slash after a Chinese first character") << u"猫/ab"_qs << u""_qs << u"ab"_qs;
    QTest::newRow("slash after an ASCII first character") << u"x/ab"_qs << u""_qs << u"x/ab"_qs;
}

void TestText::transcription() {
    QFETCH(QString, field);
    QFETCH(QString, head);
    QFETCH(QString, rest);
    // Both functions read the same field independently: a row can have an empty head and still a
    // cut rest, as in "no letter".
    QCOMPARE(kvt::jqyb(field), head);
    QCOMPARE(kvt::qcyb(field), rest);
}

// A null field gives jqyb an empty but non-null result, while qcyb and replace1n hand the null
// straight back; an empty non-null input stays non-null.
void TestText::nullFields() {
    QVERIFY(!kvt::jqyb(QString()).isNull());
    QVERIFY(kvt::jqyb(QString()).isEmpty());
    QVERIFY(kvt::qcyb(QString()).isNull());
    QVERIFY(kvt::replace1n(QString(), 0).isNull());
    QVERIFY(!kvt::qcyb(u""_qs).isNull());
    QVERIFY(!kvt::replace1n(u"\\n"_qs, 1).isNull());
}

void TestText::lineBreaks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fs");
    QTest::addColumn<QString>("expected");

    // Only a backslash followed by a lowercase n forms a pair; fs 1 deletes each pair, and every
    // other fs value turns it into a newline.
    QTest::newRow("break") << u"a\\nb"_qs << 0 << u"a\nb"_qs;
    QTest::newRow("delete") << u"a\\nb"_qs << 1 << u"ab"_qs;
    QTest::newRow("two breaks") << u"\\n\\n"_qs << 0 << u"\n\n"_qs;
    QTest::newRow("two deleted") << u"\\n\\n"_qs << 1 << u""_qs;
    QTest::newRow("other fs breaks") << u"a\\nb"_qs << 2 << u"a\nb"_qs;
    // A backslash at the very end has no partner and is kept as is.
    QTest::newRow("lone trailing backslash") << u"ab\\"_qs << 0 << u"ab\\"_qs;
    QTest::newRow("capital N kept") << u"a\\Nb"_qs << 0 << u"a\\Nb"_qs;
    // A backslash in front of the pair stays.
    QTest::newRow("double backslash") << u"\\\\n"_qs << 0 << u"\\\n"_qs;
    // Deleting must not join a new pair that is then rescanned.
    QTest::newRow("no rescan") << u"\\\\nn"_qs << 1 << u"\\n"_qs;
    // 乗 is GBK 81 5C: a backslash byte that is not a backslash character.
    QTest::newRow("Chinese before n") << u"乗n"_qs << 0 << u"乗n"_qs;
}

void TestText::lineBreaks() {
    QFETCH(QString, text);
    QFETCH(int, fs);
    QFETCH(QString, expected);
    QCOMPARE(kvt::replace1n(text, fs), expected);
}

void TestText::phoneticFont() {
    // The font file is looked up under the build tree; QVERIFY2 prints the path when it is
    // missing.
    const QString path = kvt::test::buildPath(u"resources/font/Kvtphone.ttf"_qs);
    QVERIFY2(QFile::exists(path), qPrintable(path));

    // addApplicationFont returns -1 on failure, so a non-negative id means the file loaded.
    const int id = QFontDatabase::addApplicationFont(path);
    QVERIFY(id >= 0);
    QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{u"HMPhone KVT"_qs});

    QRawFont raw(path, 24);
    QVERIFY(raw.isValid());
    QCOMPARE(raw.familyName(), u"HMPhone KVT"_qs);

    // Each ASCII code here must draw the same glyph as its symbol code point; 'I' and 'M' share
    // one symbol, so two codes may map to one glyph.
    const struct {
        char code;
        char16_t symbol;
    } mapping[] = {
        {'A', 0x00E6}, {'B', 0x0251}, {'C', 0x0254}, {'E', 0x0259},  {'F', 0x0283},
        {'I', 0x026A}, {'M', 0x026A}, {'J', 0x02A4}, {'Z', 0x0292},  {'L', 0x02D0},
        {'N', 0x014B}, {'P', 0x028A}, {'Q', 0x03B8}, {'R', 0x00F0},  {'T', 0x028C},
        {'V', 0x025C}, {'W', 0x025B}, {'5', 0x02C8}, {'\\', 0x02CC},
    };
    // The glyph index is 0 unless the character maps to exactly one glyph, so a 0 marks a missing
    // or split mapping.
    auto glyph = [&](QChar c) {
        const QList<quint32> g = raw.glyphIndexesForString(QString(c));
        return g.size() == 1 ? g.first() : 0u;
    };
    for (const auto& m : mapping) {
        const quint32 symbol = glyph(QChar(m.symbol));
        QVERIFY2(symbol != 0, qPrintable(QString::number(m.symbol, 16)));
        QCOMPARE(glyph(QLatin1Char(m.code)), symbol);
    }
    // Characters outside the table keep their own glyphs.
    for (QChar c : u"adkDGHKOSUXY09/[]"_qs) {
        QVERIFY(glyph(c) != 0);
        for (const auto& m : mapping)
            QVERIFY2(glyph(c) != glyph(QChar(m.symbol)), qPrintable(QString(c)));
    }
    // Only the capital is remapped; the lowercase letter keeps a separate glyph.
    QVERIFY(glyph(u'a') != glyph(u'A'));
}

int main(int argc, char** argv) {
    kvt::test::isolateEnvironment();
    QGuiApplication app(argc, argv);
    TestText test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_text.moc"
