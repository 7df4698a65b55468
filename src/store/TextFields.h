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

// A decimal integer as the data files hold it: leading blanks, an optional
// sign, then digits only, within 32 bits. nullopt for anything else.
std::optional<int> ParseInteger(QStringView text);

} // namespace vigilo
