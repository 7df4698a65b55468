/*
 * Tests the CP932 codec used by cp932() and the helpers around it. Byte-and-text pairs must decode
 * and encode both ways, duplicate codes must encode to one fixed code, and characters CP932 lacks
 * must make encode return an empty optional. Undecodable bytes come back as characters in
 * U+DC00–U+DCFF that encode writes back as the original bytes. AcceptTypedText maps look-alike
 * characters onto ones CP932 holds and refuses the rest, and Cp932Length counts encoded bytes. One
 * test compares every BMP character against ICU's windows-31j converter.
 */
#include "store/files/Cp932.h"
#include "StoreTestUtil.h"

#include <QTest>

#include <unicode/ucnv.h>

using namespace vigilo;
using vigilo::test::hex;

class Cp932Test : public QObject {
    Q_OBJECT

private slots:
    void mapsBothWays_data();
    void mapsBothWays();
    void duplicateCodesEncodeAsWindowsDoes_data();
    void duplicateCodesEncodeAsWindowsDoes();
    void refusesWhatCp932CannotHold_data();
    void refusesWhatCp932CannotHold();
    void invalidBytesComeBackUnchanged_data();
    void invalidBytesComeBackUnchanged();
    void acceptTypedText_data();
    void acceptTypedText();
    void cp932Length_data();
    void cp932Length();
    void everyCharacterEncodesAsIcusTableSays();
};

namespace {

// Leaves the error set for every character the table lacks, ignorable or not.
void refuse(const void *, UConverterFromUnicodeArgs *, const UChar *, int32_t, UChar32,
            UConverterCallbackReason, UErrorCode *)
{
}

} // namespace

// The codec keeps each character's code after its first use; every
// character of the BMP must still come out as ICU's windows-31j table has
// it, alone and all in one text.
void Cp932Test::everyCharacterEncodesAsIcusTableSays()
{
    UErrorCode err = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open("windows-31j", &err);
    QVERIFY(U_SUCCESS(err));
    // With refuse installed, every character the table lacks leaves err set. That includes
    // ignorable characters, so the comparison below counts them as unencodable.
    ucnv_setFromUCallBack(cnv, refuse, nullptr, nullptr, nullptr, &err);
    QString all;
    QByteArray allBytes;
    int held = 0;
    // Starts at 0x80 because ASCII is checked separately: the control-byte row shows ICU's table
    // differs there. Surrogates are skipped, since a lone unit is no character.
    for (char32_t u = 0x80; u <= 0xFFFF; ++u) {
        if (QChar::isSurrogate(u))
            continue;
        const UChar unit = static_cast<UChar>(u);
        char buf[8];
        err = U_ZERO_ERROR;
        // Resets the converter so state left by a failed character cannot affect the next one.
        ucnv_resetFromUnicode(cnv);
        const int32_t n = ucnv_fromUChars(cnv, buf, sizeof buf, &unit, 1, &err);
        const QString text{QChar(unit)};
        const std::optional<QByteArray> ours = cp932().encode(text);
        // Where ICU cannot encode a character, ours must refuse it as well; the message names the
        // code point.
        if (U_FAILURE(err)) {
            QVERIFY2(!ours, qPrintable(QStringLiteral("U+%1").arg(uint(u), 4, 16, QLatin1Char('0'))));
            continue;
        }
        const QByteArray icu(buf, n);
        QVERIFY2(ours, qPrintable(QStringLiteral("U+%1").arg(uint(u), 4, 16, QLatin1Char('0'))));
        QCOMPARE(hex(*ours), hex(icu));
        // Characters that encode are also collected, so the same codes can be checked again in one
        // long text.
        all += text;
        allBytes += icu;
        ++held;
    }
    ucnv_close(cnv);
    QVERIFY(held > 7000); // JIS X 0208, the NEC and IBM rows, kana, user-defined
    all += QStringLiteral("監督2025,ｱ");
    allBytes += QByteArray("\x8A\xC4\x93\xC2" "2025,\xB1");
    // The whole collection plus a mixed line must encode to the concatenated bytes.
    // value_or("none") turns a refused text into a visible mismatch instead of dereferencing an
    // empty optional.
    QCOMPARE(hex(cp932().encode(all).value_or("none")), hex(allBytes));
}

