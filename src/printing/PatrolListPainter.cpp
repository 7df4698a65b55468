/*
 * Prints one page's patrol table. PatrolSheetOf builds the title and the periods, and rows() turns
 * the periods into display rows, giving a date only to the first row of a day. layout() measures
 * with the device's fonts and tries text sizes from kLargestText down in kShrink steps until every
 * row fits above the bottom margin and no name is wider than its column. draw recomputes the
 * layout and rows, then paints the title, the shaded header, the cells, the name lines, the rules
 * and the outer box. print wraps draw in a one-page job.
 */
#include "printing/PatrolListPainter.h"

#include "printing/PrintFrame.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace vigilo {

namespace {

const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kTitleWord = QStringLiteral("巡回表");
const QString kNoPeriods = QStringLiteral("このページには、教科の入った時限がありません。");
const QStringList kCaptions{QStringLiteral("日付"), QStringLiteral("時限"), QStringLiteral("教科"),
                            QStringLiteral("巡回する先生")};

constexpr float kSide = 6.0f;         // mm left and right of the table
constexpr float kTitleTop = 3.0f;
constexpr float kTitleSize = 7.0f;
constexpr float kTableTop = 18.0f;
constexpr float kBottom = 4.0f;       // mm kept free under the table
constexpr float kDateWidth = 32.0f;
constexpr float kPeriodWidth = 20.0f;
constexpr float kSubjectWidth = 30.0f;
constexpr float kCellPad = 1.5f;      // mm between a column's rule and its text
constexpr float kHeaderSize = 3.8f;
constexpr float kHeaderHeight = 7.0f;
constexpr float kLargestText = 4.5f;  // the text size a roomy page is printed in
constexpr float kSmallestText = 1.0f;
constexpr float kShrink = 0.95f;      // one step down when the table runs over
constexpr float kLineSpacing = 1.45f; // line height in character sizes
constexpr float kRowPad = 0.55f;      // above and below a row's lines, in character sizes
constexpr float kNameGap = 1.0f;      // between two names, in character sizes
constexpr float kOuterLine = 0.4f;
constexpr float kDayLine = 0.35f;
constexpr float kInnerLine = 0.15f;
const QColor kHeaderShade(0xe6, 0xe6, 0xe6);

// Each ASCII digit is shifted into the full-width digit range, so 12 becomes "１２". The callers
// pass only days and periods above zero.
QString fullWidthNumber(int n)
{
    QString out = QString::number(n);
    for (QChar &ch : out)
        ch = QChar(ch.unicode() - u'0' + 0xFF10);
    return out;
}

// Text widths in mm on a device, for a face and character size.
class Measure {
public:
    Measure(QPaintDevice &device, const PrintFrame &frame) : m_device(device), m_frame(frame) {}
    float width(const QString &face, float size, const QString &text) const
    {
        const QFontMetricsF fm(m_frame.font(face, size), &m_device);
        // The advance in device pixels is turned into mm using the frame's pixelsPerMmX and scale.
        return float(fm.horizontalAdvance(text) / (m_frame.pixelsPerMmX * m_frame.scale));
    }
    // The size, at most `size`, at which text is no wider than `room`.
    float fitted(const QString &face, float size, const QString &text, float room) const
    {
        const float w = width(face, size, text);
        // Shrinks in proportion. For example, size 4.5 with text 40 mm wide and 30 mm of room
        // gives 3.375. The w > 0 test avoids dividing by zero.
        return w > room && w > 0 ? size * room / w : size;
    }

private:
    QPaintDevice &m_device;
    const PrintFrame &m_frame;
};

// The names laid into lines no wider than room, a name never broken; false
// when a name alone is wider (it has a line of its own all the same).
bool layNames(const Measure &m, float size, const QStringList &names, float room, std::vector<QStringList> &lines)
{
    // The lines are filled greedily, with a gap only between names on the same line. For example,
    // room 50 with three names 20 wide and a gap of 4.5 gives 20+4.5+20 = 44.5 on the first line,
    // and the third name starts a new line.
    bool fits = true;
    const float gap = kNameGap * size;
    float used = 0;
    for (const QString &name : names) {
        const float w = m.width(kMincho, size, name);
        // Once a name is too wide the result stays false, but the remaining names are still laid
        // out.
        fits = fits && w <= room;
        if (lines.empty() || used + gap + w > room) {
            lines.push_back({name});
            used = w;
        } else {
            lines.back() << name;
            used += gap + w;
        }
    }
    return fits;
}

} // namespace

