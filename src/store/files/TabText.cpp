/*
 * Converts blocks of cells to and from the clipboard forms that spreadsheets use. FormatTabText
 * and ParseTabText are the tab-separated pair, and they share the quoting that needsQuotes
 * decides: inside quotes a field keeps its tabs, line breaks and doubled quotes. FormatHtmlTable
 * gives the same block as an HTML table, and BlockWidth measures its widest row.
 */
#include "store/files/TabText.h"

#include <algorithm>

namespace vigilo {

namespace {

bool needsQuotes(const QString &field)
{
    // A leading quote must be quoted as well, or ParseTabText would take it as the opening of a
    // quoted field.
    return field.contains(QLatin1Char('\t')) || field.contains(QLatin1Char('\n'))
           || field.contains(QLatin1Char('\r')) || field.startsWith(QLatin1Char('"'));
}

} // namespace

QString FormatTabText(const CellBlock &rows)
{
    QString out;
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                out += QLatin1Char('\t');
            const QString &field = row[i];
            // Example: the field x"y followed by a tab and z is written as "x""y, the tab, z".
            if (needsQuotes(field))
                out += QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\""))
                       + QLatin1Char('"');
            else
                out += field;
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

QString FormatHtmlTable(const CellBlock &rows)
{
    QString out = QStringLiteral(
        "<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\n"
        "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
        "<style>td { mso-number-format: \"\\@\"; white-space: nowrap; }</style></head>\n"
        "<body><table>\n");
    for (const QStringList &row : rows) {
        out += QStringLiteral("<tr>");
        for (const QString &field : row) {
            QString cell = field.toHtmlEscaped();
            // CR LF is replaced before a lone LF so that it becomes a single <br>; a lone CR stays
            // in the cell.
            cell.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
            cell.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
            out += QStringLiteral("<td x:str sdnum=\"1041;0;@\">") + cell + QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table></body></html>\n");
    return out;
}

CellBlock ParseTabText(const QString &text)
{
    CellBlock rows;
    QStringList row;
    QString field;
    bool rowStarted = false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // endRow closes the current field into the row and the row into the block, even when the field
    // is empty.
    const auto endRow = [&] {
        row << field;
        field.clear();
        rows << row;
        row.clear();
        rowStarted = false;
    };
    while (i < n) {
        const QChar ch = text[i];
        // Only a quote at the very start of a field opens quoting; a quote later in a field is an
        // ordinary character.
        if (ch == QLatin1Char('"') && field.isEmpty()) {
            // A quoted field: up to the quote that is not doubled. A quote
            // that never closes leaves the rest of the text as it stands.
            qsizetype j = i + 1;
            QString quoted;
            bool closed = false;
            while (j < n) {
                if (text[j] == QLatin1Char('"')) {
                    if (j + 1 < n && text[j + 1] == QLatin1Char('"')) {
                        quoted += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                quoted += text[j++];
            }
            if (closed) {
                // Example: "a""b"c, a tab, then d reads as the two fields a"bc and d.
                field = quoted;
                i = j + 1;
                rowStarted = true;
                // Whatever follows the closing quote up to the separator
                // belongs to the field as well.
                while (i < n && text[i] != QLatin1Char('\t') && text[i] != QLatin1Char('\n')
                       && text[i] != QLatin1Char('\r'))
                    field += text[i++];
                continue;
            }
        }
        // An unclosed quote falls through to here and is added as an ordinary character; the field
        // is then no longer empty, so the text after it is read unquoted.
        if (ch == QLatin1Char('\t')) {
            row << field;
            field.clear();
            rowStarted = true;
            ++i;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            endRow();
            // CR LF counts as one line break, while a CR or an LF on its own also ends a row.
            i += (ch == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ? 2 : 1;
        } else {
            field += ch;
            rowStarted = true;
            ++i;
        }
    }
    // After a final line break rowStarted is false and field is empty, so no empty row is added; a
    // trailing tab still closes an empty last field.
    if (rowStarted || !field.isEmpty())
        endRow();
    return rows;
}

int BlockWidth(const CellBlock &rows)
{
    qsizetype w = 0;
    for (const QStringList &row : rows)
        w = std::max(w, row.size());
    return int(w);
}

} // namespace vigilo
