#include "printing/SheetPrintDialog.h"
#include "printing/OutputFileName.h"
#include "printing/SheetPrintProgress.h"
#include "store/files/PrintRecord.h"
#include "store/files/Settings.h"
#include "widgets/Fonts.h"

#include "FakeMessenger.h"
#include "PdfPages.h"
#include "YearData.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vigilo;

namespace {

// Page 0 of grade 1 (or the page and grade given, the other pages left
// empty): 国 and 英 on day 1, 技/家 on day 2; four classes, one proctor per
// class and period, and a class-3 proctor twice in 英.
test::YearData sheetData(int grade = 1, int page = 0)
{
    test::YearData m;
    m.CurrentGrade = grade;
    m.ClassCounts[grade - 1] = 4;
    while (m.PageNames.size() <= page)
        m.PageNames << QStringLiteral("頁%1").arg(m.PageNames.size());
    const QStringList periods{"１", "２", "１"};
    const QStringList subjects{"国", "英", "技/家"};
    for (int c = 1; c <= 3; ++c) {
        m.cell(page, 0, c) = periods[c - 1];
        m.cell(page, 1, c) = subjects[c - 1];
    }
    m.extra(page, 0) = QStringLiteral("6/14(金)");
    m.extra(page, 1) = QStringLiteral("6/17(月)");
    for (int r = 2; r <= 6; ++r) {
        m.cell(page, r, 0) = QStringLiteral("教師%1").arg(r);
        for (int c = 1; c <= 3; ++c)
            m.cell(page, r, c) = QString::number(r - 1);
    }
    m.cell(page, 6, 2) = QStringLiteral("3");
    return m;
}

// The print record of a test, in a folder of its own.
struct RecordPlace {
    QTemporaryDir dir;
    YearFiles files{dir.path() + QLatin1Char('/'), QStringLiteral("監督2025")};
    PrintRecord record;
};

// The text of each page of a PDF as the PDF tools read it back, without
// spaces; empty when the tools are not at hand.
QStringList pdfPageTexts(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QStringList pages;
    for (int page = 1; page <= pdfPageCount(path); ++page) {
        QProcess run;
        run.start(tool, {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                         QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        if (!run.waitForFinished() || run.exitCode() != 0)
            return {QStringLiteral("pdftotext failed")};
        pages << QString::fromUtf8(run.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
    }
    return pages;
}

// Whether a sheet's page shows "subject class teacher": the class box and
// the proctor read as "2組教師6先生"; the subject's characters stand apart
// in the text read back.
bool pageShows(const QString &page, const QString &sheet)
{
    const QStringList f = sheet.split(QLatin1Char(' '));
    if (!page.contains(f[1] + QStringLiteral("組") + f[2] + QStringLiteral("先生")))
        return false;
    for (const QChar ch : f[0])
        if (!ch.isSpace() && !page.contains(ch))
            return false;
    return true;
}

// 技/家 printed as two sets of sheets.
const PrintSettings kSheetPrint{.TwoSheetsTechHome = true};

struct Chooser {
    QString output;          // PDF file the chosen printer writes
    bool accept = true;
    bool landscape = false;
    int calls = 0;
    int copies = 0;
    QPageLayout::Orientation orientation = QPageLayout::Landscape;

    SheetPrintDialog::PrinterChooser function()
    {
        return [this](QPrinter &p, QWidget *) {
            ++calls;
            copies = p.copyCount();
            orientation = p.pageLayout().orientation();
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(output);
            p.setPageSize(QPageSize(QPageSize::A4));
            if (landscape)
                p.setPageOrientation(QPageLayout::Landscape);
            return accept;
        };
    }
};

void select(QListWidget *list, const QList<int> &rows)
{
    for (int r : rows)
        list->item(r)->setSelected(true);
}

} // namespace

class SheetPrintDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void listsPeriodsWithSubjects_data();
    void listsPeriodsWithSubjects();
    void printsChosenPeriods_data();
    void printsChosenPeriods();
    void refusals_data();
    void refusals();
    void stopButtonAbandonsTheJob();
    void savesChosenPeriodsAsPdf();
    void changedOnlyPdfHasItsOwnNameAndMarksReplacements();
    void changedOnly_data();
    void changedOnly();
    void changedOnlyWithinTheChosenPeriods();
};

void SheetPrintDialogTest::listsPeriodsWithSubjects_data()
{
    QTest::addColumn<int>("grade");
    QTest::addColumn<int>("page");
    QTest::newRow("first page of grade 1") << 1 << 0;
    QTest::newRow("third page of grade 3") << 3 << 2;
}

void SheetPrintDialogTest::listsPeriodsWithSubjects()
{
    QFETCH(int, grade);
    QFETCH(int, page);
    test::YearData m = sheetData(grade, page);
    m.cell(page, 1, 2).clear(); // 英 taken out: no longer listed
    const auto doc = m.document();
    RecordPlace kept;
    FakeMessenger msg;
    SheetPrintDialog dialog(*doc, kSheetPrint, grade, page, kept.record, kept.files, msg);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("監督票 印刷"));
    QStringList items;
    for (int i = 0; i < dialog.periodList()->count(); ++i)
        items << dialog.periodList()->item(i)->text();
    QCOMPARE(items, (QStringList{"6/14(金)  国", "6/17(月)  技/家"}));
    QCOMPARE(dialog.periodList()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(dialog.printButton()->text(), QStringLiteral("印刷"));
    QCOMPARE(dialog.size(), QSize(199, 326));
}

void SheetPrintDialogTest::printsChosenPeriods_data()
{
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<int>("pages");
    QTest::newRow("one period") << QList<int>{0} << 4;
    QTest::newRow("two proctors of one class") << QList<int>{1} << 5;
    QTest::newRow("two sets of 技/家") << QList<int>{2} << 8;
    QTest::newRow("all") << QList<int>{0, 1, 2} << 17;
}

void SheetPrintDialogTest::printsChosenPeriods()
{
    QFETCH(QList<int>, chosen);
    QTemporaryDir dir;
    Chooser chooser{dir.filePath("sheets.pdf")};
    test::YearData m = sheetData();
    RecordPlace kept;
    FakeMessenger msg;
    const auto doc = m.document();
    SheetPrintDialog dialog(*doc, kSheetPrint, 1, 0, kept.record, kept.files, msg);
    dialog.setPrinterChooser(chooser.function());
    dialog.show();
    select(dialog.periodList(), chosen);
    QTest::mouseClick(dialog.printButton(), Qt::LeftButton);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.isHidden());
    QCOMPARE(chooser.calls, 1);
    QCOMPARE(chooser.copies, 1);
    QCOMPARE(chooser.orientation, QPageLayout::Portrait);
    QCOMPARE(msg.infos, QStringList{});
    QTEST(pdfPageCount(chooser.output), "pages");
    // Recorded in memory and in the year's folder: the sheets not chosen
    // are still to be printed.
    QFETCH(int, pages);
    QCOMPARE(kept.record.changedSinceLastPrint(*doc, 1, 0, kSheetPrint), 17 - pages);
    QCOMPARE(LoadPrintRecord(kept.files), kept.record);
}

void SheetPrintDialogTest::refusals_data()
{
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<int>("classes");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("chooserCalls");
    QTest::addColumn<QString>("message");

    QTest::newRow("nothing chosen") << QList<int>{} << 4 << true << false << 0
                                    << QStringLiteral("印刷する時限を一覧から選んでください。"
                                                      "すべての時限は Ctrl+A で選べます。");
    QTest::newRow("no classes") << QList<int>{0, 1} << 0 << true << false << 0
                                << QStringLiteral("印刷する監督票がありません。");
    QTest::newRow("printer dialog cancelled") << QList<int>{0} << 4 << false << false << 1 << QString();
    QTest::newRow("landscape page") << QList<int>{0} << 4 << true << true << 1
                                    << QStringLiteral("用紙が監督票（130 × 230 mm）より小さいため印刷できません。"
                                                      "縦置きのA4など、大きな用紙を選んでください。");
}

void SheetPrintDialogTest::refusals()
{
    QFETCH(QList<int>, chosen);
    QFETCH(int, classes);
    QTemporaryDir dir;
    Chooser chooser{dir.filePath("sheets.pdf")};
    QFETCH(bool, accept);
    QFETCH(bool, landscape);
    chooser.accept = accept;
    chooser.landscape = landscape;
    test::YearData m = sheetData();
    m.ClassCounts[0] = classes;
    RecordPlace kept;
    FakeMessenger msg;
    const auto doc = m.document();
    SheetPrintDialog dialog(*doc, kSheetPrint, 1, 0, kept.record, kept.files, msg);
    dialog.setPrinterChooser(chooser.function());
    dialog.show();
    select(dialog.periodList(), chosen);
    QTest::mouseClick(dialog.printButton(), Qt::LeftButton);

    // The window stays with the chosen periods, for another printer, paper
    // or choice.
    QVERIFY(!dialog.isHidden());
    QList<int> still;
    for (int i = 0; i < dialog.periodList()->count(); ++i)
        if (dialog.periodList()->item(i)->isSelected())
            still << i;
    QCOMPARE(still, chosen);
    QTEST(chooser.calls, "chooserCalls");
    QFETCH(QString, message);
    QCOMPARE(msg.infos, message.isEmpty() ? QStringList{} : QStringList{message});
    QVERIFY(!QFile::exists(chooser.output));
}

void SheetPrintDialogTest::stopButtonAbandonsTheJob()
{
    QTemporaryDir dir;
    Chooser chooser{dir.filePath("sheets.pdf")};
    test::YearData m = sheetData();
    RecordPlace kept;
    FakeMessenger msg;
    const auto doc = m.document();
    SheetPrintDialog dialog(*doc, kSheetPrint, 1, 0, kept.record, kept.files, msg);
    dialog.setPrinterChooser(chooser.function());
    dialog.show();
    dialog.periodList()->selectAll();
    QString shown;
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *p = qobject_cast<SheetPrintProgress *>(w); p && p->isVisible()) {
                shown = p->periodLabel()->text() + QLatin1Char('|') + p->countLabel()->text();
                QTest::mouseClick(p->cancelButton(), Qt::LeftButton);
            }
        }
    });
    QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
    QCOMPARE(shown, QStringLiteral("6/14(金)  国\n\nを印刷中です。|1 / 17"));
    QVERIFY(!QFile::exists(chooser.output));
    QVERIFY(kept.record.isEmpty());
    QVERIFY(!QFile::exists(PrintRecord::path(kept.files)));
    QCOMPARE(msg.infos, QStringList{});
    QVERIFY(!dialog.isHidden()); // with its choice, for another try
    QCOMPARE(dialog.periodList()->selectedItems().size(), dialog.periodList()->count());
}

