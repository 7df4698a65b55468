/*
 * Sends proctor sheets to a printer as one job, one sheet per page, all in the same centred frame.
 * The progress callback runs before each sheet and may stop the job; a stop or a failed page break
 * abandons the job, and only a clean painter.end counts as printed.
 */
#include "printing/SheetPrintRun.h"

#include "printing/PrintJob.h"
#include "printing/ProctorSheetPainter.h"
#include "store/output/ProctorSheetList.h"

#include <QPainter>
#include <QPrinter>

namespace vigilo {

const QString SheetPrintRun::kJobTitle = QStringLiteral("監督票");

SheetPrintRun::Result SheetPrintRun::print(QPrinter &printer, const std::vector<ProctorSheet> &sheets,
                                           const Progress &progress)
{
    // An empty list reports Printed without opening the painter, so no blank job is started.
    if (sheets.empty())
        return Result::Printed;
    printer.setDocName(kJobTitle);
    QPainter painter;
    if (!painter.begin(&printer))
        return Result::Failed;
    const PrintFrame frame = ProctorSheetPainter::centredFrame(printer);
    const int total = static_cast<int>(sheets.size());
    for (int i = 0; i < total; ++i) {
        if (progress && !progress(i, total, sheets[i])) {
            abandonJob(printer, painter);
            return Result::Cancelled;
        }
        if (i > 0 && !printer.newPage()) {
            abandonJob(printer, painter);
            return Result::Failed;
        }
        ProctorSheetPainter::draw(painter, frame, sheets[i]);
    }
    return painter.end() ? Result::Printed : Result::Failed;
}

} // namespace vigilo
