#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vigilo {

// A block of cells as spreadsheets put it on the clipboard: one line per row
// (CR LF or LF), fields separated by tabs. A field holding a tab, a line
// break or a leading double quote is quoted, with its quotes doubled, as
// Excel does.
using CellBlock = QList<QStringList>;

// The block as Excel writes it: every row, the last one too, ends in CR LF.
QString FormatTabText(const CellBlock &rows);

// The block as an HTML table, which spreadsheets paste cell for cell
// beside the tab text: every cell typed as text (Excel's x:str and
// mso-number-format "@", Calc's sdnum "@"), so that "0001", "1-2", "50%" or
// "=1+1" arrive as they stand, and empty cells present, so that they clear
// what was there.
QString FormatHtmlTable(const CellBlock &rows);

// Reads text copied from a spreadsheet or typed anywhere. The line break
// after the last row is not a row of its own; a block with ragged rows is
// read as it stands (short rows are not padded). Empty text is no rows.
CellBlock ParseTabText(const QString &text);

// The widest row of a block.
int BlockWidth(const CellBlock &rows);

} // namespace vigilo
