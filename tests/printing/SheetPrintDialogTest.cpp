#include "printing/SheetPrintDialog.h"
#include "printing/SheetPrintProgress.h"
#include "store/Settings.h"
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
#include <QPushButton>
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
    FakeMessenger msg;
    SheetPrintDialog dialog(*doc, kSheetPrint, grade, page, msg);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("監督票 印刷"));
    QStringList items;
    for (int i = 0; i < dialog.periodList()->count(); ++i)
        items << dialog.periodList()->item(i)->text();
    QCOMPARE(items, (QStringList{"6/14(金)  国", "6/17(月)  技/家"}));
    QCOMPARE(dialog.periodList()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(dialog.printButton()->text(), QStringLiteral("印刷"));
    QCOMPARE(dialog.size(), QSize(199, 278));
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
    FakeMessenger msg;
    const auto doc = m.document();
    SheetPrintDialog dialog(*doc, kSheetPrint, 1, 0, msg);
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
    FakeMessenger msg;
    const auto doc = m.document();
    SheetPrintDialog dialog(*doc, kSheetPrint, 1, 0, msg);
    dialog.setPrinterChooser(chooser.function());
    dialog.show();
    select(dialog.periodList(), chosen);
    QTest::mouseClick(dialog.printButton(), Qt::LeftButton);

    // Nothing chosen: the window stays for the choice.
    QCOMPARE(dialog.isHidden(), !chosen.isEmpty());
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
    FakeMessenger msg;
    const auto doc = m.document();
    SheetPrintDialog dialog(*doc, kSheetPrint, 1, 0, msg);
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
    QCOMPARE(msg.infos, QStringList{});
    QVERIFY(dialog.isHidden());
}

void SheetPrintDialogTest::savesChosenPeriodsAsPdf()
{
    QTemporaryDir dir;
    Chooser chooser{dir.filePath("printer.pdf")};
    test::YearData m = sheetData();
    FakeMessenger msg;
    const auto doc = m.document();
    doc->renamePage(1, 0, QStringLiteral("期末/再"));
    SheetPrintDialog dialog(*doc, kSheetPrint, 1, 0, msg);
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

QTEST_MAIN(SheetPrintDialogTest)
#include "SheetPrintDialogTest.moc"
