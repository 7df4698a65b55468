/*
 * Checks the change-notice painter and window. The painter draws onto a RecordingPaintDevice,
 * whose recorded texts and lines are searched so that positions can be compared. The window is
 * driven through chooser callbacks set in place of its file and printer dialogs. Saving is checked
 * by reading the page count and MediaBox of the written PDF, and printing by pointing the printer
 * at a PDF file.
 */
#include "printing/ChangeNoticePainter.h"
#include "printing/ChangeNoticeWindow.h"
#include "store/planning/Absence.h"
#include "widgets/Fonts.h"

#include "FakeMessenger.h"
#include "PdfPages.h"
#include "RecordingPaintDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vigilo;

namespace {

// Odd-numbered duties get a named substitute and even ones get 未定, so noticeOf(2) has one of each.
// Row i shows class i組, which lets a test find the last row by its class.
AbsenceNotice noticeOf(int duties)
{
    AbsenceNotice n{1, QStringLiteral("2学期期末"), QStringLiteral("11/20(金)　1〜4時限"), QStringLiteral("田中 一郎"), {}};
    for (int i = 1; i <= duties; ++i)
        n.lines.push_back(NoticeLine{QStringLiteral("%1時限").arg(i), QStringLiteral("%1組").arg(i),
                                     QStringLiteral("国"), i % 2 ? QStringLiteral("佐藤 花子") : QStringLiteral("未定")});
    return n;
}

// The one text drawn with this string.
RecordedShape textOf(const RecordingPaintDevice &device, const QString &text)
{
    // Any count other than exactly one match is logged but not failed. When there is no match, a
    // default-constructed shape is returned.
    const std::vector<RecordedShape> found = device.texts(text);
    if (found.size() != 1)
        qWarning("%s drawn %d times", qPrintable(text), int(found.size()));
    return found.empty() ? RecordedShape{} : found.front();
}

} // namespace

class ChangeNoticeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { InstallFontSubstitutions(); }
    void drawsTheNotice();
    void manyDutiesStayOnThePage_data();
    void manyDutiesStayOnThePage();
    void savesOneA4Page();
    void printsThroughTheChosenPrinter();
};

void ChangeNoticeTest::drawsTheNotice()
{
    const AbsenceNotice notice = noticeOf(2);
    RecordingPaintDevice device;
    {
        QPainter painter(&device);
        ChangeNoticePainter::draw(painter, notice);
    }
    const QStringList heading{"変更のお知らせ", "1年　2学期期末", "日　時　　11/20(金)　1〜4時限",
                              "お休みの先生　　田中 一郎　先生", "時限", "クラス", "教科", "代わりの先生"};
    for (const QString &text : heading)
        QVERIFY2(device.texts(text).size() == 1, qPrintable(text));
    // The line helpers must return the very strings that were drawn, heading[1] to heading[3].
    QCOMPARE(ChangeNoticePainter::testLine(notice), heading[1]);
    QCOMPARE(ChangeNoticePainter::whenLine(notice), heading[2]);
    QCOMPARE(ChangeNoticePainter::teacherLine(notice), heading[3]);

    // The title above the test, the test above the table, each centred.
    const RecordedShape title = textOf(device, "変更のお知らせ");
    const RecordedShape test = textOf(device, "1年　2学期期末");
    QVERIFY(title.topLeft.y() < test.topLeft.y());
    QVERIFY(test.topLeft.y() < textOf(device, "時限").topLeft.y());
    // A title starting between a quarter and a half of the page width is taken as centred.
    const int middle = device.width() / 2;
    QVERIFY(title.topLeft.x() > middle / 2 && title.topLeft.x() < middle);

    // One row per duty, in order, each cell under its heading; the open
    // duty says 未定.
    const RecordedShape first = textOf(device, "1時限");
    const RecordedShape second = textOf(device, "2時限");
    QVERIFY(first.topLeft.y() < second.topLeft.y());
    // Cells of one row share its top edge, and the class lies to the right of its period.
    QCOMPARE(textOf(device, "1組").topLeft.y(), first.topLeft.y());
    QCOMPARE(textOf(device, "佐藤 花子").topLeft.y(), first.topLeft.y());
    QCOMPARE(textOf(device, "未定").topLeft.y(), second.topLeft.y());
    // 国 appears once per duty, so it cannot be looked up through textOf.
    QCOMPARE(device.texts("国").size(), size_t(2));
    QVERIFY(textOf(device, "1組").topLeft.x() > first.topLeft.x());
    QVERIFY(textOf(device, "佐藤 花子").topLeft.x() > textOf(device, "教科").topLeft.x());
}

