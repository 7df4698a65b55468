#include "printing/TimetablePreview.h"

#include "FakeMessenger.h"
#include "printing/TimetableHeading.h"
#include "printing/TimetablePrinter.h"
#include "store/model/SchoolYearDocument.h"
#include "store/files/Settings.h"
#include "widgets/GridWidget.h"
#include "widgets/UiFont.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vigilo;

namespace {

// A page, the main grid that gives its column widths and row heights (it
// holds no texts: the preview takes them from the page), a printer writing
// a PDF into a temporary folder, and the preview opened on them.
struct Fixture {
    QTemporaryDir dir;
    Page page;
    PrintSettings print;
    FakeMessenger msg;
    GridWidget mainGrid{kCols, kRows};
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<TimetablePreview> preview;

    Fixture()
    {
        mainGrid.setFont(pGothic(12));
        mainGrid.setDefaultColWidth(30);
        mainGrid.setDefaultRowHeight(18);
        mainGrid.setColWidth(0, 65);
        mainGrid.setFixedCols(1);
        mainGrid.setFixedRows(2);
        page.cells[kPeriodRow][kNameCol] = QStringLiteral("教師＼校時");
        page.cells[kSubjectRow][kNameCol] = QStringLiteral("教　科");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath());
        printer.setPageSize(QPageSize(QPageSize::JisB5));
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    QString pdfPath() const { return dir.path() + QStringLiteral("/timetable.pdf"); }

    // Period numbers from a compact form (one digit per column, '.' none)
    // and teachers in rows 2..lastTeacherRow.
    void fill(const QString &periods, int lastTeacherRow)
    {
        for (int c = 1; c <= periods.size(); ++c)
            if (periods[c - 1] != QChar('.'))
                page.cells[kPeriodRow][c] = QString(QChar(periods[c - 1].unicode() - '0' + 0xFF10));
        for (int r = 2; r <= lastTeacherRow; ++r)
            page.cells[r][kNameCol] = QStringLiteral("先生%1").arg(r);
    }
    TimetablePreview &open()
    {
        preview = std::make_unique<TimetablePreview>(page, print, mainGrid, printer, msg);
        preview->setPageSetup([this](QPrinter &p, QWidget *) { p.setPageOrientation(nextOrientation); });
        // The print dialog chooses a printer that writes the PDF.
        preview->setPrinterChooser([this](QPrinter &job, QWidget *) {
            job.setOutputFileName(pdfPath());
            jobCopies = job.copyCount();
            jobPaper = job.pageLayout().pageSize().id();
            return true;
        });
        return *preview;
    }
    QPageLayout::Orientation nextOrientation = QPageLayout::Landscape;
    int jobCopies = 0;
    QPageSize::PageSizeId jobPaper = QPageSize::Custom;

    // Opened with the saved sizes set by hand, as a teacher does who turns
    // the fit off.
    TimetablePreview &openByHand()
    {
        const PrintSettings saved = print;
        TimetablePreview &p = open();
        p.colWidthBox()->setValue(saved.CellWidth);
        p.rowHeightBox()->setValue(saved.CellHeight);
        return p;
    }
};

// The printable width of the printer's page in mm, less the side margins:
// what the preview grid's width stands for.
double printableMm(const QPrinter &printer)
{
    const PrintArea area = timetableAreaOf(printer);
    return (area.width - 2 * area.offsetX) / area.pixelsPerMmX;
}

int pdfPages(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // Page objects, not the page tree ("/Type /Pages").
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

} // namespace

class TimetablePreviewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensInB5Proportions_data();
    void opensInB5Proportions();
    void pageSetupTurnsTheWindow();
    void heightFollowsWidth();
    void trimsToUsedColumnsAndRows_data();
    void trimsToUsedColumnsAndRows();
    void spinBoxesRescaleTheGrid();
    void wideCellTextsGetSmallerFonts();
    void defaultTitleAndSpinValues();
    void closingStoresTheSettings_data();
    void closingStoresTheSettings();
    void printsOnceWithTheCopies();
    void warnsBeforeCuttingOff_data();
    void warnsBeforeCuttingOff();
    void printsACutTableWhenTold();
    void savesPdfOnThePrintersPaper();
    void buttonsShareTheWidth_data();
    void buttonsShareTheWidth();
    void fitsThePaperAtFirst_data();
    void fitsThePaperAtFirst();
    void sizesSetByHandEndTheFit();
    void headingShowsTitleAndDatesAsPrinted();
};