void SheetPrintDialogTest::savesChosenPeriodsAsPdf()
{
    QTemporaryDir dir;
    Chooser chooser{dir.filePath("printer.pdf")};
    test::YearData m = sheetData();
    RecordPlace kept;
    FakeMessenger msg;
    const auto doc = m.document();
    doc->renamePage(1, 0, QStringLiteral("期末/再"));
    SheetPrintDialog dialog(*doc, kSheetPrint, 1, 0, kept.record, kept.files, msg);
    dialog.setPrinterChooser(chooser.function());
    QString suggested;
    const QString chosen = dir.filePath(QStringLiteral("監督表.pdf"));
    dialog.setPdfPathChooser([&](QWidget *, const QString &s) {
        suggested = s;
        return chosen;
    });
    dialog.show();
    // Beside the print button, inside the window.
    QVERIFY(dialog.rect().contains(dialog.pdfButton()->mapTo(&dialog, dialog.pdfButton()->rect().bottomRight())));
    QVERIFY(!dialog.pdfButton()->geometry().intersects(dialog.printButton()->geometry()));
    select(dialog.periodList(), {2});
    QTest::mouseClick(dialog.pdfButton(), Qt::LeftButton);

    QCOMPARE(chooser.calls, 0); // no printer involved
    // Named after the grade and the test (the page), not the day it was made.
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("1年_期末／再_監督票.pdf"));
    QCOMPARE(msg.errors, QStringList{});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(pdfPageCount(chosen), 8); // two sets of 技/家 for four classes
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("監督表.pdf")});
}

