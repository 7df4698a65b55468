/*
 * Sends one drawn print job and reports whether it was taken: Printed, Cancelled or Failed.
 * sendPrintJob picks the path. With CUPS, a native printer with a name goes through serverJob,
 * which asks the server about the queue first, draws the job into a temporary PDF of the chosen
 * page layout, and submits that PDF with the settings the PDF cannot carry. Every other case goes
 * through checkedEngineJob, which trusts Qt's engine only when the printer's state shows no error.
 * Every failure reaches the user through the Messenger. choosePrinterWithDialog and keepPaper
 * prepare the printer before the job; abandonJob ends a job part-way through drawing.
 */
#include "printing/PrintJob.h"

#include "widgets/Messenger.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <algorithm>

#ifdef VIGILO_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace vigilo {

namespace {

Q_LOGGING_CATEGORY(lcPrintJob, "vigilo.print")

const QString kCheckAndRetry = QStringLiteral("プリンターの電源と接続を確かめて、もう一度印刷するか、別のプリンターを選んでください。");

// A Cancelled draw passes through with no message. A Printed draw still fails if the printer ended
// in Error or Aborted, so a job the engine dropped is never recorded as printed. On failure, PDF
// output to a named file is blamed on the file, showing its path with native separators; anything
// else is reported as refused by the printer.
PrintOutcome checkedEngineJob(QPrinter &printer, const JobDraw &draw, Messenger &messenger, QWidget *parent)
{
    const PrintOutcome outcome = draw(printer);
    if (outcome == PrintOutcome::Cancelled)
        return outcome;
    if (outcome == PrintOutcome::Printed && printer.printerState() != QPrinter::Error
        && printer.printerState() != QPrinter::Aborted)
        return outcome;
    qCWarning(lcPrintJob) << "print job failed on" << printer.printerName() << printer.outputFileName()
                          << "state" << printer.printerState();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        messenger.error(parent, QStringLiteral("ファイル「%1」に書き出せませんでした。保存先のフォルダーと空き容量を確かめてください。")
                                    .arg(QDir::toNativeSeparators(printer.outputFileName())));
    } else {
        messenger.error(parent, refusedJobMessage(printer.printerName(), kCheckAndRetry));
    }
    return PrintOutcome::Failed;
}

#ifdef VIGILO_HAVE_CUPS

// What the print server says of a queue: found, taking jobs, stopped.
struct QueueState {
    bool found = false;
    bool accepting = true;
    bool stopped = false;
};

// With no such destination, found stays false. A missing accepting option counts as accepting, and
// only the exact text "false" turns it off. The one destination returned is freed before
// returning.
QueueState queueState(const QByteArray &name)
{
    QueueState s;
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return s;
    s.found = true;
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
    s.accepting = !accepting || qstrcmp(accepting, "false") != 0;
    s.stopped = state && qstrcmp(state, "5") == 0; // IPP_PSTATE_STOPPED
    cupsFreeDests(1, dest);
    return s;
}

QString notFoundReason()
{
    return QStringLiteral("このプリンターが見つかりません（削除されたか、名前が変わったようです）。別のプリンターを選んでください。");
}

QString notAcceptingReason()
{
    return QStringLiteral("このプリンターは印刷の受付を止めています。プリンターの設定で受付を再開するか、別のプリンターを選んでください。");
}

// Only the two statuses the teacher can act on get their own reason; any other server error gets
// the general check-and-retry advice.
QString reasonOf(ipp_status_t status)
{
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return notAcceptingReason();
    case IPP_STATUS_ERROR_NOT_FOUND:
        return notFoundReason();
    default:
        return kCheckAndRetry;
    }
}

// The job's settings that the PDF does not carry.
int jobOptions(const QPrinter &printer, cups_option_t **options)
{
    // cupsAddOption grows *options and returns the new count, which is passed back in each time;
    // the caller frees the array with that count. An empty page-size key adds no media, which
    // leaves the paper to the queue. Copies are at least 1. Example: 2 copies, collated, long-edge
    // duplex gives media, copies=2, collate=true, sides=two-sided-long-edge and fit-to-page=false,
    // a count of 5.
    int n = 0;
    const QPageSize size = printer.pageLayout().pageSize();
    const QByteArray media = size.key().toUtf8();
    if (!media.isEmpty())
        n = cupsAddOption("media", media.constData(), n, options);
    n = cupsAddOption("copies", QByteArray::number(std::max(1, printer.copyCount())).constData(), n, options);
    if (printer.copyCount() > 1)
        n = cupsAddOption("collate", printer.collateCopies() ? "true" : "false", n, options);
    const char *sides = "one-sided";
    if (printer.duplex() == QPrinter::DuplexLongSide)
        sides = "two-sided-long-edge";
    else if (printer.duplex() == QPrinter::DuplexShortSide)
        sides = "two-sided-short-edge";
    n = cupsAddOption("sides", sides, n, options);
    // The PDF's pages are the paper already: no scaling by the filters.
    n = cupsAddOption("fit-to-page", "false", n, options);
    return n;
}