void TimetablePreviewTest::opensInB5Proportions_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // The saved 300 x 600 is a portrait shape: in landscape its height
    // becomes the width.
    QTest::newRow("portrait") << false << 300 << 424;
    QTest::newRow("landscape") << true << 600 << 425;
}

void TimetablePreviewTest::opensInB5Proportions()
{
    QFETCH(bool, landscape);
    QFETCH(int, width);
    QFETCH(int, height);
    Fixture fx;
    fx.printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    TimetablePreview &p = fx.open();
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    QCOMPARE(p.width(), width);
    QCOMPARE(p.height(), height);
    QCOMPARE(p.pos(), QPoint(0, 0));
    QCOMPARE(p.orientation(), landscape ? PaperOrientation::Landscape : PaperOrientation::Portrait);
    // Panels at the top and bottom, the paper in between, all full width:
    // the heading down to where the table starts on paper (30 mm at the
    // scale of grid width to printable width), then the grid.
    const int heading = qRound(30 * width / printableMm(fx.printer));
    QCOMPARE(p.heading().geometry(), QRect(0, 102, width, heading));
    QCOMPARE(p.grid().geometry(), QRect(0, 102 + heading, width, height - 102 - 41 - heading));
}

void TimetablePreviewTest::pageSetupTurnsTheWindow()
{
    Fixture fx;
    fx.fill("12", 3);
    TimetablePreview &p = fx.openByHand();
    p.show();
    QCOMPARE(p.size(), QSize(300, 424));
    const int colPortrait = p.grid().colWidth(1);

    p.pageSetupButton()->click();
    QCOMPARE(p.orientation(), PaperOrientation::Landscape);
    QCOMPARE(p.width(), 424);
    QCOMPARE(p.height(), 301); // 424 * 182 / 257 + 0.5, to nearest
    // 380 units across now: the same setting is narrower on screen.
    QCOMPARE(p.grid().colWidth(1), qRound(30 * 424 / 380.0));
    QVERIFY(p.grid().colWidth(1) != colPortrait);

    // Cancelling the set-up (nothing changes) keeps the shape.
    fx.nextOrientation = QPageLayout::Landscape;
    p.pageSetupButton()->click();
    QCOMPARE(p.size(), QSize(424, 301));

    fx.nextOrientation = QPageLayout::Portrait;
    p.pageSetupButton()->click();
    QCOMPARE(p.size(), QSize(301, 426));
}

void TimetablePreviewTest::heightFollowsWidth()
{
    Fixture fx;
    TimetablePreview &p = fx.open();
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    p.resize(400, 300); // a drag at a corner
    QTRY_COMPARE(p.size(), QSize(400, 565));
    p.resize(400, 900); // a drag at the bottom edge changes nothing
    QTRY_COMPARE(p.size(), QSize(400, 565));
    p.resize(100, 141);
    QTRY_COMPARE(p.width(), 280);
}

void TimetablePreviewTest::trimsToUsedColumnsAndRows_data()
{
    QTest::addColumn<QString>("periods");
    QTest::addColumn<int>("lastTeacherRow");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::newRow("no period numbers: teacher column only") << "" << 5 << 1 << 6;
    QTest::newRow("last teacher in row 12") << "1231212" << 12 << 8 << 13;
    QTest::newRow("no teachers") << "12" << 1 << 3 << 2;
    QTest::newRow("full") << "12345612345612" << 31 << 15 << 32;
}

