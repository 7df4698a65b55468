#pragma once

#include "printing/PdfSave.h"
#include "store/files/DataFiles.h"
#include "store/output/ProctorSheetList.h"

#include <QDialog>

#include <functional>
#include <map>
#include <vector>

class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;

namespace vigilo {

class Messenger;
class PrintRecord;

// "監督票 印刷": lists the periods of the current page that have a subject
// and prints the proctor sheets of the chosen ones, read from the document.
// "変更分のみ" narrows the choice to the sheets that changed since they were
// last printed; what goes out is entered in the print record, which is saved
// beside the year's files.
class SheetPrintDialog : public QDialog {
    Q_OBJECT
public:
    // The sheets of page `page` of grade `grade`.
    SheetPrintDialog(const SchoolYearDocument &doc, const PrintSettings &print, int grade, int page,
                     PrintRecord &record, const YearFiles &files, Messenger &messenger, QWidget *parent = nullptr);
    ~SheetPrintDialog() override;

    // Lets the user choose and set up the printer; false when cancelled.
    // The default shows the print dialog; tests put their own.
    using PrinterChooser = std::function<bool(QPrinter &printer, QWidget *parent)>;
    void setPrinterChooser(PrinterChooser chooser) { m_choosePrinter = std::move(chooser); }
    void setPdfPathChooser(PdfSave::PathChooser chooser) { m_choosePdfPath = std::move(chooser); }

    QListWidget *periodList() const { return m_list; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *pdfButton() const { return m_pdf; }
    QPushButton *changedOnlyButton() const { return m_changedOnly; }
    QLabel *changedNote() const { return m_changedNote; }
    const std::vector<SheetPeriod> &periods() const { return m_periods; }

    // "変更分のみ" pressed in (on) or out: in, it chooses the periods that hold
    // sheets changed since their last print, and only those sheets of the
    // chosen periods go out. With nothing changed it says so and stays out.
    void setChangedOnly(bool on);
    bool changedOnly() const;
    // The sheets the buttons would print now, in print order.
    std::vector<ProctorSheet> sheetsToPrint() const;

    // The print run of the "印刷" button; the dialog closes afterwards.
    void printChosen();
    // The same sheets into a PDF file; the dialog closes once it is saved.
    void savePdf();
    // Whether sheets were printed to the end or saved as a PDF.
    bool sheetsWentOut() const { return m_sheetsWentOut; }

private:
    // The sheets of the chosen periods, all of them, and which of them go
    // out.
    struct Choice {
        std::vector<SheetPeriod> periods;
        std::vector<ProctorSheet> sheets;
        std::vector<bool> printed;
        std::vector<ProctorSheet> toPrint() const;
    };
    Choice choice() const;
    // The sheets to print. Empty when nothing is chosen or there is nothing
    // to print (the teacher has been told); m_choice keeps them for the record.
    std::vector<ProctorSheet> chosenSheets();
    // After the sheets went out: they go into the record, and the record to its file.
    void recordPrinted();
    void showUntitledHint();
    // False, with the teacher told, when no period is chosen.
    bool anyChosen();
    PrintOutcome runOn(QPrinter &printer, const std::vector<ProctorSheet> &sheets);

    const SchoolYearDocument &m_doc;
    const PrintSettings &m_printSettings;
    int m_grade;
    int m_page;
    PrintRecord &m_record;
    const YearFiles &m_files;
    Messenger &m_messenger;
    std::vector<SheetPeriod> m_periods;
    QListWidget *m_list = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_pdf = nullptr;
    QPushButton *m_changedOnly = nullptr;
    QLabel *m_changedNote = nullptr;
    Choice m_choice;
    PrinterChooser m_choosePrinter;
    PdfSave::PathChooser m_choosePdfPath;
    std::map<int, QString> m_captions; // of the chosen periods, by column
    bool m_sheetsWentOut = false;
    bool m_untitled = false; // the page is still named "新規"
};

} // namespace vigilo
