/*
 * Prints slips as one job. Slip i goes to quarter i % 4 of its sheet. A new page starts before
 * every fourth slip after the first, and the cut lines are drawn before a sheet's first slip. A
 * false progress answer or a failed newPage abandons the job.
 */
#include "printing/DutySlipPrintRun.h"

#include "printing/DutySlipPainter.h"
#include "store/output/DutySlips.h"

#include <QPainter>
#include <QPrinter>

namespace vigilo {

const QString DutySlipPrintRun::kJobTitle = QStringLiteral("個人別監督表");

PrintOutcome DutySlipPrintRun::print(QPrinter &printer, const std::vector<DutySlip> &slips, const QString &caption,
                                     const Progress &progress)
{
    // With an empty list no painter is begun, so no blank page goes out.
    if (slips.empty())
        return PrintOutcome::Printed;
    printer.setDocName(kJobTitle);
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintOutcome::Failed;
    const int total = static_cast<int>(slips.size());
    for (int i = 0; i < total; ++i) {
        if (progress && !progress(i, total, slips[i])) {
            abandonJob(printer, painter);
            return PrintOutcome::Cancelled;
        }
        const int place = i % DutySlipPainter::kSlipsPerSheet;
        if (place == 0) {
            // The first sheet is the page that begin opened.
            if (i > 0 && !printer.newPage()) {
                abandonJob(printer, painter);
                return PrintOutcome::Failed;
            }
            DutySlipPainter::drawCutLines(painter);
        }
        DutySlipPainter::draw(painter, place, slips[i], caption);
    }
    return painter.end() ? PrintOutcome::Printed : PrintOutcome::Failed;
}

} // namespace vigilo