void TimetablePreviewTest::trimsToUsedColumnsAndRows()
{
    QFETCH(QString, periods);
    QFETCH(int, lastTeacherRow);
    QFETCH(int, cols);
    QFETCH(int, rows);
    Fixture fx;
    fx.fill(periods, lastTeacherRow);
    fx.page.cells[31][14] = QStringLiteral("3"); // beyond both: dropped
    TimetablePreview &p = fx.open();
    QCOMPARE(p.grid().colCount(), cols);
    QCOMPARE(p.grid().rowCount(), rows);
    QCOMPARE(p.grid().fixedCols(), 1);
    QCOMPARE(p.grid().fixedRows(), 2);
    QCOMPARE(p.grid().text(cols - 1, rows - 1), fx.page.cells[rows - 1][cols - 1]);
    QCOMPARE(p.grid().text(0, rows - 1), fx.page.cells[rows - 1][0]);
    QCOMPARE(p.grid().text(0, 0), QStringLiteral("教師＼校時"));
    const TimetablePage page = p.page();
    QCOMPARE(page.table.cols, cols);
    QCOMPARE(page.table.rows, rows);
}

void TimetablePreviewTest::spinBoxesRescaleTheGrid()
{
    Fixture fx;
    fx.fill("1234", 10);
    TimetablePreview &p = fx.openByHand();
    p.show();
    QVERIFY(!p.fitBox()->isChecked());
    // The paper between the panels, 300 x 281 (heading and grid), stands
    // for 283 x 380 units.
    QCOMPARE(p.heading().height() + p.grid().height(), 281);
    QCOMPARE(p.grid().colWidth(0), 69);  // 65 * 300 / 283
    QCOMPARE(p.grid().colWidth(1), 32);  // 30 * 300 / 283
    QCOMPARE(p.grid().rowHeight(3), 13); // 18 * 281 / 380
    QCOMPARE(p.grid().font().pointSize(), 7);

    p.colWidthBox()->setValue(20);
    p.rowHeightBox()->setValue(30);
    p.fontSizeBox()->setValue(20);
    QCOMPARE(p.grid().colWidth(0), 69);
    QCOMPARE(p.grid().colWidth(4), 21);
    QCOMPARE(p.grid().rowHeight(0), 22);
    QCOMPARE(p.grid().rowHeight(10), 22);
    QCOMPARE(p.grid().font().pointSize(), 15);
}

void TimetablePreviewTest::wideCellTextsGetSmallerFonts()
{
    Fixture fx;
    fx.fill("12", 3);
    fx.page.cells[kSubjectRow][1] = QStringLiteral("保健体育");
    fx.page.cells[kSubjectRow][2] = QStringLiteral("英");
    TimetablePreview &p = fx.openByHand();
    p.show();
    p.fontSizeBox()->setValue(12);
    const int normal = QFontInfo(p.grid().font()).pixelSize();
    const auto cellPixels = [&p](int c, int r) { return p.grid().cellStyle(c, r)->font->pixelSize(); };
    // Eight bytes in a 32-pixel column: each full-width character gets 8.
    QCOMPARE(cellPixels(1, 1), 8);
    QCOMPARE(cellPixels(2, 1), normal);
    QCOMPARE(cellPixels(2, 2), normal);
    QCOMPARE(p.grid().cellStyle(1, 1)->font->family(), QStringLiteral("ＭＳ ゴシック"));
    // A wider column makes room again.
    p.colWidthBox()->setValue(100);
    QCOMPARE(cellPixels(1, 1), normal);
}

void TimetablePreviewTest::defaultTitleAndSpinValues()
{
    Fixture fx;
    fx.print.FontSize = 12;
    fx.print.CellWidth = 25;
    fx.print.CellHeight = 500; // hand-edited: brought into range
    TimetablePreview &p = fx.open();
    QCOMPARE(p.windowTitle(), QStringLiteral("考査時間割 印刷プレビュー"));
    QCOMPARE(p.titleEdit()->text(), QStringLiteral("新規 時間割"));
    QCOMPARE(p.fontSizeBox()->value(), 12);
    QCOMPARE(p.colWidthBox()->value(), 25);
    QCOMPARE(p.rowHeightBox()->value(), 100);
    QCOMPARE(p.copiesBox()->value(), 1);
    QVERIFY(p.printButton()->isDefault());

    Fixture second;
    second.page.name = QStringLiteral("期末");
    QCOMPARE(second.open().titleEdit()->text(), QStringLiteral("期末 時間割"));
}

void TimetablePreviewTest::closingStoresTheSettings_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel button") << "cancel";
    QTest::newRow("escape") << "escape";
    QTest::newRow("window closed") << "close";
    QTest::newRow("printed") << "print";
}

