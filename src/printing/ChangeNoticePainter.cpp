/*
 * Lays out the change notice on one page in millimetres measured from the printable area's top
 * left. draw reads the device's size through PrintFrame, then draws the centred title and its
 * underline, the grade and test line, the date and teacher lines with their rules, a four-column
 * table of duties and a closing sentence. The static line builders supply the heading texts,
 * kTitle also names the print document and the file stem, and print wraps draw as a single-page
 * job.
 */
#include "printing/ChangeNoticePainter.h"

#include "printing/OutputFileName.h"
#include "printing/PrintFrame.h"
#include "store/planning/Absence.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace vigilo {

namespace {

const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kGothic = QStringLiteral("ＭＳ ゴシック");

// Positions and lengths below are millimetres; the *Size values are passed to PrintFrame as text
// sizes.
constexpr float kMargin = 15.0f;
constexpr float kTitleTop = 16.0f;
constexpr float kTitleSize = 12.0f;
constexpr float kTestTop = 36.0f;
constexpr float kTestSize = 6.5f;
constexpr float kInfoTop = 50.0f;
constexpr float kInfoLine = 11.0f;
constexpr float kInfoSize = 6.0f;
constexpr float kInfoIndent = 6.0f;
constexpr float kTableTop = 82.0f;
constexpr float kHeaderHeight = 10.0f;
constexpr float kHeaderSize = 4.5f;
constexpr float kRowHeight = 13.0f;
constexpr float kRowSize = 6.0f;
constexpr float kFooterGap = 8.0f;
constexpr float kFooterSize = 4.5f;
constexpr float kFooterRoom = 20.0f; // below the table, kept for the closing line
constexpr float kOuterLine = 0.5f;
constexpr float kInnerLine = 0.2f;
// Column edges as fractions of the table's width: 時限, クラス, 教科, 代わりの先生.
constexpr float kColumnEdges[] = {0.0f, 0.22f, 0.40f, 0.58f, 1.0f};

} // namespace

const QString ChangeNoticePainter::kTitle = QStringLiteral("変更のお知らせ");

QString ChangeNoticePainter::testLine(const AbsenceNotice &notice)
{
    return QStringLiteral("%1年　%2").arg(notice.grade).arg(notice.test);
}

QString ChangeNoticePainter::whenLine(const AbsenceNotice &notice)
{
    return QStringLiteral("日　時　　") + notice.when;
}

QString ChangeNoticePainter::teacherLine(const AbsenceNotice &notice)
{
    return QStringLiteral("お休みの先生　　%1　先生").arg(notice.teacher);
}

QString ChangeNoticePainter::fileStem(const AbsenceNotice &notice)
{
    return outputFileStem(notice.grade, notice.test, kTitle);
}

void ChangeNoticePainter::draw(QPainter &painter, const AbsenceNotice &notice)
{
    const QPaintDevice &device = *painter.device();
    // w and h convert the device's pixels to millimetres, e.g. a device 1900 pixels wide at 10
    // pixels per mm gives w = 190.
    const PrintFrame f = PrintFrame::forDevice(device);
    const float w = float(device.width() / f.pixelsPerMmX);
    const float h = float(device.height() / f.pixelsPerMmY);
    QPainter &p = painter;
    p.setPen(Qt::black);

    f.titleCentred(p, kGothic, kTitle, kTitleTop, kTitleSize);
    // A 90 mm underline centred on the page, 3 mm below the title's band.
    f.lineAt(p, Qt::SolidLine, w / 2 - 45, kTitleTop + kTitleSize + 3, w / 2 + 45, kTitleTop + kTitleSize + 3,
             kOuterLine);
    f.titleCentred(p, kMincho, testLine(notice), kTestTop, kTestSize);

    float y = kInfoTop;
    // The two lines sit 11 mm apart from y = 50, each with a thin full-width rule 2 mm below its
    // text.
    for (const QString &line : {whenLine(notice), teacherLine(notice)}) {
        f.textAt(p, kMincho, line, kMargin + kInfoIndent, y, kInfoSize);
        f.lineAt(p, Qt::SolidLine, kMargin, y + kInfoSize + 2, w - kMargin, y + kInfoSize + 2, kInnerLine);
        y += kInfoLine;
    }

    // The table: a header row and one row per duty, lower rows when many
    // duties would run past the page.
    const int rows = std::max<int>(1, int(notice.lines.size()));
    // With h = 287 the room is 287 − 20 − 82 − 10 = 175 mm; 10 duties give 17.5, capped at 13,
    // while 20 duties give 8.75 mm rows. rows is at least 1, so no duties never divides by zero.
    const float rowHeight = std::min(kRowHeight, (h - kFooterRoom - kTableTop - kHeaderHeight) / rows);
    // Text stays at most 6 and at most 60% of the row, e.g. 8.75 mm rows give 5.25.
    const float rowSize = std::min(kRowSize, rowHeight * 0.6f);
    const float left = kMargin;
    const float right = w - kMargin;
    // Maps a column fraction to x, e.g. left 15 and right 195 give edge(1) = 15 + 180 × 0.22 =
    // 54.6.
    const auto edge = [&](int i) { return left + (right - left) * kColumnEdges[i]; };
    // Uses the real duty count, so with no duties the box ends at the header's bottom.
    const float bottom = kTableTop + kHeaderHeight + rowHeight * float(notice.lines.size());
    f.boxAt(p, Qt::SolidLine, left, kTableTop, right, bottom, kOuterLine);
    // Only the three inner edges get vertical lines; the outer two are the box's sides.
    for (int i = 1; i < 4; ++i)
        f.lineAt(p, Qt::SolidLine, edge(i), kTableTop, edge(i), bottom, kInnerLine);
    const QString headers[] = {QStringLiteral("時限"), QStringLiteral("クラス"), QStringLiteral("教科"),
                               QStringLiteral("代わりの先生")};
    for (int i = 0; i < 4; ++i)
        f.textCentred(p, kGothic, headers[i], edge(i), edge(i + 1), kTableTop + (kHeaderHeight - kHeaderSize) / 2,
                      kHeaderSize);
    float top = kTableTop + kHeaderHeight;
    for (const NoticeLine &line : notice.lines) {
        f.lineAt(p, Qt::SolidLine, left, top, right, top, kInnerLine);
        const QString cells[] = {line.when, line.className, line.subject, line.replacement};
        for (int i = 0; i < 4; ++i)
            f.textCentred(p, kMincho, cells[i], edge(i), edge(i + 1), top + (rowHeight - rowSize) / 2, rowSize);
        top += rowHeight;
    }
    if (notice.lines.empty())
        f.textCentred(p, kMincho, QStringLiteral("監督の変更はありません。"), left, right,
                      kTableTop + kHeaderHeight + 2, kFooterSize);

    // The closing line goes kFooterGap below the table, or below one row's height when there are
    // no duties, so it clears the empty-table message.
    f.textAt(p, kMincho, QStringLiteral("上記のとおり監督を変更します。よろしくお願いします。"), kMargin,
             std::max(bottom, kTableTop + kHeaderHeight + rowHeight) + kFooterGap, kFooterSize);
}

PrintOutcome ChangeNoticePainter::print(QPrinter &printer, const AbsenceNotice &notice)
{
    printer.setDocName(kTitle);
    QPainter painter;
    // A painter that cannot begin reports Failed without drawing; otherwise end's result decides
    // the outcome.
    if (!painter.begin(&printer))
        return PrintOutcome::Failed;
    draw(painter, notice);
    return painter.end() ? PrintOutcome::Printed : PrintOutcome::Failed;
}

} // namespace vigilo
