#pragma once

#include "printing/PdfSave.h"
#include "store/model/Limits.h"
#include "store/output/TimetableLayout.h"

#include <QDialog>
#include <QIcon>

#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPrinter;
class QPushButton;
class QSpinBox;

namespace vigilo {

class GridWidget;
class Messenger;
class TimetableHeading;
struct TimetablePage;

// "考査時間割 印刷プレビュー": a copy of the current page's grid, trimmed to the used
// columns and rows and scaled to the proportions of the printer's page,
// under the title and the dates as they print. The user sets the font size,
// column width, row height, title and copies, may open the page set-up, and
// prints one page. "用紙に合わせる", on when the window opens, makes the
// columns span the paper's width and lowers the rows where they would run
// off the bottom (and turns the paper to landscape for a table of many
// periods); a width or height set by hand turns it off. Its place and the
// three sizes go back into the print settings when it closes.
class TimetablePreview : public QDialog {
    Q_OBJECT
public:
    // Shows the page set-up for the printer; tests put their own in its place.
    using PageSetup = std::function<void(QPrinter &, QWidget *parent)>;

    // The page shown in mainGrid, whose column widths and row heights the
    // preview starts from; print holds the preview's own settings.
    TimetablePreview(const Page &page, PrintSettings &print, const GridWidget &mainGrid, QPrinter &printer,
                     Messenger &messenger, QWidget *parent = nullptr);
    ~TimetablePreview() override;

    void setPageSetup(PageSetup pageSetup) { m_pageSetup = std::move(pageSetup); }
    void setPdfPathChooser(PdfSave::PathChooser chooser) { m_choosePdfPath = std::move(chooser); }
    // Lets the teacher choose the printer for 印刷; false when cancelled.
    using PrinterChooser = std::function<bool(QPrinter &printer, QWidget *parent)>;
    void setPrinterChooser(PrinterChooser chooser) { m_choosePrinter = std::move(chooser); }
    // The grade of the page, which names the PDF ("2年_期末_考査時間割") and,
    // unless the title was changed, goes into it ("2年 期末 時間割").
    void setGrade(int grade);
    QString fileStem() const;

    GridWidget &grid() const { return *m_grid; }
    QSpinBox *fontSizeBox() const { return m_fontSize; }
    QSpinBox *colWidthBox() const { return m_colWidth; }
    QSpinBox *rowHeightBox() const { return m_rowHeight; }
    QSpinBox *copiesBox() const { return m_copies; }
    QLineEdit *titleEdit() const { return m_title; }
    QCheckBox *fitBox() const { return m_fit; }
    TimetableHeading &heading() const { return *m_heading; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *pageSetupButton() const { return m_setup; }
    QPushButton *pdfButton() const { return m_pdf; }
    PaperOrientation orientation() const { return m_orientation; }

    // What is printed: the preview grid as it stands, with the title.
    TimetablePage page() const;

    // Prints the page and closes the window. A table that runs off the
    // paper is printed only when the user agrees; otherwise the window stays.
    void print();
    // The same page into a PDF file (one copy); the window closes once it is saved.
    void savePdf();
    void openPageSetup();

    void done(int result) override; // every way of closing stores the settings

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    // False when the table runs off the paper and the user does not want it so.
    bool confirmFit(const TimetablePage &p);
    void copyMainGrid();
    void restorePlacement();
    void layOut();
    void placeButtons(int width);
    void rescale();
    void fitCellFonts();
    void fitToPaper();
    // The orientation the paper should have now, and turning it so.
    PaperOrientation wantedOrientation() const;
    void turnPaper();
    void storePlacement();
    void updateHeading();
    int gridFontPixels() const;
    // Preview pixels per millimetre of paper: the grid's width is the printable width.
    double previewPixelsPerMm() const;

    const Page &m_page;
    int m_grade = 0;
    PrintSettings &m_printSettings;
    const GridWidget &m_main;
    QPrinter &m_printer;
    Messenger &m_messenger;
    PageSetup m_pageSetup;
    PdfSave::PathChooser m_choosePdfPath;
    PrinterChooser m_choosePrinter;

    QFrame *m_top = nullptr;
    QFrame *m_bottom = nullptr;
    TimetableHeading *m_heading = nullptr;
    GridWidget *m_grid = nullptr;
    int m_wantedRowHeight = 0;   // the saved row height, which the fit lowers only where the rows must
    int m_paperHeight = 0;       // the heading and the grid: what the print settings' units are measured on
    QSpinBox *m_fontSize = nullptr;
    QSpinBox *m_colWidth = nullptr;
    QSpinBox *m_rowHeight = nullptr;
    QSpinBox *m_copies = nullptr;
    QLineEdit *m_title = nullptr;
    QCheckBox *m_fit = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_setup = nullptr;
    QPushButton *m_pdf = nullptr;
    std::array<QIcon, 4> m_buttonIcons; // print, PDF, cancel, page set-up

    PaperOrientation m_orientation = PaperOrientation::Portrait;
    PaperOrientation m_ownOrientation = PaperOrientation::Portrait; // the printer's, as the teacher set it
    bool m_orientationChosen = false; // in the page set-up of this preview
    bool m_resizing = true;      // set while built and while a size change is handled
    bool m_settingSpins = false; // set while the spin boxes get their first values
};

} // namespace vigilo