// After a change, "変更分のみ" saves under a name of its own, so the full set
// is not overwritten, and each sheet that replaces one on paper says so.
void SheetPrintDialogTest::changedOnlyPdfHasItsOwnNameAndMarksReplacements()
{
    QTemporaryDir dir;
    test::YearData m = sheetData();
    RecordPlace kept;
    FakeMessenger msg;
    const auto doc = m.document();
    doc->renamePage(1, 0, QStringLiteral("期末"));
    kept.record.markSheetsPrinted(0, listProctorSheets(*doc, 1, 0, kSheetPrint, listSheetPeriods(doc->page(1, 0))));
    doc->setCell(1, 0, 6, 2, QStringLiteral("2")); // 英: 教師6 now proctors class 2
    SheetPrintDialog dialog(*doc, kSheetPrint, 1, 0, kept.record, kept.files, msg);
    QString suggested;
    const QString chosen = dir.filePath(QStringLiteral("changed.pdf"));
    dialog.setPdfPathChooser([&](QWidget *, const QString &s) {
        suggested = s;
        return chosen;
    });
    dialog.show();
    dialog.setChangedOnly(true);
    const std::vector<ProctorSheet> sheets = dialog.sheetsToPrint();
    QVERIFY(!sheets.empty());
    int replacements = 0;
    for (const ProctorSheet &sheet : sheets)
        replacements += sheet.replacement ? 1 : 0;
    QVERIFY(replacements > 0);
    QTest::mouseClick(dialog.pdfButton(), Qt::LeftButton);
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("1年_期末_監督票_変更分.pdf"));
    QCOMPARE(pdfPageCount(chosen), int(sheets.size()));
    const QStringList texts = pdfPageTexts(chosen);
    if (!texts.isEmpty()) {
        int marked = 0;
        for (const QString &page : texts)
            marked += page.contains(QStringLiteral("差し替え")) ? 1 : 0;
        QCOMPARE(marked, replacements);
    }
}

