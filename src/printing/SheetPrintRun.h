#pragma once

#include "printing/PrintJob.h"

#include <QString>

#include <functional>
#include <vector>

class QPrinter;

namespace vigilo {

struct ProctorSheet;

// One print job of proctor sheets, one sheet centred on each page, on a
// printer the caller has set up.
class SheetPrintRun {
public:
    using Result = PrintOutcome;

    static const QString kJobTitle; // "監督票", as the sheet, its command, its window and its file are called

    // Called before sheet index (0-based) of total is drawn; false stops the
    // job. It may process events (a cancel button), so it must not touch
    // the sheets.
    using Progress = std::function<bool(int index, int total, const ProctorSheet &sheet)>;

    // Prints the sheets as one job. A stopped job is aborted; where the
    // printer cannot abort a job and it goes to a file, the half-written file
    // is removed. Nothing is begun for an empty list.
    static Result print(QPrinter &printer, const std::vector<ProctorSheet> &sheets,
                        const Progress &progress = {});
};

} // namespace vigilo
