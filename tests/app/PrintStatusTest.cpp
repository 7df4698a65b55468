#include "MainWindowFixture.h"

#include "printing/SheetPrintDialog.h"
#include "store/files/PrintRecord.h"
#include "widgets/Fonts.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>

using namespace vigilo;
using test::kBase;

namespace {

// Grade 1 with three classes and two pages: on each, 国 on 6/14(金) with
// 先生A..C proctoring classes 1..3. Written into the folder, with a print
// record that holds page 0's sheets as they are.
struct Fixture : test::MainWindowFixture {
    void writeYear(const QByteArray &record = {}) const
    {
        test::YearData m = folderModel();
        m.ClassCounts = {3, 0, 0};
        for (int c = 1; c <= 3; ++c)
            m.classRecord(1, c) = {1, std::uint8_t(c), 0, 0, 30};
        m.PageNames = QStringList{"期末", "追試"};
        for (int p = 0; p < 2; ++p) {
            m.cell(p, 0, 1) = QStringLiteral("１");
            m.cell(p, 1, 1) = QStringLiteral("国");
            m.extra(p, 0) = QStringLiteral("6/14(金)");
            for (int t = 0; t < 3; ++t) {
                m.cell(p, 2 + t, 0) = QStringLiteral("先生%1").arg(QChar(u'A' + t));
                m.cell(p, 2 + t, 1) = QString::number(t + 1);
            }
        }
        test::SaveClasses(m);
        test::SavePages(m, 1);
        const YearFiles files = m.files();
        if (!record.isNull()) {
            QFile f(PrintRecord::path(files));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(record) == record.size());
            return;
        }
        const auto doc = m.document();
        PrintRecord printed;
        printed.markSheetsPrinted(0, listProctorSheets(*doc, 1, 0, {}, listSheetPeriods(doc->page(1, 0))));
        SavePrintRecord(printed, files);
    }
    // What the status bar says once the window has caught up (it follows
    // the document once per turn of the event loop).
    QString status() const
    {
        QCoreApplication::processEvents();
        return window->printStatus()->isVisible() ? window->printStatus()->text() : QString();
    }
};

} // namespace

class PrintStatusTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { InstallFontSubstitutions(); }
    void countFollowsEditsAndPages();
    void damagedRecordStartsQuietly();
    void printingClearsTheCount();
};

void PrintStatusTest::countFollowsEditsAndPages()
{
    Fixture fx;
    fx.writeYear();
    MainWindow &w = fx.start();
    QVERIFY(w.statusBar()->isAncestorOf(w.printStatus()));
    w.tabs().setCurrentIndex(0);
    QCOMPARE(fx.status(), QString()); // printed, and unchanged since

    // 先生A renamed: class 1's sheet. 先生B joins 先生C in class 3: one
    // more sheet for class 3, and 先生C's stays as printed.
    w.pages().writeCell(0, 2, QStringLiteral("先生D"));
    QCOMPARE(fx.status(), QStringLiteral("印刷後に変わった監督票: 1枚"));
    w.pages().writeCell(1, 3, QStringLiteral("3"));
    QCOMPARE(fx.status(), QStringLiteral("印刷後に変わった監督票: 2枚"));

    // Page 1 was never printed: no count.
    w.tabs().setCurrentIndex(1);
    QCOMPARE(fx.status(), QString());
    w.tabs().setCurrentIndex(0);
    QCOMPARE(fx.status(), QStringLiteral("印刷後に変わった監督票: 2枚"));
    w.pages().selectGrade(2);
    QCOMPARE(fx.status(), QString());
    w.pages().selectGrade(1);
    w.tabs().setCurrentIndex(0);
    QCOMPARE(fx.status(), QStringLiteral("印刷後に変わった監督票: 2枚"));
    QCOMPARE(fx.msg.errors, QStringList{});
}

void PrintStatusTest::damagedRecordStartsQuietly()
{
    Fixture fx;
    fx.writeYear("Vigilo print record 1\r\nS 1 0 1 1 1 not a fingerprint\r\n");
    MainWindow &w = fx.start();
    QVERIFY(w.printRecord().isEmpty());
    QCOMPARE(fx.msg.errors, QStringList{});
    QCOMPARE(fx.msg.infos, QStringList{});
    w.tabs().setCurrentIndex(0);
    w.pages().writeCell(1, 4, QStringLiteral("2"));
    QCOMPARE(fx.status(), QString()); // nothing counts as printed
}

void PrintStatusTest::printingClearsTheCount()
{
    Fixture fx;
    fx.writeYear();
    MainWindow &w = fx.start();
    w.tabs().setCurrentIndex(0);
    w.pages().writeCell(1, 4, QStringLiteral("2"));
    QCOMPARE(fx.status(), QStringLiteral("印刷後に変わった監督票: 1枚"));

    // The changed sheets saved as a PDF from the sheet window.
    QStringList chosen;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<SheetPrintDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        d->setPdfPathChooser([&](QWidget *, const QString &) { return fx.file(QStringLiteral("changed.pdf")); });
        d->setChangedOnly(true);
        for (const ProctorSheet &s : d->sheetsToPrint())
            chosen << QStringLiteral("%1 %2").arg(s.classNo).arg(s.teacher);
        d->savePdf();
    });
    w.actions().printSheets->trigger();
    QCOMPARE(chosen, QStringList{"2 先生C"});
    QCOMPARE(fx.status(), QString());
    // Kept for the next start.
    QCOMPARE(LoadPrintRecord(w.files()), w.printRecord());
    QCOMPARE(w.printRecord().changedSinceLastPrint(w.document(), 1, 0, w.settings().print), 0);
}

QTEST_MAIN(PrintStatusTest)
#include "PrintStatusTest.moc"