void TimetablePreviewTest::closingStoresTheSettings()
{
    QFETCH(QString, how);
    Fixture fx;
    fx.fill("123", 5);
    TimetablePreview &p = fx.open();
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    p.fontSizeBox()->setValue(11);
    p.colWidthBox()->setValue(40);
    p.rowHeightBox()->setValue(12);
    p.copiesBox()->setValue(4);
    p.titleEdit()->setText(QStringLiteral("別の題"));
    p.move(40, 50);
    p.resize(350, 100);
    QTRY_COMPARE(p.size(), QSize(350, 495));
    if (how == QLatin1String("cancel"))
        p.cancelButton()->click();
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&p, Qt::Key_Escape);
    else if (how == QLatin1String("close"))
        p.close();
    else
        p.printButton()->click();
    QVERIFY(!p.isVisible());
    QCOMPARE(p.result(), how == QLatin1String("print") ? int(QDialog::Accepted) : int(QDialog::Rejected));

    const PrintSettings &s = fx.print;
    QCOMPARE(s.FontSize, 11);
    QCOMPARE(s.CellWidth, 40);
    QCOMPARE(s.CellHeight, 12);
    QCOMPARE(QPoint(s.PreviewLeft, s.PreviewTop), p.pos());
    QCOMPARE(QSize(s.PreviewWidth, s.PreviewHeight), QSize(350, 495));
    // The title and the copies are not kept: a new preview starts afresh.
    TimetablePreview &again = fx.open();
    QCOMPARE(again.titleEdit()->text(), QStringLiteral("新規 時間割"));
    QCOMPARE(again.copiesBox()->value(), 1);
    QCOMPARE(again.fontSizeBox()->value(), 11);
}

void TimetablePreviewTest::printsOnceWithTheCopies()
{
    Fixture fx;
    fx.fill("12312", 8);
    TimetablePreview &p = fx.open();
    p.show();
    p.copiesBox()->setValue(3);
    p.printButton()->click();
    QVERIFY(fx.msg.questions.isEmpty());
    QVERIFY(fx.msg.errors.isEmpty());
    QCOMPARE(p.result(), int(QDialog::Accepted));
    QCOMPARE(fx.jobCopies, 3);
    QCOMPARE(fx.jobPaper, QPageSize::JisB5); // as the page set-up left it
    QCOMPARE(pdfPages(fx.pdfPath()), 1);
}

void TimetablePreviewTest::warnsBeforeCuttingOff_data()
{
    QTest::addColumn<QString>("periods");
    QTest::addColumn<int>("lastTeacherRow");
    QTest::addColumn<bool>("rowsOff");
    QTest::addColumn<bool>("colsOff");
    // At the default sizes set by hand on B5: thirty teachers run past the
    // bottom, fourteen periods past the right edge (of landscape paper, which
    // the preview chose for them).
    QTest::newRow("rows") << "1234" << 31 << true << false;
    QTest::newRow("columns") << "12345612345612" << 6 << false << true;
    QTest::newRow("both") << "12345612345612" << 31 << true << true;
}

void TimetablePreviewTest::warnsBeforeCuttingOff()
{
    QFETCH(QString, periods);
    QFETCH(int, lastTeacherRow);
    QFETCH(bool, rowsOff);
    QFETCH(bool, colsOff);
    Fixture fx;
    fx.fill(periods, lastTeacherRow);
    TimetablePreview &p = fx.openByHand();
    p.show();
    const TimetableDrawing drawing = layoutTimetable(p.page().table, timetableAreaOf(fx.printer));
    QCOMPARE(drawing.rowsCut > 0, rowsOff);
    QCOMPARE(drawing.colsCut > 0, colsOff);

    fx.msg.answers = {false};
    p.printButton()->click();
    QCOMPARE(fx.msg.questions.size(), 1);
    const QString &question = fx.msg.questions[0];
    QCOMPARE(question.contains(QStringLiteral("下の %1 行").arg(drawing.rowsCut)), rowsOff);
    QCOMPARE(question.contains(QStringLiteral("「高さの設定」")), rowsOff);
    QCOMPARE(question.contains(QStringLiteral("右の %1 列").arg(drawing.colsCut)), colsOff);
    QCOMPARE(question.contains(QStringLiteral("「横幅の設定」")), colsOff);
    QVERIFY(p.isVisible()); // back to the settings
    QVERIFY(!QFile::exists(fx.pdfPath()));

    // Smaller sizes fit: printed without a question.
    p.rowHeightBox()->setValue(10);
    p.colWidthBox()->setValue(10);
    fx.msg.clear();
    p.printButton()->click();
    QVERIFY(fx.msg.questions.isEmpty());
    QCOMPARE(pdfPages(fx.pdfPath()), 1);
}