void Cp932Test::mapsBothWays_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("full-width backslash") << QByteArray("\x81\x5F") << QStringLiteral("＼");
    QTest::newRow("full-width tilde") << QByteArray("\x81\x60") << QStringLiteral("～");
    QTest::newRow("ladder taka (IBM)") << QByteArray("\xFB\xFC") << QStringLiteral("髙");
    QTest::newRow("tatsu saki (IBM)") << QByteArray("\xFA\xB1") << QStringLiteral("﨑");
    QTest::newRow("user-defined first") << QByteArray("\xF0\x40") << QString(QChar(0xE000));
    QTest::newRow("user-defined last") << QByteArray("\xF9\xFC") << QString(QChar(0xE757));
    QTest::newRow("half-width kana") << QByteArray("\xB1\xDD\xDE") << QStringLiteral("ｱﾝﾞ");
    QTest::newRow("NEC circled one") << QByteArray("\x87\x40") << QStringLiteral("①");
    QTest::newRow("full-width digits") << QByteArray("\x82\x4F\x82\x58") << QStringLiteral("０９");
    QTest::newRow("wave dash family")
        << QByteArray("\x81\x5C\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA")
        << QStringLiteral("―∥－￠￡￢");
    QTest::newRow("ASCII backslash and tilde") << QByteArray("\\~") << QStringLiteral("\\~");
    // ICU's table swaps these three; Windows keeps ASCII as it is.
    QTest::newRow("control bytes") << QByteArray("\x1A\x1C\x7F", 3)
                                   << QString::fromLatin1("\x1A\x1C\x7F", 3);
    QTest::newRow("mixed line") << QByteArray("\x8A\xC4\x93\xC2" "2025,\xB1")
                                << QStringLiteral("監督2025,ｱ");
}

void Cp932Test::mapsBothWays()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Each row must round-trip: decode gives the text, and encode gives back the exact bytes.
    QCOMPARE(cp932().decode(bytes), text);
    const auto encoded = cp932().encode(text);
    QVERIFY(encoded);
    QCOMPARE(hex(*encoded), hex(bytes));
}

void Cp932Test::duplicateCodesEncodeAsWindowsDoes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("canonical");

    QTest::newRow("NEC-selected IBM kanji") << QByteArray("\xED\x40") << QByteArray("\xFA\x5C");
    QTest::newRow("NEC because") << QByteArray("\x87\x9A") << QByteArray("\x81\xE6");
    QTest::newRow("IBM not sign") << QByteArray("\xEE\xF9") << QByteArray("\x81\xCA");
    QTest::newRow("IBM roman numeral") << QByteArray("\xFA\x4A") << QByteArray("\x87\x54");
}

// Codes that CP932 holds twice decode to one character; Windows writes that
// character with one fixed code, and so do we.
void Cp932Test::duplicateCodesEncodeAsWindowsDoes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, canonical);
    // Both codes must decode to the same text, and encode must pick the canonical one.
    const QString text = cp932().decode(bytes);
    QCOMPARE(text, cp932().decode(canonical));
    QCOMPARE(hex(cp932().encode(text).value_or("none")), hex(canonical));
}

void Cp932Test::refusesWhatCp932CannotHold_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("emoji") << QStringLiteral("A😀");
    QTest::newRow("astral kanji") << QStringLiteral("𠮷野");
    QTest::newRow("accented latin") << QStringLiteral("café");
    QTest::newRow("yen sign") << QStringLiteral("¥");
    // The same wave dash that AcceptTypedText maps to its full-width form; encode alone refuses
    // it.
    QTest::newRow("wave dash before mapping") << QStringLiteral("〜");
    // ICU's stock STOP callback lets these vanish silently.
    QTest::newRow("zero-width space") << QStringLiteral("a\u200Bb");
    QTest::newRow("variation selector") << QStringLiteral("葛\uFE0F");
    QTest::newRow("soft hyphen") << QStringLiteral("a\u00ADb");
    // A lone surrogate is refused, like a character CP932 lacks.
    QTest::newRow("lone high surrogate") << QString(QChar(0xD800));
}

void Cp932Test::refusesWhatCp932CannotHold()
{
    QFETCH(QString, text);
    QVERIFY(!cp932().encode(text).has_value());
    // canEncode must agree with encode.
    QVERIFY(!cp932().canEncode(text));
}

