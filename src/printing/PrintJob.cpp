#include "printing/PrintJob.h"

#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace vigilo {

bool choosePrinterWithDialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void abandonJob(QPrinter &printer, QPainter &painter)
{
    // Windows cancels the spooled document here; Qt's PDF and CUPS engines
    // cannot abort and return false.
    const bool aborted = printer.abort();
    if (painter.isActive())
        painter.end();
    if (!aborted && !printer.outputFileName().isEmpty())
        QFile::remove(printer.outputFileName());
}

} // namespace vigilo