void TimetablePreviewTest::printsACutTableWhenTold()
{
    Fixture fx;
    fx.fill("1234", 31);
    TimetablePreview &p = fx.openByHand();
    p.show();
    fx.msg.answers = {true};
    p.printButton()->click();
    QCOMPARE(fx.msg.questions.size(), 1);
    QCOMPARE(p.result(), int(QDialog::Accepted));
    QCOMPARE(pdfPages(fx.pdfPath()), 1);
}

void TimetablePreviewTest::savesPdfOnThePrintersPaper()
{
    Fixture fx;
    fx.fill("1234", 31); // runs past the bottom at the default sizes
    fx.printer.setPageOrientation(QPageLayout::Landscape);
    fx.page.name = QStringLiteral("期末:再");
    TimetablePreview &p = fx.openByHand();
    p.setGrade(3);
    const QString chosen = fx.dir.filePath(QStringLiteral("時間割.pdf"));
    int asked = 0;
    p.setPdfPathChooser([&](QWidget *, const QString &suggested) {
        ++asked;
        return QFileInfo(suggested).fileName() == QStringLiteral("3年_期末：再_考査時間割.pdf") ? chosen : QString();
    });
    p.show();

    // The same question as before printing; declined, nothing is asked or written.
    fx.msg.answers = {false};
    p.pdfButton()->click();
    QCOMPARE(fx.msg.questions.size(), 1);
    QCOMPARE(asked, 0);
    QVERIFY(p.isVisible());

    fx.msg.clear();
    p.pdfButton()->click();
    QCOMPARE(asked, 1);
    QCOMPARE(fx.msg.errors, QStringList{});
    QCOMPARE(p.result(), int(QDialog::Accepted));
    QCOMPARE(pdfPages(chosen), 1);
    QVERIFY(!QFile::exists(fx.pdfPath())); // the printer's own output is not touched
    // B5 landscape, as the preview was fitted to: 257 x 182 mm in points.
    QFile f(chosen);
    QVERIFY(f.open(QIODevice::ReadOnly));
    static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const auto m = box.match(QString::fromLatin1(f.readAll()));
    QVERIFY(m.hasMatch());
    QCOMPARE(qRound(m.captured(1).toDouble()), 729);
    QCOMPARE(qRound(m.captured(2).toDouble()), 516);
}

void TimetablePreviewTest::buttonsShareTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("narrowest") << 280;
    QTest::newRow("as saved") << 300;
    QTest::newRow("wide") << 700;
}

void TimetablePreviewTest::buttonsShareTheWidth()
{
    QFETCH(int, width);
    Fixture fx;
    fx.fill("123", 6);
    TimetablePreview &p = fx.open();
    p.show();
    p.resize(width, p.height());
    const QList<QPushButton *> row{p.printButton(), p.pdfButton(), p.cancelButton(), p.pageSetupButton()};
    int right = 0;
    for (QPushButton *b : row) {
        QVERIFY2(b->x() > right, qPrintable(b->text())); // left to right, apart
        if (width >= 300) { // the captions whole from the saved width on
            const int icon = b->icon().isNull() ? 0 : b->iconSize().width();
            QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(b->text()) + icon, qPrintable(b->text()));
        }
        right = b->geometry().right();
    }
    QVERIFY(right < p.width());
    QVERIFY(qAbs(row[0]->x() - (p.width() - 1 - right)) <= 1); // centred
}