// The queue is checked before anything is drawn, so a missing or closed queue fails at once. A
// stopped queue that the teacher declines to send to returns Cancelled.
PrintOutcome serverJob(QPrinter &printer, const QString &title, const JobDraw &draw, Messenger &messenger,
                       QWidget *parent)
{
    const QString name = printer.printerName();
    const QByteArray queue = name.toUtf8();
    const QueueState state = queueState(queue);
    if (!state.found || !state.accepting) {
        qCWarning(lcPrintJob) << "queue" << name << (state.found ? "does not accept jobs" : "not found");
        messenger.error(parent, refusedJobMessage(name, state.found ? notAcceptingReason() : notFoundReason()));
        return PrintOutcome::Failed;
    }
    if (state.stopped
        && !messenger.ask(parent, QStringLiteral("プリンター「%1」は停止（一時停止）しています。"
                                                 "このまま送ると、プリンターが再開されるまで印刷されずに待ちます。"
                                                 "送りますか？")
                                      .arg(name)))
        return PrintOutcome::Cancelled;

    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/vigilo-job-XXXXXX.pdf"));
    if (!file.open()) {
        messenger.error(parent, QStringLiteral("印刷の準備ができませんでした（一時ファイルを作れません）。"
                                               "一時フォルダーの空き容量を確かめてください。"));
        return PrintOutcome::Failed;
    }
    // Opening creates the file under a unique name, and closing it lets the PDF printer write to
    // that path; the QTemporaryFile removes it when it goes out of scope, after submission.
    file.close();

    // The job drawn on the chosen printer's page: its paper, orientation and
    // margins, as the print dialog left them.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(file.fileName());
    pdf.setPageLayout(printer.pageLayout());
    pdf.setFullPage(printer.fullPage());
    pdf.setDocName(title);
    pdf.setCreator(QStringLiteral("Vigilo"));
    const PrintOutcome drawn = draw(pdf);
    if (drawn != PrintOutcome::Printed || pdf.printerState() == QPrinter::Error) {
        if (drawn == PrintOutcome::Cancelled)
            return drawn;
        qCWarning(lcPrintJob) << "could not draw the job for" << name;
        messenger.error(parent, refusedJobMessage(name, kCheckAndRetry));
        return PrintOutcome::Failed;
    }

    cups_option_t *options = nullptr;
    const int count = jobOptions(printer, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), QFile::encodeName(file.fileName()).constData(),
                                   title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    // A job id of 0 or less means the server refused the job; cupsLastError supplies the status
    // that reasonOf words.
    if (job <= 0) {
        const ipp_status_t status = cupsLastError();
        qCWarning(lcPrintJob) << "print server refused the job on" << name << ":" << ippErrorString(status)
                              << cupsLastErrorString();
        messenger.error(parent, refusedJobMessage(name, reasonOf(status)));
        return PrintOutcome::Failed;
    }
    qCInfo(lcPrintJob) << "job" << job << "accepted by" << name;
    return PrintOutcome::Printed;
}

#endif

} // namespace

// The range is forced to all pages before and after the dialog, so no range left on the printer or
// set in the dialog reaches the job.
bool choosePrinterWithDialog(QPrinter &printer, QWidget *parent)
{
    printer.setPrintRange(QPrinter::AllPages);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    printer.setPrintRange(QPrinter::AllPages);
    return accepted;
}

// Example: a queue whose default is Letter shows Letter after the dialog, so A4 is put back. A
// teacher who picks B5 on a queue that defaults to A4 keeps B5. PDF output, or a printer that
// QPrinterInfo does not know, always gets the paper the output is made for.
void keepPaper(QPrinter &printer, QPageSize::PageSizeId madeFor)
{
    const QPageSize current = printer.pageLayout().pageSize();
    if (current.id() == madeFor)
        return;
    const QPrinterInfo info(printer);
    if (printer.outputFormat() == QPrinter::PdfFormat || info.isNull()
        || current.isEquivalentTo(info.defaultPageSize()))
        printer.setPageSize(QPageSize(madeFor));
}

QString refusedJobMessage(const QString &printerName, const QString &reason)
{
    // An empty printer name still gives a readable sentence.
    const QString name = printerName.isEmpty() ? QStringLiteral("（名前なし）") : printerName;
    return QStringLiteral("プリンター「%1」が印刷を受け付けませんでした。%2").arg(name, reason);
}

// The document name is set for both paths. PDF output, or a native printer with no name, takes the
// engine path even when CUPS is built in.
PrintOutcome sendPrintJob(QPrinter &printer, const QString &title, const JobDraw &draw, Messenger &messenger,
                          QWidget *parent)
{
    printer.setDocName(title);
#ifdef VIGILO_HAVE_CUPS
    if (printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty())
        return serverJob(printer, title, draw, messenger, parent);
#endif
    return checkedEngineJob(printer, draw, messenger, parent);
}

// The painter is ended whether or not abort succeeded. The output file is deleted only when abort
// failed and a file name is set.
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
