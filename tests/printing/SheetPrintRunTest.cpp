/*
 * Tests SheetPrintRun::print with a PDF printer writing into a temporary folder. It checks one
 * page per sheet, a callback called per sheet with its zero-based index and the total, that a
 * false return ends the job with no file, that an empty list starts no job, and that an unwritable
 * path gives Failed.
 */
#include "printing/SheetPrintRun.h"
#include "store/output/ProctorSheetList.h"
#include "widgets/Fonts.h"

#include "PdfPages.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace vigilo;

namespace {

// Sheet i (counting from 1) gets class number i and row i + 2, so a callback can match index 0 to
// class 1.
std::vector<ProctorSheet> sheets(int n)
{
    std::vector<ProctorSheet> out;
    for (int i = 1; i <= n; ++i) {
        ProctorSheet s;
        s.column = 1;
        s.classNo = i;
        s.row = 2 + i;
        s.date = QStringLiteral("6/14(金)");
        s.period = QStringLiteral("１");
        s.subject = QStringLiteral("国　語");
        s.teacher = QStringLiteral("教師%1").arg(i);
        s.counts = {1, std::uint8_t(i), 15, 16, 31};
        out.push_back(s);
    }
    return out;
}

} // namespace

class SheetPrintRunTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void oneSheetPerPage();
    void stoppedJobLeavesNoFile();
    void nothingToPrintBeginsNoJob();
    void unwritableOutputFails();
};

void SheetPrintRunTest::oneSheetPerPage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sheets.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QList<int> seen;
    const auto all = sheets(5);
    // The callback returns true only while the total is 5 and the class number is index + 1; any
    // false would give Cancelled, so Printed also proves order and total.
    const auto result = SheetPrintRun::print(printer, all, [&](int index, int total, const ProctorSheet &s) {
        seen << index;
        return total == 5 && s.classNo == index + 1;
    });
    QCOMPARE(result, SheetPrintRun::Result::Printed);
    QCOMPARE(seen, (QList<int>{0, 1, 2, 3, 4}));
    QCOMPARE(pdfPageCount(path), 5);
    QCOMPARE(printer.docName(), QStringLiteral("監督票"));
}

void SheetPrintRunTest::stoppedJobLeavesNoFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sheets.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    int calls = 0;
    const auto result = SheetPrintRun::print(printer, sheets(6), [&](int index, int, const ProctorSheet &) {
        ++calls;
        // Returning false at index 3 stops the run: calls counts indices 0 to 3, four in all.
        return index < 3;
    });
    QCOMPARE(result, SheetPrintRun::Result::Cancelled);
    QCOMPARE(calls, 4);
    QVERIFY(!QFile::exists(path));
}

void SheetPrintRunTest::nothingToPrintBeginsNoJob()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sheets.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Printed is returned, yet the file must not exist, so no painter was begun.
    QCOMPARE(SheetPrintRun::print(printer, {}), SheetPrintRun::Result::Printed);
    QVERIFY(!QFile::exists(path));
}

void SheetPrintRunTest::unwritableOutputFails()
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("no such folder/sheets.pdf"));
    // The missing subfolder makes QPainter::begin fail; its expected warning must not fail the
    // test.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QCOMPARE(SheetPrintRun::print(printer, sheets(1)), SheetPrintRun::Result::Failed);
}

QTEST_MAIN(SheetPrintRunTest)
#include "SheetPrintRunTest.moc"
