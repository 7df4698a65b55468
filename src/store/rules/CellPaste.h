#pragma once

#include "store/model/Limits.h"
#include "store/files/TabText.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vigilo {

// A text pasted into one cell as it is stored: blanks around it removed,
// full-width digits of a number made ASCII ("１２" → "12", so that it counts
// as a class), look-alikes mapped and a comma made "，" as when typed; a
// line break inside a quoted spreadsheet cell becomes a space; a cell that
// comes back as the string formula ="…" (the form our CSV gives a text
// Excel would take for a formula) is its text again. nullopt when CP932
// cannot hold it.
std::optional<QString> PastedCellText(const QString &field);

// The text of a string formula ="…" (pieces joined by & too, quotes inside
// doubled); any other field as it stands.
QString UnwrapStringFormula(const QString &field);

// Whether a stored cell text reads as a number (a class number, or a number
// that is no class, such as 0 or 25).
bool IsNumberText(const QString &text);

// What a paste into a page writes and what it leaves out. It follows the
// rules of the palette and the keys: only the teachers' cells of columns
// with a subject and rows with a teacher take anything, and a number goes in
// only when the grade has that class.
struct CellPastePlan {
    struct Write {
        int col = 0;
        int row = 0;
        QString text;
        bool operator==(const Write &) const = default;
    };
    std::vector<Write> writes;  // empty texts clear their cells
    // Texts left out, by reason; empty fields are never listed.
    QStringList pastRightEdge;  // beyond the last period column
    QStringList pastBottomEdge; // beyond the last teacher row
    QStringList intoHeaders;    // onto the period and subject rows or the name column
    QStringList intoClosed;     // onto a cell whose column has no subject or row no teacher
    QStringList notClasses;     // numbers the grade has no class for
    QStringList unencodable;    // texts CP932 cannot hold
    int classCount = 0;

    bool leftOutAnything() const
    {
        return !pastRightEdge.isEmpty() || !pastBottomEdge.isEmpty() || !intoHeaders.isEmpty()
               || !intoClosed.isEmpty() || !notClasses.isEmpty() || !unencodable.isEmpty();
    }
};

// The block with its first cell at topLeft (column, row).
CellPastePlan PlanCellPaste(const PageGrid &cells, int classCount, QPoint topLeft, const CellBlock &block);
// One text into every cell of area (a single copied cell pasted over a
// selection, as spreadsheets do).
CellPastePlan PlanCellFill(const PageGrid &cells, int classCount, const QRect &area, const QString &field);

// One message that says everything a paste left out; empty when it left out
// nothing.
QString CellPasteNotice(const CellPastePlan &plan);

// The texts of rect (columns x rows, inclusive) as a block.
CellBlock CellsAsBlock(const PageGrid &cells, const QRect &rect);

} // namespace vigilo
