/*
 * Draws one 130 × 230 mm proctor sheet in millimetres through a PrintFrame. centredFrame places
 * the sheet on the device's page. draw lays down the form (rounded boxes, the count table, the
 * absentee table and labels) and then fills in one class's data in colour, both with the same
 * frame. splitBySex decides the count table's shape: rows for boys, girls and total, or a single
 * total row.
 */
#include "printing/ProctorSheetPainter.h"

#include "store/files/Cp932.h"
#include "store/output/ProctorSheetList.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

namespace vigilo {

namespace {

const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kGothic = QStringLiteral("ＭＳ ゴシック");

const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

constexpr float kBoxLine = 0.8f;   // mm, the rounded boxes
constexpr float kTableLine = 0.2f; // mm, the tables
constexpr float kLabelSize = 10.0f;
constexpr float kHeadSize = 4.0f;
constexpr float kCountSize = 5.0f;
constexpr float kDataSize = 10.0f;

// The test's name stands under the title, in the gap above the first box;
// the grade stands small at the left of the class box, before the number
// (centred from 75 mm on, a number of two digits starts at about 85 mm).
constexpr float kTestTop = 14.0f;
constexpr float kTestSize = 5.0f;
constexpr float kGradeLeft = 74.0f;
constexpr float kGradeTop = 61.5f;
const QString kReplacementMark = QStringLiteral("差し替え");
constexpr float kReplacementLeft = 110.0f;
constexpr float kReplacementTop = 44.0f;
constexpr float kReplacementSize = 4.0f;
constexpr float kGradeSize = 5.0f;

// The name slot runs from 73 to 105 mm; a name is fitted to it from this
// width in device pixels on.
constexpr float kNameLeft = 73.0f;
constexpr float kNameRight = 105.0f;
// Compared with the name's width in device pixels at the 10 mm data size, so on high-resolution
// devices nearly every non-empty name is refitted.
constexpr int kNameFitFromPixels = 32;
// Divided by the name's CP932 byte count; a full-width character is two bytes, so n full-width
// characters get 32 / n mm each (4 characters: 64 / 8 = 8 mm, filling the 32 mm slot).
constexpr float kNameSlotBytes = 64.0f;

// Pads to four characters with leading spaces, so counts up to 9999 have the same width and centre
// alike in their cell; larger counts come out longer.
QString count(int value)
{
    return QString::asprintf("%4d", value);
}

} // namespace

// The sheet's size in device pixels includes scale; the paper middle does not. Example at 10 px/mm
// and scale 1: the sheet is 1300 × 2300 px, and a middle of (105, 148.5) mm gives x = 1050 − 650 =
// 400 and y = 1485 − 1150 = 335, kept if the sheet then lies wholly on the device. Otherwise it is
// centred on the device area, where an offset turns negative once the sheet is larger than the
// device.
PrintFrame ProctorSheetPainter::centredFrame(const QPaintDevice &device)
{
    PrintFrame f = PrintFrame::forDevice(device);
    const double width = kWidth * f.pixelsPerMmX * f.scale;
    const double height = kHeight * f.pixelsPerMmY * f.scale;
    // On the middle of the paper, so that uneven margins do not shift it;
    // where that runs past the printable area, on the area's middle.
    const QPointF middle = PrintFrame::paperMiddle(device);
    const int x = static_cast<int>(middle.x() * f.pixelsPerMmX - width / 2);
    const int y = static_cast<int>(middle.y() * f.pixelsPerMmY - height / 2);
    const bool fitsCentred = x >= 0 && y >= 0 && x + width <= device.width() && y + height <= device.height();
    f.offsetX = fitsCentred ? x : static_cast<int>(device.width() - width) / 2;
    f.offsetY = fitsCentred ? y : static_cast<int>(device.height() - height) / 2;
    return f;
}

// The fallback centring makes an offset negative only when the sheet is wider or taller than the
// device in that direction.
bool ProctorSheetPainter::fitsOn(const QPaintDevice &device)
{
    const PrintFrame f = centredFrame(device);
    return f.offsetX >= 0 && f.offsetY >= 0;
}

void ProctorSheetPainter::draw(QPainter &painter, const PrintFrame &frame, const ProctorSheet &sheet)
{
    // The form goes first, so the data are drawn over its lines.
    drawForm(painter, frame, sheet.splitBySex());
    fill(painter, frame, sheet);
}

void ProctorSheetPainter::drawForm(QPainter &painter, const PrintFrame &frame, bool splitBySex)
{
    const PrintFrame &f = frame;
    QPainter &p = painter;

    f.roundBoxAt(p, Qt::SolidLine, 0, 20, 130, 42, kBoxLine);  // date and period
    f.roundBoxAt(p, Qt::SolidLine, 0, 52, 60, 70, kBoxLine);   // subject
    f.roundBoxAt(p, Qt::SolidLine, 70, 52, 130, 70, kBoxLine); // class
    f.roundBoxAt(p, Qt::SolidLine, 70, 77, 130, 95, kBoxLine); // proctor

    // Split table: a 9 mm header row, then rows for boys, girls and total between 114, 123, 132
    // and 141 mm; the 15–29 mm column holds the row labels. Unsplit: the header row, then one 18
    // mm total row from 114 to 132 mm.
    if (splitBySex) {
        f.boxAt(p, Qt::SolidLine, 15, 105, 92, 141, kTableLine);
        for (float y : {114.0f, 123.0f, 132.0f})
            f.lineAt(p, Qt::SolidLine, 15, y, 92, y, kTableLine);
        for (float x : {29.0f, 50.0f, 71.0f})
            f.lineAt(p, Qt::SolidLine, x, 105, x, 141, kTableLine);
    } else {
        f.boxAt(p, Qt::SolidLine, 29, 105, 92, 132, kTableLine);
        for (float y : {114.0f, 132.0f})
            f.lineAt(p, Qt::SolidLine, 29, y, 92, y, kTableLine);
        for (float x : {50.0f, 71.0f})
            f.lineAt(p, Qt::SolidLine, x, 105, x, 132, kTableLine);
    }

    // Absentee table: an 11 mm header row from 155 to 166 mm, then five 11 mm rows; the line at 60
    // mm separates number from name.
    f.boxAt(p, Qt::SolidLine, 45, 155, 115, 221, kTableLine);
    for (float y : {166.0f, 177.0f, 188.0f, 199.0f, 210.0f})
        f.lineAt(p, Qt::SolidLine, 45, y, 115, y, kTableLine);
    f.lineAt(p, Qt::SolidLine, 60, 155, 60, 221, kTableLine);

    // Centred on the whole device width rather than within the sheet, so the title follows the
    // page and not the sheet's offset.
    f.titleCentred(p, kMincho, QStringLiteral("テスト監督票"), 0, 13);
    f.textAt(p, kGothic, QStringLiteral("校時"), 103, 28, kLabelSize);
    f.textAt(p, kGothic, QStringLiteral("組"), 110, 57, kLabelSize);
    f.textAt(p, kGothic, QStringLiteral("先生"), 108, 82, kLabelSize);
    f.textCentred(p, kGothic, QStringLiteral("在籍者数"), 29, 50, 108, kHeadSize);
    f.textCentred(p, kGothic, QStringLiteral("欠席者数"), 50, 71, 108, kHeadSize);
    f.textCentred(p, kGothic, QStringLiteral("受験者数"), 71, 92, 108, kHeadSize);
    if (splitBySex) {
        f.textCentred(p, kGothic, QStringLiteral("男 子"), 15, 29, 117, kHeadSize);
        f.textCentred(p, kGothic, QStringLiteral("女 子"), 15, 29, 126, kHeadSize);
        f.textCentred(p, kGothic, QStringLiteral("合 計"), 15, 29, 135, kHeadSize);
    }
    f.textAt(p, kMincho, QStringLiteral("欠席者 氏名"), 50, 148, 6);
    f.textCentred(p, kGothic, QStringLiteral("番 号"), 45, 60, 159, kHeadSize);
    f.textCentred(p, kGothic, QStringLiteral("氏　　名"), 60, 115, 159, kHeadSize);
}

// The width is measured with the 10 mm Mincho font on the painter's own device. An empty name has
// zero bytes and keeps 10 mm, which also avoids dividing by zero. Example: three full-width
// characters are 6 bytes, giving 64 / 6 ≈ 10.7 mm.
float ProctorSheetPainter::teacherNameSize(QPainter &painter, const PrintFrame &frame, const QString &name)
{
    const int width = QFontMetrics(frame.font(kMincho, kDataSize), painter.device()).horizontalAdvance(name);
    const int bytes = Cp932Length(name);
    if (width > kNameFitFromPixels && bytes > 0)
        return kNameSlotBytes / bytes;
    return kDataSize;
}

void ProctorSheetPainter::fill(QPainter &painter, const PrintFrame &frame, const ProctorSheet &sheet)
{
    const PrintFrame &f = frame;
    QPainter &p = painter;

    // An empty test name and a grade of 0 or less are left out.
    if (!sheet.test.isEmpty())
        f.textCentred(p, kMincho, sheet.test, 0, kWidth, kTestTop, kTestSize, kBlack);
    if (sheet.grade > 0)
        f.textAt(p, kMincho, QStringLiteral("%1年").arg(sheet.grade), kGradeLeft, kGradeTop, kGradeSize, kGreen);
    // In the free band between the date box and the subject and class boxes.
    if (sheet.replacement)
        f.textAt(p, kGothic, kReplacementMark, kReplacementLeft, kReplacementTop, kReplacementSize, kRed);
    f.textAt(p, kMincho, sheet.date, 10, 28, kDataSize, kBlue);
    f.textAt(p, kMincho, sheet.period, 90, 28, kDataSize, kBlue);
    f.textCentred(p, kMincho, sheet.subject, 0, 60, 57, kDataSize, kGreen);
    f.textCentred(p, kMincho, QString::number(sheet.classNo), 75, 105, 57, kDataSize, kGreen);
    f.textCentred(p, kMincho, sheet.teacher, kNameLeft, kNameRight, 78,
                  teacherNameSize(p, f, sheet.teacher), kGreen);
    // Only the first column (29–50 mm) is filled; the absentee and examinee columns stay empty.
    if (sheet.splitBySex()) {
        f.textCentred(p, kMincho, count(sheet.counts.Boys), 29, 50, 117, kCountSize, kBlue);
        f.textCentred(p, kMincho, count(sheet.counts.Girls), 29, 50, 126, kCountSize, kRed);
        f.textCentred(p, kMincho, count(sheet.counts.Total), 29, 50, 135, kCountSize, kBlack);
    } else {
        // At 122 mm, inside the single 114–132 mm total row.
        f.textCentred(p, kMincho, count(sheet.counts.Total), 29, 50, 122, kCountSize, kBlack);
    }
}

} // namespace vigilo
