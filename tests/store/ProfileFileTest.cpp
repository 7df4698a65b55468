/*
 * Tests ProfileFile, a holder for INI-style text. It reads values by section and key and edits or
 * adds a value with setValue while keeping all other text as it was. Matching is done on decoded
 * CP932 text rather than on raw bytes. ParseProfileInteger parses decimal and hex integers. Each
 * test builds a ProfileFile from a QString and checks text(), value, readBool or writeBool.
 */
#include "store/files/Cp932.h"
#include "store/files/ProfileFile.h"
#include "StoreTestUtil.h"

#include <QTest>

using namespace vigilo;

class ProfileFileTest : public QObject {
    Q_OBJECT

private slots:
    void keepsTextItDoesNotTouch_data();
    void keepsTextItDoesNotTouch();
    void value_data();
    void value();
    void setValue_data();
    void setValue();
    void matchesDecodedTextNotBytes();
    void parseInteger_data();
    void parseInteger();
};

// Text that is only read must come back exactly, including mixed line ends, comments, blank lines
// and lines without '='.
void ProfileFileTest::keepsTextItDoesNotTouch_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("mixed endings") << QStringLiteral("[A]\r\nx=1\ny=2\rz=3");
    QTest::newRow("comments and blanks") << QStringLiteral("; note\r\n\r\n  [A] ; c\r\n k = v \r\n\r\n");
    QTest::newRow("lines without =") << QStringLiteral("[A]\r\njunk\r\n=\r\n");
}

void ProfileFileTest::keepsTextItDoesNotTouch()
{
    QFETCH(QString, text);
    QCOMPARE(ProfileFile(text).text(), text);
}

void ProfileFileTest::value_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("value");

    // The sample has a key before any section, a [window] section that repeats [Window] in another
    // case, and a second left key.
    const QString file = QStringLiteral(
        "top=0\r\n"
        "[Window]\r\n"
        "Left=12\r\n"
        "  top  =  7  \r\n"
        ";Height=99\r\n"
        "Button3=　仲　\r\n"
        "Empty=\r\n"
        "left=second\r\n"
        "[Print]\r\n"
        "横幅=30\r\n"
        "[window]\r\n"
        "Height=1\r\n");

    QTest::newRow("plain") << file << "Window" << "Left" << true << "12";
    QTest::newRow("key in another case") << file << "Window" << "LEFT" << true << "12";
    QTest::newRow("section in another case") << file << "WINDOW" << "Left" << true << "12";
    // Blanks around the key and the value are trimmed, but only ASCII blanks, as the next row
    // shows.
    QTest::newRow("blanks around key and value") << file << "Window" << "Top" << true << "7";
    QTest::newRow("ideographic spaces are text") << file << "Window" << "Button3" << true << "　仲　";
    QTest::newRow("empty value") << file << "Window" << "Empty" << true << "";
    // Only the first section with a given name is searched. The later [window] holds Height=1, yet
    // Height is reported as not found.
    QTest::newRow("commented key; a later section of that name is not read")
        << file << "Window" << "Height" << false << "";
    QTest::newRow("first of two keys") << file << "window" << "left" << true << "12";
    QTest::newRow("Japanese key") << file << "Print" << "横幅" << true << "30";
    QTest::newRow("key of another section") << file << "Print" << "Left" << false << "";
    QTest::newRow("key before any section") << file << "Window" << "Init" << false << "";
    QTest::newRow("missing section") << file << "Other" << "Left" << false << "";
    // Case folding applies only to ASCII letters.
    QTest::newRow("full-width letters do not fold")
        << QStringLiteral("[A]\r\nＬｅｆｔ=1\r\n") << "A" << "ｌｅｆｔ" << false << "";
}

void ProfileFileTest::value()
{
    QFETCH(QString, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, found);
    QFETCH(QString, value);
    const auto v = ProfileFile(text).value(section, key);
    QCOMPARE(v.has_value(), found);
    if (found)
        QCOMPARE(*v, value);
}

