/*
 * Shows the change notice in a dialog with a preview and print, PDF and close buttons. sheetImage
 * runs the same ChangeNoticePainter::draw used for printing onto an A4 image that becomes the
 * preview, so screen and paper share one layout. Printing and PDF saving both pass
 * ChangeNoticePainter::print to the shared print and PDF routines, through chooser functions that
 * start as the dialog-based ones and can be replaced. A successful print or save closes the window
 * with accept.
 */
#include "printing/ChangeNoticeWindow.h"

#include "printing/ChangeNoticePainter.h"
#include "printing/PrintButtons.h"
#include "widgets/Messenger.h"
#include "widgets/UiFont.h"
#include "widgets/WindowFrame.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace vigilo {

namespace {

// At 2.2 pixels per mm the preview sheet is 462 × 653 pixels.
constexpr double kPreviewPixelsPerMm = 2.2;
constexpr double kPaperWidth = 210.0;
constexpr double kPaperHeight = 297.0;
constexpr double kPaperMargin = 5.0; // PdfSave::a4Portrait's

} // namespace

QImage ChangeNoticeWindow::sheetImage(const AbsenceNotice &notice, double pixelsPerMm)
{
    QImage sheet(int(std::lround(kPaperWidth * pixelsPerMm)), int(std::lround(kPaperHeight * pixelsPerMm)),
                 QImage::Format_RGB32);
    sheet.fill(Qt::white);
    // The printable area is drawn as a page of its own, so that it lays out
    // as it does on paper.
    const int margin = int(std::lround(kPaperMargin * pixelsPerMm));
    // The sheet less a margin each side; at 2.2 pixels per mm the margin is 11 pixels, giving a
    // 440 × 631 area.
    QImage area(sheet.width() - 2 * margin, sheet.height() - 2 * margin, QImage::Format_RGB32);
    area.fill(Qt::white);
    // The image reports its resolution from these, so draw, which measures the device, lays out in
    // the same millimetres: 2.2 pixels per mm is 2200 dots per metre.
    const int dotsPerMetre = int(std::lround(pixelsPerMm * 1000));
    area.setDotsPerMeterX(dotsPerMetre);
    area.setDotsPerMeterY(dotsPerMetre);
    {
        QPainter painter(&area);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        ChangeNoticePainter::draw(painter, notice);
    }
    QPainter painter(&sheet);
    painter.drawImage(margin, margin, area);
    painter.setPen(Qt::gray);
    // Shrinking by one pixel keeps the right and bottom edges of the gray border inside the image.
    painter.drawRect(sheet.rect().adjusted(0, 0, -1, -1));
    return sheet;
}

ChangeNoticeWindow::ChangeNoticeWindow(const AbsenceNotice &notice, Messenger &messenger, QWidget *parent)
    : QDialog(parent), m_notice(notice), m_messenger(messenger), m_choosePrinter(choosePrinterWithDialog),
      m_choosePdfPath(PdfSave::chooseWithDialog)
{
    setWindowTitle(ChangeNoticePainter::kTitle + QStringLiteral(" 印刷"));
    useDialogButtons(this);
    setFont(pGothic(12));

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setFrameShape(QFrame::NoFrame);
    // Rendered once here, from the copy of the notice taken at construction.
    m_preview->setPixmap(QPixmap::fromImage(sheetImage(m_notice, kPreviewPixelsPerMm)));
    m_preview->setAlignment(Qt::AlignCenter);

    const PrintButtons buttons = MakePrintButtons(this, m_messenger, [this] { printNotice(); }, [this] { savePdf(); });
    m_print = buttons.print;
    m_pdf = buttons.pdf;
    m_close = buttons.close;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_preview, 1);
    layout->addLayout(buttons.row);
}

ChangeNoticeWindow::~ChangeNoticeWindow() = default;

void ChangeNoticeWindow::printNotice()
{
    // A4 portrait is set before the chooser runs, and keepPaper is given A4 after it; a false
    // return from the chooser leaves without printing.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    if (!m_choosePrinter(printer, this))
        return;
    keepPaper(printer, QPageSize::A4);
    const PrintOutcome outcome = sendPrintJob(printer, ChangeNoticePainter::kTitle,
                                              [&](QPrinter &device) { return ChangeNoticePainter::print(device, m_notice); },
                                              m_messenger, this);
    // Only a printed job closes the window; a failure or cancel leaves it open for another try.
    if (outcome == PrintOutcome::Printed)
        accept();
}

void ChangeNoticeWindow::savePdf()
{
    // PdfSave::save gets the title, the notice's file stem, the A4 portrait layout and a callback
    // that prints to its printer; only Saved closes the window.
    const auto result = PdfSave::save(this, m_messenger, m_choosePdfPath, ChangeNoticePainter::kTitle,
                                      ChangeNoticePainter::fileStem(m_notice), PdfSave::a4Portrait(),
                                      [&](QPrinter &printer) { return ChangeNoticePainter::print(printer, m_notice); });
    if (result == PdfSave::Result::Saved)
        accept();
}

} // namespace vigilo
