/*
 * Tests PatrolListWindow, the preview dialog that shows a grade's patrol sheet on a picture of A4
 * paper and offers print, PDF and close buttons. yearOf builds a small one-page year, with or
 * without page subjects and teacher subjects. Each test opens the window on it with a
 * FakeMessenger that collects infos and errors. The file and printer dialogs are replaced through
 * setPdfPathChooser and setPrinterChooser. Button clicks are simulated, and their results are read
 * back from written PDFs, the messenger, and the window's visibility and geometry.
 */
#include "printing/PatrolListWindow.h"
#include "store/model/TeacherSubjects.h"
#include "widgets/Fonts.h"

#include "../store/DrawnPages.h"
#include "FakeMessenger.h"
#include "PdfPages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vigilo;

namespace {

// Grade 1's page "第2回定期考査": two days of two periods (国 数 | 英 理),
// four teachers. With subjects, 山田 (数) and 佐藤 (国, 英) patrol; the
// page may also be left without its subjects.
std::unique_ptr<SchoolYearDocument> yearOf(bool withSubjects, bool withTeacherSubjects)
{
    // An empty subject string leaves the subject row blank, which is the "no subjects on the page"
    // case. Only 山田 and 佐藤 get teacher subjects; 鈴木 and 田中 get none.
    Page page = test::drawnPage("11/19(木) 11/20(金)", "１２１２", withSubjects ? "国数英理" : "",
                                {"山田|1...", "佐藤|.1..", "鈴木|..1.", "田中|...1"});
    page.name = "第2回定期考査";
    auto doc = std::make_unique<SchoolYearDocument>(2026);
    doc->setClasses({1, 1, 1}, ClassTable{});
    doc->setPages(1, {page});
    if (withTeacherSubjects) {
        TeacherSubjects subjects;
        subjects.setSubjects("山田", {"数"});
        subjects.setSubjects("佐藤", {"国", "英"});
        doc->setTeacherSubjects(subjects);
    }
    return doc;
}

// Width and height in points of each page of a PDF QPrinter wrote.
QList<QSizeF> pdfMediaBoxes(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty list, which fails any size comparison against one page.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
    QList<QSizeF> out;
    // Latin-1 maps every byte to one character, so the binary PDF can be searched as text for its
    // ASCII MediaBox entries. Only boxes whose origin is 0 0 are matched.
    for (auto it = box.globalMatch(QString::fromLatin1(f.readAll())); it.hasNext();) {
        const auto m = it.next();
        out << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return out;
}

} // namespace

class PatrolListWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { InstallFontSubstitutions(); }
    void noteSaysWhatIsMissing_data();
    void noteSaysWhatIsMissing();
    void savesOneA4PageUnderTheDefaultName();
    void printsThroughTheChosenPrinter_data();
    void printsThroughTheChosenPrinter();
    void aPageWithoutSubjectsHasNothingToPrint();
    void fitsTheScreenWithItsButtons();
};

void PatrolListWindowTest::noteSaysWhatIsMissing_data()
{
    QTest::addColumn<bool>("withSubjects");
    QTest::addColumn<bool>("withTeacherSubjects");
    QTest::addColumn<QString>("note"); // a part of it; empty: no note
    QTest::newRow("a list to print") << true << true << "";
    QTest::newRow("no teacher's subjects") << true << false << "巡回する先生がいません";
    QTest::newRow("no subjects on the page") << false << true << "教科の入った時限がありません";
}