void ProfileFileTest::setValue_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("after");

    // The key's own spacing is kept. The value is replaced from after '=' to the end of the line,
    // which drops the trailing blank.
    QTest::newRow("replaces only the value")
        << "[a]\r\nx=1\r\n Key = 1 \r\ny=2\r\n" << "A" << "KEY" << "[a]\r\nx=1\r\n Key = 9\r\ny=2\r\n";
    QTest::newRow("first of two keys")
        << "[A]\r\nk=1\r\nk=2\r\n" << "A" << "k" << "[A]\r\nk=9\r\nk=2\r\n";
    QTest::newRow("first of two sections")
        << "[A]\r\nx=1\r\n[A]\r\nk=2\r\n" << "A" << "k" << "[A]\r\nx=1\r\nk=9\r\n[A]\r\nk=2\r\n";
    // A new key goes right after the section's last non-blank line. That is after the ";c" comment
    // but before the blank line.
    QTest::newRow("new key after the section's last line")
        << "[A]\r\nx=1\r\n;c\r\n\r\n[B]\r\ny=1\r\n" << "A" << "k"
        << "[A]\r\nx=1\r\n;c\r\nk=9\r\n\r\n[B]\r\ny=1\r\n";
    QTest::newRow("new key in a section without keys")
        << "[A]\r\n[B]\r\n" << "A" << "k" << "[A]\r\nk=9\r\n[B]\r\n";
    QTest::newRow("new key in the last section")
        << "[A]\r\n[B]\r\ny=1\r\n" << "B" << "k" << "[A]\r\n[B]\r\ny=1\r\nk=9\r\n";
    QTest::newRow("new section at the end")
        << "; top\r\n[A]\r\nx=1\r\n" << "B" << "k" << "; top\r\n[A]\r\nx=1\r\n[B]\r\nk=9\r\n";
    QTest::newRow("empty file") << "" << "A" << "k" << "[A]\r\nk=9\r\n";
    // A missing line end on the final line is added before the new line is appended.
    QTest::newRow("no line end at the end, new key")
        << "[A]\r\nx=1" << "A" << "k" << "[A]\r\nx=1\r\nk=9\r\n";
    QTest::newRow("no line end at the end, new section")
        << "[A]\r\nx=1" << "B" << "k" << "[A]\r\nx=1\r\n[B]\r\nk=9\r\n";
    // New lines use the line end already found in the file.
    QTest::newRow("LF file keeps LF") << "[A]\nx=1\n" << "A" << "k" << "[A]\nx=1\nk=9\n";
    // Each line keeps its own line end when its value changes.
    QTest::newRow("line ends stay with their lines")
        << "[A]\r\nx=1\ny=2\r" << "a" << "Y" << "[A]\r\nx=1\ny=9\r";
    QTest::newRow("commented key is left alone")
        << "[A]\r\n;k=1\r\n" << "A" << "k" << "[A]\r\n;k=1\r\nk=9\r\n";
    QTest::newRow("key before any section is left alone")
        << "k=1\r\n[A]\r\n" << "A" << "k" << "k=1\r\n[A]\r\nk=9\r\n";
    QTest::newRow("longer key is another key")
        << "[A]\r\nkk=1\r\n" << "A" << "k" << "[A]\r\nkk=1\r\nk=9\r\n";
    QTest::newRow("section line with blanks")
        << " [ A ] \r\nk=1\r\n" << "A" << "k" << " [ A ] \r\nk=9\r\n";
}

// value_or("missing") ensures that a key setValue cannot find again fails the comparison.
void ProfileFileTest::setValue()
{
    QFETCH(QString, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, after);
    ProfileFile ini(before);
    ini.setValue(section, key, QStringLiteral("9"));
    QCOMPARE(ini.text(), after);
    QCOMPARE(ini.value(section, key).value_or("missing"), QStringLiteral("9"));
}

// Matching on raw Shift-JIS would find "]" inside ゾ (0x83 0x5D), and ASCII
// case folding of bytes would make 技 (0x8B 0x5A) equal to 吸 (0x8B 0x7A).
void ProfileFileTest::matchesDecodedTextNotBytes()
{
    const QByteArray bytes = "[\x83\x5D\x81\x5B\x83\x93]\r\n"          // [ゾーン]
                             "k=1\r\n"
                             "[Print]\r\n"
                             "\x8B\x7A\x8F\x70\x89\xC6\x92\xEB=1\r\n"; // 吸術家庭=1
    // The bytes are decoded before ProfileFile sees them, so matching runs on text.
    ProfileFile ini(cp932().decode(bytes));
    QCOMPARE(ini.value(u"ゾーン", u"k").value_or("missing"), QStringLiteral("1"));
    QVERIFY(!ini.value(u"Print", u"技術家庭").has_value());
    // When the key is absent, readBool returns the default it was given.
    QVERIFY(!ini.readBool(u"Print", u"技術家庭", false));

    // The expected output is the original bytes with one new line appended. The near-match entry
    // is left alone, and true is written as 1.
    ini.writeBool(u"Print", u"技術家庭", true);
    QCOMPARE(vigilo::test::hex(*cp932().encode(ini.text())),
             vigilo::test::hex(bytes + "\x8B\x5A\x8F\x70\x89\xC6\x92\xEB=1\r\n"));
}

void ProfileFileTest::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    // Hex takes a 0x or 0X prefix and fits 32 bits: all bits set gives -1. Leading zeros do not
    // count toward the width, while a ninth significant digit is rejected.
    QTest::newRow("hex") << "0x1E" << true << 30;
    QTest::newRow("hex upper") << "0X1e" << true << 30;
    QTest::newRow("hex all bits") << "0xFFFFFFFF" << true << -1;
    QTest::newRow("hex leading zeros") << "0x000000001E" << true << 30;
    QTest::newRow("hex too wide") << "0x100000000" << false << 0;
    QTest::newRow("bad hex digit") << "0x1G" << false << 0;
    QTest::newRow("0x alone is no number") << "0x" << false << 0;
    QTest::newRow("decimal") << "12" << true << 12;
    QTest::newRow("negative") << "-3" << true << -3;
    // A leading zero still means decimal, so 030 is 30.
    QTest::newRow("leading zero decimal") << "030" << true << 30;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
}

void ProfileFileTest::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const auto v = ParseProfileInteger(text);
    QCOMPARE(v.has_value(), valid);
    if (valid)
        QCOMPARE(*v, value);
}

QTEST_GUILESS_MAIN(ProfileFileTest)
#include "ProfileFileTest.moc"
