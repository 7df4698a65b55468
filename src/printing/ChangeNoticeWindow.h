#pragma once

#include "printing/PdfSave.h"
#include "store/planning/Absence.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QLabel;
class QPrinter;
class QPushButton;

namespace vigilo {

class Messenger;

// The print window of the 変更のお知らせ: the page as it prints, 印刷, PDF
// に保存… and 閉じる.
class ChangeNoticeWindow : public QDialog {
    Q_OBJECT
public:
    ChangeNoticeWindow(const AbsenceNotice &notice, Messenger &messenger, QWidget *parent = nullptr);
    ~ChangeNoticeWindow() override;

    using PrinterChooser = std::function<bool(QPrinter &printer, QWidget *parent)>;
    void setPrinterChooser(PrinterChooser chooser) { m_choosePrinter = std::move(chooser); }
    void setPdfPathChooser(PdfSave::PathChooser chooser) { m_choosePdfPath = std::move(chooser); }

    QLabel *preview() const { return m_preview; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *pdfButton() const { return m_pdf; }
    QPushButton *closeButton() const { return m_close; }

    // An A4 sheet with 5 mm margins as it prints, at the given resolution.
    static QImage sheetImage(const AbsenceNotice &notice, double pixelsPerMm);

    void printNotice();
    void savePdf();

private:
    AbsenceNotice m_notice;
    Messenger &m_messenger;
    QLabel *m_preview = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_pdf = nullptr;
    QPushButton *m_close = nullptr;
    PrinterChooser m_choosePrinter;
    PdfSave::PathChooser m_choosePdfPath;
};

} // namespace vigilo
