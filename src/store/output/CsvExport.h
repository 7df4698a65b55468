#pragma once

#include "store/output/DutySlips.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vigilo {

using CsvRows = std::vector<QStringList>;

// A page as a table: the header "教師名" and one column per period
// ("6/14(金) １校時 国"), then one row per teacher with the cells as they
// stand. Periods are the columns with a period number or a subject.
CsvRows PageTable(const SourcePage &page);

// Pages one below the other, each under a line naming its grade and test
// ("2年 期末", alone in the first field), with an empty line between pages.
// A single page comes out the same way, so that every file says which grade
// and which test it holds.
CsvRows PagesTable(const std::vector<SourcePage> &pages);

// The rows as CSV text: fields separated by commas, lines ended by CR LF;
// a field holding a comma, a semicolon, a tab, a double quote, a line break
// or leading or trailing blanks is quoted, its quotes doubled. A field that Excel would
// take for a formula (a leading =, +, - or @, but not a lone "-") is
// written as the string constant ="text", which Excel shows as the text.
QString CsvText(const CsvRows &rows);

enum class CsvEncoding {
    Utf8WithBom, // what Excel opens correctly as UTF-8
    ShiftJis,    // code page 932, for older spreadsheets
};

// The text as file bytes; nullopt when Shift-JIS cannot hold a character.
std::optional<QByteArray> EncodeCsv(const QString &text, CsvEncoding encoding);

} // namespace vigilo
