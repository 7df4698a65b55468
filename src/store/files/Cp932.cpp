#include "store/files/Cp932.h"

#include "store/model/TextFields.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <array>
#include <atomic>
#include <string>
#include <stdexcept>

namespace vigilo {

namespace {

// Bytes that are not CP932 travel through the text as lone low surrogates
// U+DC00 + byte, and go back to the same byte on encoding.
constexpr char16_t kEscapeBase = 0xDC00;

// ICU's windows-31j table carries IBM's control-code swap (0x1A <-> U+001C,
// 0x1C <-> U+007F, 0x7F <-> U+001A); Windows maps 0x00..0x7F to themselves.
char16_t fromIcuControl(char16_t u)
{
    switch (u) {
    case 0x001C: return 0x001A;
    case 0x007F: return 0x001C;
    case 0x001A: return 0x007F;
    default: return u;
    }
}
char16_t toIcuControl(char16_t u)
{
    switch (u) {
    case 0x001A: return 0x001C;
    case 0x001C: return 0x007F;
    case 0x007F: return 0x001A;
    default: return u;
    }
}

void escapeInvalidBytes(const void *, UConverterToUnicodeArgs *args, const char *codeUnits,
                        int32_t length, UConverterCallbackReason reason, UErrorCode *err)
{
    if (reason > UCNV_IRREGULAR)
        return; // reset, close, clone
    std::array<UChar, 8> escaped{};
    int32_t n = 0;
    *err = U_ZERO_ERROR;
    for (int32_t i = 0; i < length && U_SUCCESS(*err); ++i) {
        escaped[n++] = static_cast<UChar>(kEscapeBase + static_cast<unsigned char>(codeUnits[i]));
        if (n == static_cast<int32_t>(escaped.size()) || i + 1 == length) {
            ucnv_cbToUWriteUChars(args, escaped.data(), n, 0, err);
            n = 0;
        }
    }
}

// ICU's own STOP callback lets default-ignorable characters (U+200B, U+FE0F,
// ...) vanish without an error; a dropped character is a changed text.
void stopOrUnescape(const void *, UConverterFromUnicodeArgs *args, const UChar *, int32_t,
                    UChar32 codePoint, UConverterCallbackReason reason, UErrorCode *err)
{
    if (reason > UCNV_IRREGULAR)
        return;
    if (reason == UCNV_ILLEGAL && codePoint >= 0xDC00 && codePoint <= 0xDCFF) {
        const char byte = static_cast<char>(codePoint - kEscapeBase);
        *err = U_ZERO_ERROR;
        ucnv_cbFromUWriteBytes(args, &byte, 1, 0, err);
    }
    // anything else: leave *err set, which stops the conversion
}

struct Converter {
    UConverter *cnv = nullptr;
    Converter()
    {
        UErrorCode err = U_ZERO_ERROR;
        cnv = ucnv_open("windows-31j", &err);
        if (U_FAILURE(err))
            throw std::runtime_error("ICU has no windows-31j converter");
        ucnv_setToUCallBack(cnv, escapeInvalidBytes, nullptr, nullptr, nullptr, &err);
        ucnv_setFromUCallBack(cnv, stopOrUnescape, nullptr, nullptr, nullptr, &err);
        if (U_FAILURE(err)) {
            ucnv_close(cnv);
            throw std::runtime_error("cannot set the windows-31j callbacks");
        }
    }
    ~Converter() { ucnv_close(cnv); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
};

class IcuCp932 final : public TextCodec {
public:
    QString decode(QByteArrayView bytes) const override
    {
        if (bytes.isEmpty())
            return {};
        Converter c;
        // CP932 never yields more UTF-16 units than bytes; escapes are one per byte.
        QString out(bytes.size(), Qt::Uninitialized);
        UErrorCode err = U_ZERO_ERROR;
        int32_t n = ucnv_toUChars(c.cnv, reinterpret_cast<UChar *>(out.data()),
                                  static_cast<int32_t>(out.size()), bytes.data(),
                                  static_cast<int32_t>(bytes.size()), &err);
        if (err == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(n);
            err = U_ZERO_ERROR;
            ucnv_resetToUnicode(c.cnv);
            n = ucnv_toUChars(c.cnv, reinterpret_cast<UChar *>(out.data()),
                              static_cast<int32_t>(out.size()), bytes.data(),
                              static_cast<int32_t>(bytes.size()), &err);
        }
        if (U_FAILURE(err))
            throw std::runtime_error("windows-31j decoding failed");
        out.truncate(n);
        for (QChar &ch : out)
            ch = QChar(fromIcuControl(ch.unicode()));
        return out;
    }