void TimetablePreviewTest::fitsThePaperAtFirst_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<bool>("landscapeBefore"); // as the teacher's page set-up left the printer
    QTest::addColumn<QString>("periods");
    QTest::addColumn<int>("lastTeacherRow");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("rowsFit"); // at the lowest row height at most

    QTest::newRow("A4, eight periods on three days, thirty teachers")
        << QPageSize::A4 << false << "12312312" << 31 << false << true;
    QTest::newRow("B5, eight periods, a few teachers") << QPageSize::JisB5 << false << "12312312" << 6 << false
                                                       << true;
    QTest::newRow("A4, ten periods") << QPageSize::A4 << false << "1234123412" << 31 << false << true;
    QTest::newRow("A4, eleven periods: landscape") << QPageSize::A4 << false << "12341234123" << 20 << true << true;
    QTest::newRow("B5, fourteen periods: landscape") << QPageSize::JisB5 << false << "12345612345612" << 20 << true
                                                     << true;
    QTest::newRow("three periods: wide columns") << QPageSize::A4 << false << "123" << 4 << false << true;
    QTest::newRow("landscape chosen before stays") << QPageSize::A4 << true << "12312312" << 20 << true << true;
    // Thirty teachers are too many for landscape at the lowest height the
    // setting allows: the rows go down to it and reach into the margin.
    QTest::newRow("landscape, thirty teachers") << QPageSize::A4 << false << "12341234123" << 31 << true << false;
}