const QString PatrolListPainter::kJobTitle = kTitleWord;
const QString PatrolListPainter::kNobody = QStringLiteral("（なし）");

PatrolSheet PatrolSheetOf(const SchoolYearDocument &doc, int grade, int page)
{
    // A blank page name is left out of the title, giving "1年 巡回表".
    const QString name = doc.page(grade, page).name.trimmed();
    QStringList title{QStringLiteral("%1年").arg(grade)};
    if (!name.isEmpty())
        title << name;
    title << kTitleWord;
    return {title.join(QLatin1Char(' ')), ListPatrols(doc, grade, page)};
}

std::vector<PatrolListPainter::Row> PatrolListPainter::rows(const std::vector<PatrolPeriod> &periods)
{
    std::vector<Row> out;
    for (size_t i = 0; i < periods.size(); ++i) {
        const PatrolPeriod &p = periods[i];
        Row r;
        // Only neighbouring periods are compared, so a day's periods must be next to each other
        // for it to get one date.
        r.startsDay = i == 0 || p.place.day != periods[i - 1].place.day;
        if (r.startsDay && p.place.day > 0)
            r.date = p.date.isEmpty() ? fullWidthNumber(p.place.day) + QStringLiteral("日目") : p.date;
        if (p.place.period > 0)
            r.period = fullWidthNumber(p.place.period) + QStringLiteral("校時");
        r.subject = p.subject;
        r.teachers = p.teachers;
        out.push_back(std::move(r));
    }
    return out;
}

PatrolListPainter::Layout PatrolListPainter::layout(QPaintDevice &device, const PatrolSheet &sheet)
{
    const PrintFrame frame = PrintFrame::forDevice(device);
    const Measure m(device, frame);
    Layout l;
    l.width = float(device.width() / frame.pixelsPerMmX);
    l.height = float(device.height() / frame.pixelsPerMmY);
    // The title is shrunk to fit between the side margins.
    l.titleSize = m.fitted(kGothic, kTitleSize, sheet.title, l.width - 2 * kSide);
    l.tableTop = kTableTop;

    const std::vector<Row> table = rows(sheet.periods);
    const float bottom = l.height - kBottom;
    // From the roomy size down, the first at which every row fits above the bottom.
    for (float size = kLargestText;; size *= kShrink) {
        const bool last = size * kShrink < kSmallestText;
        l.textSize = size;
        // Date, period and subject as wide as their texts (and caption)
        // need, up to a roomy width; the names have the rest.
        const float widest[3] = {kDateWidth, kPeriodWidth, kSubjectWidth};
        l.columns[0] = kSide;
        // Each of the first three columns is as wide as its caption or its widest text, plus
        // padding and one character size, but capped at the column's roomy width. A text wider
        // than that is shrunk when drawn.
        for (int c = 0; c < 3; ++c) {
            float need = m.width(kGothic, kHeaderSize, kCaptions[c]);
            for (const Row &r : table)
                need = std::max(need, m.width(kMincho, size, c == 0 ? r.date : c == 1 ? r.period : r.subject));
            l.columns[c + 1] = l.columns[c] + std::min(widest[c], need + 2 * kCellPad + size);
        }
        // The names column reaches the right margin, but it is always at least kSubjectWidth wide,
        // even past the margin.
        l.columns[4] = std::max(l.columns[3] + kSubjectWidth, l.width - kSide);
        const float room = l.columns[4] - l.columns[3] - 2 * kCellPad;
        l.rows.clear();
        float y = l.tableTop + kHeaderHeight;
        bool namesFit = true;
        for (const Row &r : table) {
            PlacedRow placed;
            placed.top = y;
            // A period with no teachers shows "（なし）", so every row has at least one line.
            const QStringList &names = r.teachers.isEmpty() ? QStringList{kNobody} : r.teachers;
            // layNames is called before the &&, so every row is laid out even after an earlier
            // row's names failed to fit.
            namesFit = layNames(m, size, names, room, placed.nameLines) && namesFit;
            const auto count = std::max<size_t>(1, placed.nameLines.size());
            // For example, at size 4.5 two name lines give (1.1 + 2.9) × 4.5 = 18 mm.
            placed.height = (2 * kRowPad + float(count) * kLineSpacing) * size;
            y += placed.height;
            l.rows.push_back(std::move(placed));
        }
        // With no periods, one row's height is kept for the note.
        if (table.empty())
            y += (2 * kRowPad + kLineSpacing) * size;
        l.tableBottom = y;
        l.fits = namesFit && y <= bottom;
        if (l.fits || last)
            return l;
    }
}

