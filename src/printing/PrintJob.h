#pragma once

#include <QPageSize>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace vigilo {

class Messenger;

// How a print job ended.
enum class PrintOutcome { Printed, Cancelled, Failed };

// Ends a job that must not reach paper or file: the spooled document is
// cancelled where the system can, and a half-written output file removed.
void abandonJob(QPrinter &printer, QPainter &painter);

// The system's print dialog for printer; true when the teacher chose to print.
// It offers no page range: every output prints all its pages, and what is
// recorded as printed is what went out.
bool choosePrinterWithDialog(QPrinter &printer, QWidget *parent);

// The paper an output is made for, put back after the print dialog where
// the dialog only carried over the printer's own default paper (a queue set
// to Letter would otherwise get an A4 layout on Letter). A paper the teacher
// chose in the dialog stays, and the job names it.
void keepPaper(QPrinter &printer, QPageSize::PageSizeId madeFor);

// Draws the job on the device it is given: the printer itself, or a PDF of
// the printer's page layout that goes to the print server.
using JobDraw = std::function<PrintOutcome(QPrinter &device)>;

// Sends one job to the printer chosen in printer and finds out whether it
// was taken. With CUPS the job is drawn into a temporary PDF of the chosen
// page layout and handed to the print server, whose answer counts; a queue
// that is stopped is warned about first (the teacher may still send). Where
// Qt's own engine prints (Windows), every step it reports is checked. A job
// the printer refused is told in Japanese, naming the printer; Printed
// means the job was accepted and only then may it be recorded as printed.
PrintOutcome sendPrintJob(QPrinter &printer, const QString &title, const JobDraw &draw, Messenger &messenger,
                          QWidget *parent);

// The teacher's message for a job the printer did not take.
QString refusedJobMessage(const QString &printerName, const QString &reason);

} // namespace vigilo
