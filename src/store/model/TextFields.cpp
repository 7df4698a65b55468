/*
 * Small text helpers for the comma-separated data files and their messages: splitting fields,
 * reading integers strictly, shortening quoted fields and guarding against surrogates and
 * overflow. TakeField consumes a QString in place, while FieldReader walks a view without copying;
 * both split at every comma, with no quoting.
 */
#include "store/model/TextFields.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vigilo {

QString ToFullWidthDigits(int n)
{
    QString text = QString::number(n);
    for (QChar &ch : text) {
        // Each ASCII digit is moved into the full-width block that starts at U+FF10: 12 gives
        // "１２".
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            ch = QChar(0xFF10 + (ch.unicode() - u'0'));
    }
    return text;
}

QString TakeField(QString &line)
{
    // The text is decoded, so a comma found here is a real comma and never the
    // second byte of a double-byte character.
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    // With no comma the whole line is the field; swap hands it over without a copy and leaves line
    // empty.
    if (comma < 0) {
        QString field;
        field.swap(line);
        return field;
    }
    QString field = line.left(comma);
    line.remove(0, comma + 1);
    return field;
}

QStringView FieldReader::next()
{
    if (m_done)
        return {};
    // A plain scan: most fields are a few characters long, too short for a
    // vectorised search to pay for its call.
    const QChar *begin = m_rest.data();
    const QChar *end = begin + m_rest.size();
    const QChar *comma = begin;
    while (comma != end && *comma != QLatin1Char(','))
        ++comma;
    // The last field ends the reader, so "a," yields "a", then an empty field, then empty views
    // from then on.
    if (comma == end) {
        m_done = true;
        return std::exchange(m_rest, QStringView());
    }
    m_rest = QStringView(comma + 1, end);
    return QStringView(begin, comma);
}

QString quotedField(QStringView field)
{
    if (field.size() <= kQuotedFieldLength)
        return field.toString();
    // Never cut a surrogate pair in half.
    qsizetype n = kQuotedFieldLength;
    // If the cut would split a surrogate pair, one unit fewer is kept: with a high surrogate at
    // unit 40, 39 units come out before "…".
    if (field[n - 1].isHighSurrogate())
        --n;
    return field.left(n).toString() + QStringLiteral("…");
}

std::optional<int> ParseInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Empty text, blanks only or a bare sign have no digits and are rejected.
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < u'0' || u > u'9')
            return std::nullopt;
        value = value * 10 + (u - u'0');
        // The bound allows one past INT_MAX so that "-2147483648" can be read; "+2147483648"
        // passes here and is rejected below.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

qsizetype CharacterLengthAt(QStringView text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

int SaturatingAdd(int a, int b)
{
    // Two ints summed in 64 bits cannot overflow, so clamping the sum gives the saturated result.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

} // namespace vigilo