void TimetablePreviewTest::fitsThePaperAtFirst()
{
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(bool, landscapeBefore);
    QFETCH(QString, periods);
    QFETCH(int, lastTeacherRow);
    QFETCH(bool, landscape);
    QFETCH(bool, rowsFit);
    Fixture fx;
    fx.printer.setPageSize(QPageSize(paper));
    fx.printer.setPageOrientation(landscapeBefore ? QPageLayout::Landscape : QPageLayout::Portrait);
    fx.fill(periods, lastTeacherRow);
    TimetablePreview &p = fx.open();
    p.show();
    QVERIFY(p.fitBox()->isChecked());
    QCOMPARE(p.orientation(), landscape ? PaperOrientation::Landscape : PaperOrientation::Portrait);
    QCOMPARE(fx.printer.pageLayout().orientation(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);

    // Nothing runs off the paper...
    const TimetablePage page = p.page();
    const TimetableDrawing d = layoutTimetable(page.table, timetableAreaOf(fx.printer));
    QCOMPARE(d.colsCut, 0);
    if (rowsFit)
        QCOMPARE(d.rowsCut, 0);
    // ...the table spans the printable width, short of it by less than a
    // unit of the width setting per column (a printer pixel per line over)...
    const double tableMm = d.dayEdges.back();
    const double widthMm = printableMm(fx.printer);
    const double unitMm = widthMm / (landscape ? 380 : 283);
    QVERIFY2(tableMm <= widthMm + 0.1 && tableMm > widthMm - periods.size() * unitMm,
             qPrintable(QStringLiteral("%1 of %2 mm").arg(tableMm).arg(widthMm)));
    // ...and ends above the bottom margin, with rows no higher than saved.
    const PrintArea area = timetableAreaOf(fx.printer);
    QCOMPARE(d.lines[page.table.rows].line.y1() <= area.height - area.offsetY, rowsFit);
    QVERIFY(p.rowHeightBox()->value() <= fx.print.CellHeight);
    if (!rowsFit)
        QCOMPARE(p.rowHeightBox()->value(), p.rowHeightBox()->minimum());

    // A wider window shows the same page larger: still all of it.
    p.resize(p.width() + 150, 10);
    QTRY_COMPARE(p.width() > 400, true);
    const TimetableDrawing wider = layoutTimetable(p.page().table, timetableAreaOf(fx.printer));
    QCOMPARE(wider.colsCut, 0);
    QVERIFY(wider.dayEdges.back() <= widthMm);

    // The turn is the fit's: without the fit, and after the window, the
    // paper lies as the teacher left it.
    const auto before = landscapeBefore ? PaperOrientation::Landscape : PaperOrientation::Portrait;
    p.fitBox()->setChecked(false);
    QCOMPARE(p.orientation(), before);
    p.fitBox()->setChecked(true);
    QCOMPARE(p.orientation(), landscape ? PaperOrientation::Landscape : PaperOrientation::Portrait);
    p.done(QDialog::Rejected);
    QCOMPARE(fx.printer.pageLayout().orientation(), landscapeBefore ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TimetablePreviewTest::sizesSetByHandEndTheFit()
{
    Fixture fx;
    fx.fill("12312312", 31);
    TimetablePreview &p = fx.open();
    p.show();
    const int fittedWidth = p.colWidthBox()->value();
    const int fittedHeight = p.rowHeightBox()->value();
    QVERIFY(fittedHeight < fx.print.CellHeight); // thirty rows of the saved height run off B5

    p.fontSizeBox()->setValue(12); // the font is not part of the fit
    QVERIFY(p.fitBox()->isChecked());
    p.colWidthBox()->setValue(fittedWidth + 10);
    QVERIFY(!p.fitBox()->isChecked());
    QCOMPARE(p.colWidthBox()->value(), fittedWidth + 10);
    QVERIFY(layoutTimetable(p.page().table, timetableAreaOf(fx.printer)).colsCut > 0
            || p.grid().colWidth(1) * 8 + p.grid().colWidth(0) > p.grid().width());

    p.fitBox()->setChecked(true);
    QCOMPARE(p.colWidthBox()->value(), fittedWidth);
    QCOMPARE(p.rowHeightBox()->value(), fittedHeight);
    p.rowHeightBox()->setValue(fittedHeight - 2);
    QVERIFY(!p.fitBox()->isChecked());
    p.done(QDialog::Rejected);
    QCOMPARE(fx.print.CellHeight, fittedHeight - 2);
}

void TimetablePreviewTest::headingShowsTitleAndDatesAsPrinted()
{
    Fixture fx;
    fx.fill("12312312", 10);
    fx.page.name = QStringLiteral("期末");
    fx.page.captions = {QStringLiteral("7/1(火)"), QStringLiteral("7/2(水)"), QStringLiteral("7/3(木)")};
    TimetablePreview &p = fx.open();
    p.setGrade(2);
    p.show();
    QCOMPARE(p.titleEdit()->text(), QStringLiteral("2年 期末 時間割"));
    QCOMPARE(p.heading().page().title, QStringLiteral("2年 期末 時間割"));
    // The heading sits over the grid at the grid's scale of the paper.
    QCOMPARE(p.heading().width(), p.grid().width());
    QCOMPARE(p.heading().geometry().bottom() + 1, p.grid().y());
    QCOMPARE(p.heading().pixelsPerMm(), p.grid().width() / printableMm(fx.printer));

    // What it draws is the printout's heading at its scale: the title and each
    // date over its day, where the printer puts them.
    QImage shot(p.heading().size(), QImage::Format_RGB32);
    p.heading().render(&shot);
    const TimetableDrawing printed = layoutTimetable(p.page().table, timetableAreaOf(fx.printer));
    QCOMPARE(printed.dates.size(), std::size_t(3));
    QCOMPARE(p.heading().drawing().dates.size(), std::size_t(3));
    const double scale = p.heading().pixelsPerMm();
    for (std::size_t i = 0; i < 3; ++i) {
        QCOMPARE(p.heading().drawing().dates[i].text, fx.page.captions[i]);
        QCOMPARE(p.heading().drawing().dates[i].x1, printed.dates[i].x1);
        // Ink in the middle of each day's span, at the dates' height.
        const int x1 = int(printed.dates[i].x1 * scale), x2 = int(printed.dates[i].x2 * scale);
        const int y1 = int(printed.dates[i].top * scale), y2 = int((printed.dates[i].top + printed.dates[i].size) * scale);
        bool ink = false;
        for (int y = y1; y <= y2 && !ink; ++y)
            for (int x = x1; x < x2 && !ink; ++x)
                ink = qGray(shot.pixel(x, y)) < 128;
        QVERIFY2(ink, qPrintable(fx.page.captions[i]));
    }

    // A new title shows at once.
    p.titleEdit()->setText(QStringLiteral("考査監督"));
    QCOMPARE(p.heading().page().title, QStringLiteral("考査監督"));
    // A title changed by hand is not overwritten by the grade.
    p.setGrade(1);
    QCOMPARE(p.titleEdit()->text(), QStringLiteral("考査監督"));
}

QTEST_MAIN(TimetablePreviewTest)
#include "TimetablePreviewTest.moc"