void Cp932Test::invalidBytesComeBackUnchanged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("visible"); // the text around the bad bytes

    QTest::newRow("single bytes CP932 lacks") << QByteArray("a\x80\xA0\xFD\xFE\xFFz") << "az";
    QTest::newRow("lead byte at the end") << QByteArray("ab\x82") << "ab";
    // A lead byte with no valid trail must not swallow the CR LF, so line splitting still works.
    QTest::newRow("lead byte before CR LF") << QByteArray("x\x81\r\ny") << "x\r\ny";
    // Likewise the comma stays a comma, so field splitting is unchanged.
    QTest::newRow("lead byte before comma") << QByteArray("\x81,b") << ",b";
    QTest::newRow("unassigned pair") << QByteArray("\x85\x40q") << "q";
    // The bad byte does not take the next lead byte with it, so the kanji after it still decodes.
    QTest::newRow("good kanji after bad byte") << QByteArray("\xFF\x8A\xC4") << "監";
}

void Cp932Test::invalidBytesComeBackUnchanged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, visible);
    const QString text = cp932().decode(bytes);
    // Bad bytes must not become U+FFFD or 0x1A, which would lose the original byte.
    QVERIFY(!text.contains(QChar(QChar::ReplacementCharacter)));
    QVERIFY(!text.contains(QChar(0x1A)));
    // The readable part survives as text, so commas and line ends still split.
    QString readable;
    // Drops the U+DC00–U+DCFF characters that hold the bad bytes, leaving only what decoded.
    for (QChar c : text)
        if (c.unicode() < 0xDC00 || c.unicode() > 0xDCFF)
            readable += c;
    QCOMPARE(readable, visible);
    // Encoding the decoded text restores the input byte for byte, bad bytes included.
    QCOMPARE(hex(cp932().encode(text).value_or("none")), hex(bytes));
}

void Cp932Test::acceptTypedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");

    // Look-alikes are replaced by the characters CP932 holds, as the refuses test expects of the
    // raw wave dash.
    QTest::newRow("wave dash") << QStringLiteral("9〜10") << true << QStringLiteral("9～10");
    QTest::newRow("minus sign") << QStringLiteral("−1") << true << QStringLiteral("－1");
    QTest::newRow("double vertical line") << QStringLiteral("‖") << true << QStringLiteral("∥");
    QTest::newRow("cent pound not") << QStringLiteral("¢£¬") << true << QStringLiteral("￠￡￢");
    QTest::newRow("em dash") << QStringLiteral("—") << true << QStringLiteral("―");
    // The ASCII comma is stored as its full-width form.
    QTest::newRow("ASCII comma") << QStringLiteral("国,数") << true << QStringLiteral("国，数");
    QTest::newRow("plain Japanese") << QStringLiteral("仲") << true << QStringLiteral("仲");
    QTest::newRow("emoji refused") << QStringLiteral("😀") << false << QString();
    QTest::newRow("accent refused") << QStringLiteral("é") << false << QString();
    // Byte-escape characters are refused when typed, even though encode would write them as bytes.
    QTest::newRow("byte escape refused") << (QStringLiteral("A") + QChar(0xDC0D) + QChar(0xDC2C) + QStringLiteral("B")) << false << QString();
    QTest::newRow("pasted line break refused") << QStringLiteral("国\r\n数") << false << QString();
    QTest::newRow("end-of-file byte refused") << (QStringLiteral("国") + QChar(0x1A)) << false << QString();
    // Private-use characters in the user-defined range are accepted unchanged.
    QTest::newRow("user-defined character") << QString(QChar(0xE000)) << true << QString(QChar(0xE000));
}

void Cp932Test::acceptTypedText()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    const auto result = AcceptTypedText(typed);
    QCOMPARE(result.has_value(), accepted);
    if (accepted)
        QCOMPARE(*result, stored);
}

void Cp932Test::cp932Length_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");

    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("ASCII") << QStringLiteral("abc") << 3;
    QTest::newRow("half-width kana") << QStringLiteral("ｱｲ") << 2;
    // Five full-width characters take two bytes each: 10.
    QTest::newRow("full-width") << QStringLiteral("期末テスト") << 10;
    // Two kanji take 4 bytes and four ASCII digits 4 more: 8.
    QTest::newRow("mixed") << QStringLiteral("監督2025") << 8;
    // The kept bad byte counts as one byte, and a as another.
    QTest::newRow("invalid byte kept") << cp932().decode("\xFF" "a") << 2;
}

void Cp932Test::cp932Length()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(Cp932Length(text), bytes);
}

// Runs the tests without a GUI application; the moc include serves the Q_OBJECT class declared in
// this file.
QTEST_GUILESS_MAIN(Cp932Test)
#include "Cp932Test.moc"
