#include "printing/PrintJob.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

namespace vigilo {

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
