#include "printing/SheetPrintDialog.h"
#include "printing/SheetPrintProgress.h"
#include "store/Model.h"
#include "widgets/Fonts.h"

#include "FakeMessenger.h"
#include "PdfPages.h"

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

// Page 0 of grade 1: 国 and 英 on day 1, 技/家 on day 2; four classes,
// one proctor per class and period, and a class-3 proctor twice in 英.
Model sheetModel()
{
    Model m;
    m.ClassCounts = {4, 0, 0};
    const QStringList periods{"１", "２", "１"};
    const QStringList subjects{"国", "英", "技/家"};
    for (int c = 1; c <= 3; ++c) {
        m.cell(0, 0, c) = periods[c - 1];
        m.cell(0, 1, c) = subjects[c - 1];
    }
    m.extra(0, 0) = QStringLiteral("6/14(金)");
    m.extra(0, 1) = QStringLiteral("6/17(月)");
    for (int r = 2; r <= 6; ++r) {
        m.cell(0, r, 0) = QStringLiteral("教師%1").arg(r);
        for (int c = 1; c <= 3; ++c)
            m.cell(0, r, c) = QString::number(r - 1);
    }
    m.cell(0, 6, 2) = QStringLiteral("3");
    m.printSettings.TwoSheetsTechHome = true;
    return m;
}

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

    void listsPeriodsWithSubjects();
    void printsChosenPeriods_data();
    void printsChosenPeriods();
    void refusals_data();
    void refusals();
    void stopButtonAbandonsTheJob();
    void savesChosenPeriodsAsPdf();
};

void SheetPrintDialogTest::listsPeriodsWithSubjects()
{
    Model m = sheetModel();
    m.cell(0, 1, 2).clear(); // 英 taken out: no longer listed
    FakeMessenger msg;
    SheetPrintDialog dialog(m, msg);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("考査表 印刷"));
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
    Model m = sheetModel();
    FakeMessenger msg;
    SheetPrintDialog dialog(m, msg);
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

    QTest::newRow("nothing chosen") << QList<int>{} << 4 << true << false << 0 << QString();
    QTest::newRow("no classes") << QList<int>{0, 1} << 0 << true << false << 0
                                << QStringLiteral("印刷する監督表がありません。");
    QTest::newRow("printer dialog cancelled") << QList<int>{0} << 4 << false << false << 1 << QString();
    QTest::newRow("landscape page") << QList<int>{0} << 4 << true << true << 1
                                    << QStringLiteral("用紙が監督表（130 × 230 mm）より小さいため印刷できません。"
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
    Model m = sheetModel();
    m.ClassCounts[0] = classes;
    FakeMessenger msg;
    SheetPrintDialog dialog(m, msg);
    dialog.setPrinterChooser(chooser.function());
    dialog.show();
    select(dialog.periodList(), chosen);
    QTest::mouseClick(dialog.printButton(), Qt::LeftButton);

    QVERIFY(dialog.isHidden());
    QTEST(chooser.calls, "chooserCalls");
    QFETCH(QString, message);
    QCOMPARE(msg.infos, message.isEmpty() ? QStringList{} : QStringList{message});
    QVERIFY(!QFile::exists(chooser.output));
}

void SheetPrintDialogTest::stopButtonAbandonsTheJob()
{
    QTemporaryDir dir;
    Chooser chooser{dir.filePath("sheets.pdf")};
    Model m = sheetModel();
    FakeMessenger msg;
    SheetPrintDialog dialog(m, msg);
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
    Model m = sheetModel();
    FakeMessenger msg;
    SheetPrintDialog dialog(m, msg);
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
    QCOMPARE(QFileInfo(suggested).fileName(),
             QStringLiteral("テスト監督表_%1.pdf").arg(QDate::currentDate().toString(Qt::ISODate)));
    QCOMPARE(msg.errors, QStringList{});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(pdfPageCount(chosen), 8); // two sets of 技/家 for four classes
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("監督表.pdf")});
}

QTEST_MAIN(SheetPrintDialogTest)
#include "SheetPrintDialogTest.moc"