void PatrolListWindowTest::noteSaysWhatIsMissing()
{
    QFETCH(bool, withSubjects);
    QFETCH(bool, withTeacherSubjects);
    QFETCH(QString, note);
    const auto doc = yearOf(withSubjects, withTeacherSubjects);
    FakeMessenger msg;
    PatrolListWindow window(*doc, 1, 0, msg);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("巡回表 印刷プレビュー"));
    QCOMPARE(window.sheet().title, QStringLiteral("1年 第2回定期考査 巡回表"));
    // The note is visible exactly when a fragment is expected, and its text must contain that
    // fragment.
    QCOMPARE(window.note()->isVisible(), !note.isEmpty());
    if (!note.isEmpty())
        QVERIFY2(window.note()->text().contains(note), qPrintable(window.note()->text()));
    // The paper is upright A4 inside the window.
    const QRect paper = window.paper()->paperRect();
    QVERIFY(window.paper()->rect().contains(paper));
    // The paper must be upright A4, so its height-to-width ratio must be within 0.01 of 297/210,
    // about 1.414.
    QVERIFY(qAbs(double(paper.height()) / paper.width() - 297.0 / 210.0) < 0.01);
}

void PatrolListWindowTest::savesOneA4PageUnderTheDefaultName()
{
    QTemporaryDir temp;
    // Set to keep the PDF for a look: VIGILO_PATROL_PDF_DIR=/some/folder
    const QString keep = qEnvironmentVariable("VIGILO_PATROL_PDF_DIR");
    const QString folder = keep.isEmpty() ? temp.path() : keep;
    const auto doc = yearOf(true, true);
    FakeMessenger msg;
    PatrolListWindow window(*doc, 1, 0, msg);
    QString path;
    // This stands in for the save dialog. It keeps the suggested file name but moves it into the
    // chosen folder. It removes any earlier file there, so an old PDF cannot pass the checks
    // below.
    window.setPdfPathChooser([&](QWidget *, const QString &suggested) {
        path = QDir(folder).filePath(QFileInfo(suggested).fileName());
        QFile::remove(path);
        return path;
    });
    window.show();
    // The checks right after the click need the save to have finished within the click.
    QTest::mouseClick(window.pdfButton(), Qt::LeftButton);

    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("1年_第2回定期考査_巡回表.pdf"));
    QCOMPARE(msg.errors, QStringList{});
    // A successful save closes the dialog as accepted.
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QCOMPARE(pdfPageCount(path), 1);
    const QList<QSizeF> boxes = pdfMediaBoxes(path);
    QCOMPARE(boxes.size(), 1);
    // 595.3 × 841.9 points is A4: 210 mm / 25.4 × 72 ≈ 595.3 and 297 mm / 25.4 × 72 ≈ 841.9. Each
    // side may be off by less than one point.
    QVERIFY2(qAbs(boxes[0].width() - 595.3) < 1 && qAbs(boxes[0].height() - 841.9) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(boxes[0].width()).arg(boxes[0].height())));
}

void PatrolListWindowTest::printsThroughTheChosenPrinter_data()
{
    QTest::addColumn<bool>("chosen");       // the teacher pressed print in the print dialog
    QTest::addColumn<bool>("writable");     // the printer's output can be written
    QTest::addColumn<int>("pages");         // of the output; -1: none written
    QTest::addColumn<QStringList>("infos");
    QTest::addColumn<bool>("closed");
    QTest::newRow("printed") << true << true << 1 << QStringList{} << true;
    QTest::newRow("print dialog cancelled") << false << true << -1 << QStringList{} << false;
    // The failure is told as an error naming the file (checked below).
    QTest::newRow("printer fails") << true << false << -1 << QStringList{} << false;
}