void ChangeNoticeTest::manyDutiesStayOnThePage_data()
{
    QTest::addColumn<int>("duties");
    // The 14 and 28 rows are described by their data tags as one and two duties per period of a
    // page.
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("every period of a page") << 14;
    QTest::newRow("two rows for every period") << 28;
}

void ChangeNoticeTest::manyDutiesStayOnThePage()
{
    QFETCH(int, duties);
    RecordingPaintDevice device;
    {
        QPainter painter(&device);
        ChangeNoticePainter::draw(painter, noticeOf(duties));
    }
    // The lowest point is the largest text baseline or line end. It must lie above the device's
    // height.
    int bottom = 0;
    for (const RecordedShape &s : device.texts())
        bottom = std::max(bottom, int(s.baseline.y()));
    for (const RecordedShape &s : device.ofKind(RecordedShape::Line))
        bottom = std::max(bottom, int(std::max(s.line.y1(), s.line.y2())));
    QVERIFY2(bottom < device.height(), qPrintable(QStringLiteral("%1 of %2").arg(bottom).arg(device.height())));
    // The last row, class duties組, must still be drawn. With no duties, a single no-duty sentence
    // is drawn instead.
    if (duties > 0)
        QCOMPARE(device.texts(QStringLiteral("%1組").arg(duties)).size(), size_t(1));
    else
        QCOMPARE(device.texts("監督の変更はありません。").size(), size_t(1));
}

void ChangeNoticeTest::savesOneA4Page()
{
    QTemporaryDir temp;
    // Set to keep the PDF for a look: VIGILO_NOTICE_PDF_DIR=/some/folder
    const QString keep = qEnvironmentVariable("VIGILO_NOTICE_PDF_DIR");
    // Unless a keep folder is given, the file goes into a temporary folder that is removed along
    // with temp.
    const QString path = QDir(keep.isEmpty() ? temp.path() : keep).filePath("変更のお知らせ.pdf");
    QFile::remove(path);
    FakeMessenger msg;
    ChangeNoticeWindow window(noticeOf(3), msg);
    QString suggested;
    // The chooser records the suggested name and answers with path, so no file dialog opens.
    window.setPdfPathChooser([&](QWidget *, const QString &s) {
        suggested = s;
        return path;
    });
    window.show();
    QVERIFY(!window.preview()->pixmap().isNull());
    QTest::mouseClick(window.pdfButton(), Qt::LeftButton);

    // The suggested name joins the grade, the test name and the title: 1年, 2学期期末 and 変更のお知らせ.
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("1年_2学期期末_変更のお知らせ.pdf"));
    QCOMPARE(msg.errors, QStringList{});
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QCOMPARE(pdfPageCount(path), 1);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The first MediaBox in the raw file gives the page's width and height.
    static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const auto m = box.match(QString::fromLatin1(f.readAll()));
    QVERIFY(m.hasMatch());
    QCOMPARE(qRound(m.captured(1).toDouble()), 595); // A4 portrait in points
    QCOMPARE(qRound(m.captured(2).toDouble()), 842);
}

void ChangeNoticeTest::printsThroughTheChosenPrinter()
{
    QTemporaryDir dir;
    const QString out = dir.filePath("notice.pdf");
    FakeMessenger msg;
    ChangeNoticeWindow window(noticeOf(2), msg);
    int calls = 0;
    // Sends the print to a PDF file so its page count can be read back. calls shows the chooser
    // ran once.
    window.setPrinterChooser([&](QPrinter &p, QWidget *) {
        ++calls;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out);
        return true;
    });
    window.show();
    QTest::mouseClick(window.printButton(), Qt::LeftButton);
    QCOMPARE(calls, 1);
    QCOMPARE(pdfPageCount(out), 1);
    QCOMPARE(window.result(), int(QDialog::Accepted));

    // A printer not chosen: nothing printed, the window stays.
    ChangeNoticeWindow again(noticeOf(2), msg);
    // ++calls keeps counting while the comparison with 0 yields false, which means no printer was
    // chosen.
    again.setPrinterChooser([&](QPrinter &, QWidget *) { return ++calls < 0; });
    again.show();
    QTest::mouseClick(again.printButton(), Qt::LeftButton);
    QCOMPARE(calls, 2);
    QVERIFY(again.isVisible());
    QCOMPARE(msg.infos, QStringList{});
}

QTEST_MAIN(ChangeNoticeTest)
#include "ChangeNoticeTest.moc"
