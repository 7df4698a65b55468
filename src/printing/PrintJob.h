#pragma once

class QPainter;
class QPrinter;
class QWidget;

namespace vigilo {

// How a print job ended.
enum class PrintOutcome { Printed, Cancelled, Failed };

// Ends a job that must not reach paper or file: the spooled document is
// cancelled where the system can, and a half-written output file removed.
void abandonJob(QPrinter &printer, QPainter &painter);

// The system's print dialog for printer; true when the teacher chose to print.
bool choosePrinterWithDialog(QPrinter &printer, QWidget *parent);

} // namespace vigilo