enum class Edit { Nothing, OneCell, TeacherRenamed, ClassSize };

void SheetPrintDialogTest::changedOnly_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QList<int>>("periods"); // chosen by the button
    QTest::addColumn<QStringList>("sheets"); // printed, in order

    QTest::newRow("nothing changed") << Edit::Nothing << QList<int>{} << QStringList{};
    // 教師6 joins 教師3 in 英 class 2 and leaves class 3: one new sheet.
    QTest::newRow("one cell") << Edit::OneCell << QList<int>{1} << QStringList{"英　語 2 教師6"};
    QTest::newRow("a teacher renamed") << Edit::TeacherRenamed << QList<int>{0, 1, 2}
                                       << QStringList{"国　語 4 新任", "英　語 4 新任", "技　術 4 新任",
                                                      "家　庭 4 新任"};
    QTest::newRow("a class size") << Edit::ClassSize << QList<int>{0, 1, 2}
                                  << QStringList{"国　語 1 教師2", "英　語 1 教師2", "技　術 1 教師2",
                                                 "家　庭 1 教師2"};
}

// Prints everything as a PDF, makes one change and lets "変更分のみ" choose:
// exactly the changed sheets go into the second PDF, in print order, and
// the record then holds nothing out of date.
void SheetPrintDialogTest::changedOnly()
{
    QFETCH(Edit, edit);
    QFETCH(QList<int>, periods);
    QFETCH(QStringList, sheets);
    QTemporaryDir dir;
    RecordPlace kept;
    test::YearData m = sheetData();
    const auto doc = m.document();
    FakeMessenger msg;
    const auto savePdf = [&](const QString &name, const std::function<void(SheetPrintDialog &)> &choose) {
        SheetPrintDialog dialog(*doc, kSheetPrint, 1, 0, kept.record, kept.files, msg);
        dialog.setPdfPathChooser([&](QWidget *, const QString &) { return dir.filePath(name); });
        dialog.show();
        choose(dialog);
        QStringList chosen;
        for (const ProctorSheet &s : dialog.sheetsToPrint())
            chosen << QStringLiteral("%1 %2 %3").arg(s.subject).arg(s.classNo).arg(s.teacher);
        if (!chosen.isEmpty())
            QTest::mouseClick(dialog.pdfButton(), Qt::LeftButton);
        return chosen;
    };

    QCOMPARE(savePdf("all.pdf", [](SheetPrintDialog &d) { d.periodList()->selectAll(); }).size(), 17);
    QCOMPARE(pdfPageCount(dir.filePath("all.pdf")), 17);
    QCOMPARE(LoadPrintRecord(kept.files), kept.record);
    msg.infos.clear();

    switch (edit) {
    case Edit::Nothing:
        break;
    case Edit::OneCell:
        doc->setCell(1, 0, 6, 2, QStringLiteral("2"));
        break;
    case Edit::TeacherRenamed:
        doc->setCell(1, 0, 5, 0, QStringLiteral("新任"));
        break;
    case Edit::ClassSize: {
        ClassTable table = doc->classTable();
        table[0][0].Total = 33;
        doc->setClasses(doc->classCounts(), table);
        break;
    }
    }

    QList<int> chosenPeriods;
    QString note;
    bool pressed = false;
    const QStringList printed = savePdf("changed.pdf", [&](SheetPrintDialog &d) {
        d.periodList()->item(0)->setSelected(true); // a choice made before is replaced
        QTest::mouseClick(d.changedOnlyButton(), Qt::LeftButton);
        for (int i = 0; i < d.periodList()->count(); ++i)
            if (d.periodList()->item(i)->isSelected())
                chosenPeriods << i;
        pressed = d.changedOnlyButton()->isChecked();
        note = d.changedNote()->text();
        if (!pressed)
            d.periodList()->clearSelection(); // nothing to save then
    });
    QCOMPARE(printed, sheets);
    if (sheets.isEmpty()) {
        QCOMPARE(msg.infos, QStringList{QStringLiteral("前回の印刷から変わった監督票はありません。")});
        QVERIFY(!pressed);
        QCOMPARE(chosenPeriods, QList<int>{0}); // the choice stays as it was
        QVERIFY(!QFile::exists(dir.filePath("changed.pdf")));
        return;
    }
    QCOMPARE(chosenPeriods, periods);
    QVERIFY(pressed);
    QCOMPARE(note, QStringLiteral("変わった監督票: %1枚").arg(sheets.size()));
    QCOMPARE(pdfPageCount(dir.filePath("changed.pdf")), int(sheets.size()));
    // Page by page, the sheets themselves, where the PDF tools can tell.
    const QStringList pages = pdfPageTexts(dir.filePath("changed.pdf"));
    if (!pages.isEmpty()) {
        QCOMPARE(pages.size(), sheets.size());
        for (int i = 0; i < sheets.size(); ++i)
            QVERIFY2(pageShows(pages[i], sheets[i]), qPrintable(sheets[i] + QStringLiteral(" / ") + pages[i]));
    }
    QCOMPARE(kept.record.changedSinceLastPrint(*doc, 1, 0, kSheetPrint), 0);
    QCOMPARE(LoadPrintRecord(kept.files), kept.record);
}