void PatrolListWindowTest::printsThroughTheChosenPrinter()
{
    QFETCH(bool, chosen);
    QFETCH(bool, writable);
    QFETCH(int, pages);
    QFETCH(QStringList, infos);
    QFETCH(bool, closed);

    QTemporaryDir dir;
    // For the unwritable case, the output path lies in a folder that does not exist inside the
    // temporary directory.
    const QString out = dir.filePath(writable ? "patrol.pdf" : "no such folder/patrol.pdf");
    const auto doc = yearOf(true, true);
    FakeMessenger msg;
    PatrolListWindow window(*doc, 1, 0, msg);
    int calls = 0;
    window.setPrinterChooser([&](QPrinter &p, QWidget *) {
        ++calls;
        // What the print dialog starts from: A4, upright.
        if (p.pageLayout().pageSize().id() != QPageSize::A4 || p.pageLayout().orientation() != QPageLayout::Portrait)
            return false;
        // Sending the print to a PDF file lets pdfPageCount check it without a real printer.
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out);
        return chosen;
    });
    window.show();
    QTest::mouseClick(window.printButton(), Qt::LeftButton);

    // The print button asks for a printer exactly once, whether or not the dialog is accepted.
    QCOMPARE(calls, 1);
    QCOMPARE(pdfPageCount(out), pages);
    QCOMPARE(msg.infos, infos);
    // An error is expected only when printing was chosen and the output could not be written. That
    // error must name the file.
    QCOMPARE(msg.errors.size(), chosen && !writable ? 1 : 0);
    if (!msg.errors.isEmpty())
        QVERIFY2(msg.errors[0].contains(QStringLiteral("に書き出せませんでした。")) && msg.errors[0].contains(QStringLiteral("patrol.pdf")),
                 qPrintable(msg.errors[0]));
    // The window closes only after a print that succeeded.
    QCOMPARE(window.isVisible(), !closed);
}

void PatrolListWindowTest::aPageWithoutSubjectsHasNothingToPrint()
{
    const auto doc = yearOf(false, true);
    FakeMessenger msg;
    PatrolListWindow window(*doc, 1, 0, msg);
    int asked = 0;
    // Both choosers count calls. Asked staying at 0 shows that neither button opens a dialog when
    // the page has nothing to print.
    window.setPrinterChooser([&](QPrinter &, QWidget *) { return ++asked > 0; });
    window.setPdfPathChooser([&](QWidget *, const QString &) {
        ++asked;
        return QString();
    });
    window.show();
    QTest::mouseClick(window.printButton(), Qt::LeftButton);
    QTest::mouseClick(window.pdfButton(), Qt::LeftButton);
    QCOMPARE(asked, 0);
    // Each button tells its own info instead: first the print message, then the save message.
    QCOMPARE(msg.infos, (QStringList{"このページには教科の入った時限がないため、印刷する巡回表がありません。",
                                     "このページには教科の入った時限がないため、保存する巡回表がありません。"}));
    QVERIFY(window.isVisible());
}

// On a short screen (1366 × 768 at 125 % leaves about 1093 × 574 logical
// pixels above the task bar) the window fits with its title bar, and its
// buttons show below the paper, which shrinks.
void PatrolListWindowTest::fitsTheScreenWithItsButtons()
{
    const auto doc = yearOf(true, true);
    FakeMessenger msg;
    PatrolListWindow window(*doc, 1, 0, msg);
    // On a 1920 × 1040 free area the window starts at 480 × 700.
    QCOMPARE(window.startSize(QSize(1920, 1040)), QSize(480, 700));
    const QSize room(1093, 574);
    // On the short area the width stays at 480 and only the height gives way.
    const QSize size = window.startSize(room);
    QCOMPARE(size.width(), 480);
    // At least 40 pixels of the free height must remain for the title bar and frame.
    QVERIFY(size.height() + 40 <= room.height()); // the title bar and frame below the free area
    window.resize(size);
    window.show();
    // Waiting for the window to be exposed lets the layout settle before its size and the button
    // geometry are read.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), size);
    for (QPushButton *button : {window.printButton(), window.pdfButton(), window.closeButton()}) {
        QVERIFY(button->isVisible());
        QVERIFY(window.rect().contains(button->geometry()));
    }
    // Even shrunk, the paper preview keeps more than 300 pixels of height.
    QVERIFY(window.paper()->paperRect().height() > 300);
}

QTEST_MAIN(PatrolListWindowTest)
#include "PatrolListWindowTest.moc"
