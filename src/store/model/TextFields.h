#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace vigilo {

// Decimal digits of n (n >= 0) as full-width digits "０".."９".
QString ToFullWidthDigits(int n);

// Removes the first comma-separated field from line and returns it; line keeps
// what followed the comma, or becomes empty when there was none.
QString TakeField(QString &line);

// Takes the comma-separated fields of one line left to right without copying
// the rest of the line, so that reading stays linear in the line's length.
// Fields past the end read as empty.
class FieldReader {
public:
    explicit FieldReader(QStringView line) : m_rest(line) {}
    QStringView next();
    bool atEnd() const { return m_done; }

private:
    QStringView m_rest;
    bool m_done = false;
};

// A field as a message quotes it: at most kQuotedFieldLength characters,
// then "…", so that a megabyte without a comma cannot flood a message box.
inline constexpr qsizetype kQuotedFieldLength = 40;
QString quotedField(QStringView field);

// The program's one integer reader. A decimal integer as the data files hold
// it: leading blanks, an optional sign, then digits only, within 32 bits.
// nullopt for anything else.
std::optional<int> ParseInteger(QStringView text);

// Length in UTF-16 units (1 or 2) of the character starting at text[i]: a
// surrogate pair is one character, a lone surrogate is one of its own.
qsizetype CharacterLengthAt(QStringView text, qsizetype i);

// a + b, held at the int limits instead of wrapping.
int SaturatingAdd(int a, int b);

} // namespace vigilo