    // ASCII is written as it is; any other character's code is asked of ICU
    // the first time it is met and kept for the rest of the run: a grade
    // file is mostly digits and commas around a few dozen distinct kanji, and
    // converting the whole text through ICU took as long as building it.
    std::optional<QByteArray> encode(QStringView text) const override
    {
        if (text.isEmpty())
            return QByteArray();
        QByteArray out(text.size() * 2, Qt::Uninitialized);
        char *o = out.data();
        for (QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u < 0x80) {
                *o++ = static_cast<char>(u);
                continue;
            }
            if (QChar::isSurrogate(u))
                return encodeWithIcu(text); // escaped bytes, or a pair CP932 lacks
            const char16_t code = codeOf(u);
            if (code == kNoCode)
                return std::nullopt;
            if (code == kAskIcu)
                return encodeWithIcu(text);
            if (code < 0x200) {
                *o++ = static_cast<char>(code & 0xFF);
            } else {
                *o++ = static_cast<char>(code >> 8);
                *o++ = static_cast<char>(code & 0xFF);
            }
        }
        out.truncate(o - out.data());
        return out;
    }

private:
    // Kept codes: 0 not asked yet; 0x01nn the single byte nn; a lead and a
    // trail byte as they are (leads are 0x81 and above); and two markers.
    static constexpr char16_t kNoCode = 0xFFFF;
    static constexpr char16_t kAskIcu = 0xFFFE;

    static char16_t codeOf(char16_t u)
    {
        static std::atomic<char16_t> codes[0x10000];
        char16_t code = codes[u].load(std::memory_order_relaxed);
        if (code == 0) {
            const std::optional<QByteArray> bytes = encodeWithIcu(QStringView(&u, 1));
            if (!bytes)
                code = kNoCode;
            else if (bytes->size() == 1)
                code = char16_t(0x100 | static_cast<unsigned char>(bytes->at(0)));
            else if (bytes->size() == 2 && static_cast<unsigned char>(bytes->at(0)) >= 0x81
                     && static_cast<unsigned char>(bytes->at(0)) < 0xFF)
                code = char16_t(static_cast<unsigned char>(bytes->at(0)) << 8 | static_cast<unsigned char>(bytes->at(1)));
            else
                code = kAskIcu;
            codes[u].store(code, std::memory_order_relaxed);
        }
        return code;
    }

    static std::optional<QByteArray> encodeWithIcu(QStringView text)
    {
        if (text.isEmpty())
            return QByteArray();
        std::u16string units(text.size(), u'\0');
        for (qsizetype i = 0; i < text.size(); ++i)
            units[i] = toIcuControl(text[i].unicode());
        Converter c;
        QByteArray out(text.size() * 2, Qt::Uninitialized);
        UErrorCode err = U_ZERO_ERROR;
        int32_t n = ucnv_fromUChars(c.cnv, out.data(), static_cast<int32_t>(out.size()),
                                    units.data(), static_cast<int32_t>(units.size()), &err);
        if (err == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(n);
            err = U_ZERO_ERROR;
            ucnv_resetFromUnicode(c.cnv);
            n = ucnv_fromUChars(c.cnv, out.data(), static_cast<int32_t>(out.size()),
                                units.data(), static_cast<int32_t>(units.size()), &err);
        }
        if (U_FAILURE(err))
            return std::nullopt;
        out.truncate(n);
        return out;
    }
};

} // namespace

const TextCodec &cp932()
{
    static const IcuCp932 codec;
    return codec;
}

QString MapLookAlikes(const QString &text)
{
    QString out = text;
    for (QChar &ch : out) {
        switch (ch.unicode()) {
        case 0x301C: ch = QChar(0xFF5E); break; // 〜 -> ～
        case 0x2212: ch = QChar(0xFF0D); break; // − -> －
        case 0x2016: ch = QChar(0x2225); break; // ‖ -> ∥
        case 0x2014: ch = QChar(0x2015); break; // — -> ―
        case 0x00A2: ch = QChar(0xFFE0); break; // ¢ -> ￠
        case 0x00A3: ch = QChar(0xFFE1); break; // £ -> ￡
        case 0x00AC: ch = QChar(0xFFE2); break; // ¬ -> ￢
        default: break;
        }
    }
    return out;
}

std::optional<QString> AcceptTypedText(const QString &text)
{
    QString mapped = MapLookAlikes(text);
    mapped.replace(QLatin1Char(','), QChar(0xFF0C));
    // Control characters (a pasted CR, 0x1A) would break the lines of the
    // data files, and a lone surrogate is how a file's undecodable byte is
    // carried: neither may come from the keyboard.
    for (qsizetype i = 0; i < mapped.size(); ++i) {
        const QChar c = mapped[i];
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return std::nullopt;
        if (CharacterLengthAt(mapped, i) == 2)
            ++i;
        else if (c.isSurrogate())
            return std::nullopt;
    }
    if (!cp932().canEncode(mapped))
        return std::nullopt;
    return mapped;
}

int Cp932Length(const QString &text)
{
    if (const auto bytes = cp932().encode(text))
        return static_cast<int>(bytes->size());
    // Count what can be held; anything else as the one '?' Windows would put there.
    int total = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = CharacterLengthAt(text, i);
        const auto one = cp932().encode(QStringView(text).mid(i, len));
        total += one ? static_cast<int>(one->size()) : 1;
        i += len;
    }
    return total;
}

} // namespace vigilo