void SheetPrintDialogTest::changedOnlyWithinTheChosenPeriods()
{
    // Pressed in, the button narrows what the chosen periods print; a period
    // without changes prints nothing and the window stays for another choice.
    RecordPlace kept;
    test::YearData m = sheetData();
    const auto doc = m.document();
    kept.record.markSheetsPrinted(0, listProctorSheets(*doc, 1, 0, kSheetPrint, listSheetPeriods(doc->page(1, 0))));
    doc->setCell(1, 0, 6, 2, QStringLiteral("2")); // 英 only
    doc->setCell(1, 0, 2, 3, QString());           // 技/家 class 1 without its proctor: no sheet to print
    FakeMessenger msg;
    QTemporaryDir dir;
    Chooser chooser{dir.filePath("sheets.pdf")};
    SheetPrintDialog dialog(*doc, kSheetPrint, 1, 0, kept.record, kept.files, msg);
    dialog.setPrinterChooser(chooser.function());
    dialog.show();
    dialog.setChangedOnly(true);
    QVERIFY(dialog.changedOnly());
    dialog.periodList()->clearSelection();
    select(dialog.periodList(), {0, 2});
    QCOMPARE(dialog.sheetsToPrint().size(), size_t(0));
    QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
    QCOMPARE(msg.infos, QStringList{QStringLiteral("選んだ時限に、前回の印刷から変わった監督票はありません。")});
    QCOMPARE(chooser.calls, 0);
    QVERIFY(dialog.isVisible());

    // Let out, the chosen periods print whole.
    dialog.setChangedOnly(false);
    QCOMPARE(dialog.sheetsToPrint().size(), size_t(4 + 6));
    // The count is gone; the line tells again that the page has no name yet.
    QCOMPARE(dialog.changedNote()->text(), kUntitledTestHint);
}

QTEST_MAIN(SheetPrintDialogTest)
#include "SheetPrintDialogTest.moc"
