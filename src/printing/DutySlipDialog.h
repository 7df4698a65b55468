#pragma once

#include "printing/PdfSave.h"
#include "store/output/DutySlips.h"

#include <QDialog>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QListWidget;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace vigilo {

class Messenger;
class PrintRecord;

// "個人別監督表": the teachers to print a slip for (all at first, by name
// across the three grades), the pages the slips cover, and whether teachers
// without a duty get one too; then printed or saved as a PDF. The pages are
// read from the document, the other grades included. "変更分のみ" chooses
// the teachers whose slips changed since they were last printed; what goes
// out is entered in the print record, which is saved beside the year's files.
class DutySlipDialog : public QDialog {
    Q_OBJECT
public:
    // Around page `page` of grade `grade`.
    DutySlipDialog(const SchoolYearDocument &doc, const YearFiles &files, int grade, int page, PrintRecord &record,
                   Messenger &messenger, QWidget *parent = nullptr);
    ~DutySlipDialog() override;

    using PrinterChooser = std::function<bool(QPrinter &printer, QWidget *parent)>;
    void setPrinterChooser(PrinterChooser chooser) { m_choosePrinter = std::move(chooser); }
    void setPdfPathChooser(PdfSave::PathChooser chooser) { m_choosePdfPath = std::move(chooser); }

    QRadioButton *scopeButton(PageScope scope) const { return m_scopes[static_cast<int>(scope)]; }
    QListWidget *teacherList() const { return m_teachers; }
    QCheckBox *withEmptyBox() const { return m_withEmpty; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *pdfButton() const { return m_pdf; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *changedOnlyButton() const { return m_changedOnly; }

    PageScope scope() const;
    QStringList chosenTeachers() const;
    // The slips the buttons would make now, and the words that name their pages.
    std::vector<DutySlip> slips() const;
    QString caption() const;
    // The name the PDF is offered under: "1年_期末_個人別監督表".
    QString fileStem() const;

    void printSlips();
    void savePdf();
    // Checks exactly the teachers whose slips (of the pages and the choice
    // of teachers without duties as they stand) are new or changed since
    // they were last printed. With none it says so and changes nothing.
    void chooseChanged();

private:
    void createControls();
    void readPages();
    void setAllChecked(bool checked);
    PrintOutcome runOn(QPrinter &printer, const std::vector<DutySlip> &slips);
    // After the slips went out: they go into the record, and the record to its file.
    void recordPrinted(const std::vector<DutySlip> &slips);

    const SchoolYearDocument &m_doc;
    const YearFiles &m_files;
    int m_grade;
    int m_page;
    PrintRecord &m_record;
    Messenger &m_messenger;
    std::vector<SourcePage> m_pages;
    std::array<QRadioButton *, 3> m_scopes{};
    QListWidget *m_teachers = nullptr;
    QCheckBox *m_withEmpty = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_pdf = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_changedOnly = nullptr;
    PrinterChooser m_choosePrinter;
    PdfSave::PathChooser m_choosePdfPath;
};

} // namespace vigilo