void PatrolListPainter::draw(QPainter &painter, const PatrolSheet &sheet)
{
    QPaintDevice &device = *painter.device();
    const PrintFrame f = PrintFrame::forDevice(device);
    const Measure m(device, f);
    // Layout and rows are rebuilt from the same sheet, so l.rows[i] matches table[i].
    const Layout l = layout(device, sheet);
    const std::vector<Row> table = rows(sheet.periods);
    const float *x = l.columns;
    QPainter &p = painter;
    // Saving and restoring leaves the caller's painter state unchanged.
    p.save();
    p.setPen(Qt::black);

    f.titleCentred(p, kGothic, sheet.title, kTitleTop, l.titleSize);

    const float headerBottom = l.tableTop + kHeaderHeight;
    p.fillRect(QRect(QPoint(f.deviceX(x[0]), f.deviceY(l.tableTop)), QPoint(f.deviceX(x[4]), f.deviceY(headerBottom))),
               kHeaderShade);
    for (int c = 0; c < 4; ++c) {
        // A caption is shrunk if its column is narrower than the caption.
        const float size = m.fitted(kGothic, kHeaderSize, kCaptions[c], x[c + 1] - x[c] - 2 * kCellPad);
        f.textCentred(p, kGothic, kCaptions[c], x[c], x[c + 1], l.tableTop + (kHeaderHeight - size) / 2, size);
    }

    const float s = l.textSize;
    const float lineHeight = kLineSpacing * s;
    // A text sits in its line by the line's spare height.
    const float drop = kRowPad * s + (lineHeight - s) / 2;
    for (size_t i = 0; i < table.size(); ++i) {
        const Row &r = table[i];
        const PlacedRow &placed = l.rows[i];
        const float top = placed.top + drop;
        // The first row sits under the header rule. A new day's rule spans the whole width, while
        // other rules start at x[1] and leave the date column open.
        if (i > 0) {
            if (r.startsDay)
                f.lineAt(p, Qt::SolidLine, x[0], placed.top, x[4], placed.top, kDayLine);
            else
                f.lineAt(p, Qt::SolidLine, x[1], placed.top, x[4], placed.top, kInnerLine);
        }
        const auto cell = [&](int c, const QString &text) {
            if (text.isEmpty())
                return;
            // A text is shrunk to its column and centred in the height of a full-size line.
            const float size = m.fitted(kMincho, s, text, x[c + 1] - x[c] - 2 * kCellPad);
            f.textAt(p, kMincho, text, x[c] + kCellPad, top + (s - size) / 2, size);
        };
        cell(0, r.date);
        cell(1, r.period);
        cell(2, r.subject);
        // "（なし）" is drawn in grey.
        const QColor colour = r.teachers.isEmpty() ? QColor(Qt::darkGray) : QColor(Qt::black);
        for (size_t line = 0; line < placed.nameLines.size(); ++line) {
            float nameX = x[3] + kCellPad;
            for (const QString &name : placed.nameLines[line]) {
                f.textAt(p, kMincho, name, nameX, top + float(line) * lineHeight, s, colour);
                // The x position advances by the same width plus gap that layNames assumed, so the
                // drawn lines match the layout.
                nameX += m.width(kMincho, s, name) + kNameGap * s;
            }
        }
    }
    if (table.empty())
        f.textAt(p, kMincho, kNoPeriods, x[0] + kCellPad, headerBottom + drop, s);

    // Without periods the note spans the table: the columns end at the captions.
    const float columnsBottom = table.empty() ? headerBottom : l.tableBottom;
    for (int c = 1; c < 4; ++c)
        f.lineAt(p, Qt::SolidLine, x[c], l.tableTop, x[c], columnsBottom, kInnerLine);
    f.lineAt(p, Qt::SolidLine, x[0], headerBottom, x[4], headerBottom, kDayLine);
    // The box goes down to tableBottom, which includes the note's row when there are no periods.
    f.boxAt(p, Qt::SolidLine, x[0], l.tableTop, x[4], l.tableBottom, kOuterLine);
    p.restore();
}

PrintOutcome PatrolListPainter::print(QPrinter &printer, const PatrolSheet &sheet)
{
    // The whole sheet is a single page, and no new page is ever started.
    printer.setDocName(kJobTitle);
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintOutcome::Failed;
    draw(painter, sheet);
    return painter.end() ? PrintOutcome::Printed : PrintOutcome::Failed;
}

} // namespace vigilo
