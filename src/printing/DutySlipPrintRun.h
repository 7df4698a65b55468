#pragma once

#include "printing/PrintJob.h"

#include <QString>

#include <functional>
#include <vector>

class QPrinter;

namespace vigilo {

struct DutySlip;

// One print job of the teachers' own slips, four to a sheet.
class DutySlipPrintRun {
public:
    static const QString kJobTitle; // "個人別監督表"

    // Called before slip index (0-based) of total is drawn; false stops the job.
    using Progress = std::function<bool(int index, int total, const DutySlip &slip)>;

    // Prints the slips as one job; caption names what they cover. A stopped
    // job is abandoned. Nothing is begun for an empty list.
    static PrintOutcome print(QPrinter &printer, const std::vector<DutySlip> &slips, const QString &caption,
                              const Progress &progress = {});
};

} // namespace vigilo
