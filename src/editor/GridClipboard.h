#pragma once

#include <QString>

namespace vigilo {

class PageEditor;

// Copy, cut and paste between the main grid and a spreadsheet: the cells
// travel as tab-separated text, the way Excel puts them on the clipboard.
// A paste follows the rules of the palette and the keys (see CellPastePlan)
// and is one undo step; what it leaves out is said in one message.
namespace GridClipboard {

// The selected cells as the clipboard's tab text and HTML table; the whole
// page (Ctrl+A) with its names and header rows.
void copySelection(PageEditor &editor);
// Copies, then empties the selection as Delete does (one step).
void cutSelection(PageEditor &editor);
// The clipboard's text, at the selection's top-left cell; a whole page
// copied back at the page's corner, its unchanged names and headers passed
// over without a word.
void pasteFromClipboard(PageEditor &editor);
// The same for text from anywhere. A single value over a selection of
// several cells goes into each of them.
void pasteText(PageEditor &editor, const QString &text);

} // namespace GridClipboard

} // namespace vigilo
