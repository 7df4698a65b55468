/*
 * Turns a block of pasted spreadsheet fields into a plan of cell writes and refusals for one page,
 * and words the refusals as one message. PastedCellText normalizes each field first: it unwraps a
 * string formula, turns line breaks into spaces, drops blanks at both ends and makes full-width
 * digits ASCII. planOne then sorts the field: an open cell inside the table takes its text or a
 * class number, and anything else goes into a reason list. Building the plan never touches the
 * grid, and CellPasteNotice reads its lists afterwards, while CellsAsBlock goes the other way for
 * copying.
 */
#include "store/rules/CellPaste.h"

#include "store/files/Cp932.h"
#include "store/rules/PageRules.h"
#include "store/model/TextFields.h"

namespace vigilo {

namespace {

// Values a message quotes before it only counts the rest.
constexpr int kQuotedValues = 5;

// Only space, tab and the ideographic space U+3000 are blanks here; line breaks are not, so
// trimmed keeps them.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x3000);
}

QString trimmed(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

// "１２" → "12"; text with anything but digits stays as it is.
QString asciiDigits(const QString &text)
{
    QString out = text;
    // The change is all or nothing: any character that is neither an ASCII nor a full-width digit
    // returns the text untouched, so "１組" keeps its full-width 1 while "１2" becomes "12".
    for (QChar &c : out) {
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            c = QChar(u'0' + (c.unicode() - 0xFF10));
        else if (!c.isDigit() || c.unicode() > 0x7F)
            return text;
    }
    return out;
}

// Quotes at most kQuotedValues values and counts the rest: seven values give five quoted ones
// followed by " ほか 2 個".
QString listed(const QStringList &values)
{
    QStringList quoted;
    for (qsizetype i = 0; i < values.size() && i < kQuotedValues; ++i)
        quoted << QStringLiteral("「%1」").arg(quotedField(values[i]));
    QString text = quoted.join(QString());
    if (values.size() > kQuotedValues)
        text += QStringLiteral(" ほか %1 個").arg(values.size() - kQuotedValues);
    return text;
}

// Where one field of the block goes.
void planOne(CellPastePlan &plan, const PageGrid &cells, int col, int row, const QString &field)
{
    const std::optional<QString> text = PastedCellText(field);
    // An empty field therefore never shows up in any refusal list.
    if (text && text->isEmpty()) {
        // An empty spreadsheet cell empties an open cell and nothing else.
        if (col >= kFirstPeriodCol && col < kCols && row >= kFirstTeacherRow && row < kRows
            && IsOpenCell(cells[kSubjectRow][col], cells[row][kNameCol]))
            plan.writes.push_back({col, row, QString()});
        return;
    }
    // shown is what the refusal lists quote: the stored form, or the raw field when PastedCellText
    // gives nullopt.
    const QString shown = text.value_or(field);
    // A cell given back what it holds is no refusal: a block copied with
    // its names and header rows pastes back over them without a word.
    // (The period row holds full-width digits, which a pasted cell loses.)
    if (col < kCols && row < kRows
        && ((text && cells[row][col] == *text) || cells[row][col] == trimmed(UnwrapStringFormula(field))))
        return;
    // The checks run in this order so that each refusal has exactly one reason: a field beyond
    // both edges counts as past the right edge, a header cell is refused before openness is asked,
    // and encoding is judged only for open cells.
    if (col >= kCols) {
        plan.pastRightEdge << shown;
    } else if (row >= kRows) {
        plan.pastBottomEdge << shown;
    } else if (col < kFirstPeriodCol || row < kFirstTeacherRow) {
        plan.intoHeaders << shown;
    } else if (!IsOpenCell(cells[kSubjectRow][col], cells[row][kNameCol])) {
        plan.intoClosed << shown;
    } else if (!text) {
        plan.unencodable << field;
    } else if (IsNumberText(*text)) {
        // A number is written as QString::number of its parsed value, and only for classes
        // 1..classCount; 0, 25 or a number ParseInteger does not read lands in notClasses, and
        // with classCount 0 every number does.
        const std::optional<int> n = ParseInteger(*text);
        if (n && *n >= 1 && *n <= plan.classCount)
            plan.writes.push_back({col, row, QString::number(*n)});
        else
            plan.notClasses << *text;
    } else {
        plan.writes.push_back({col, row, *text});
    }
}

} // namespace

QString UnwrapStringFormula(const QString &field)
{
    // ="text" or ="piece"&"piece", with the quotes inside doubled: nothing
    // else (="a"&B1 is a real formula and stays as it is).
    if (!field.startsWith(QLatin1String("=\"")))
        return field;
    QString out;
    // i starts on the first quote after '='. Each pass reads one quoted piece, and the field must
    // then end or go on with '&' and another quote: ="a""b"&"c" gives a"bc, and any other shape
    // returns the field whole.
    qsizetype i = 1;
    const qsizetype n = field.size();
    for (;;) {
        if (i >= n || field[i] != QLatin1Char('"'))
            return field;
        ++i;
        for (;;) {
            if (i >= n)
                return field; // the constant never closes
            if (field[i] == QLatin1Char('"')) {
                if (i + 1 < n && field[i + 1] == QLatin1Char('"')) {
                    out += QLatin1Char('"');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            out += field[i++];
        }
        // A piece closing at the very end finishes the formula; a trailing '&' with nothing after
        // it fails the quote check on the next pass.
        if (i == n)
            return out;
        if (field[i] != QLatin1Char('&'))
            return field;
        ++i;
    }
}

std::optional<QString> PastedCellText(const QString &field)
{
    QString text = UnwrapStringFormula(field);
    // \r\n is replaced first so that it becomes one space, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text = asciiDigits(trimmed(text));
    return AcceptTypedText(text);
}

bool IsNumberText(const QString &text)
{
    // One optional sign, then at least one ASCII digit: "+5" and "-0" pass, "-" and "" do not;
    // range is left to ParseInteger.
    qsizetype i = 0;
    if (!text.isEmpty() && (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')))
        i = 1;
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    return true;
}

CellPastePlan PlanCellPaste(const PageGrid &cells, int classCount, QPoint topLeft, const CellBlock &block)
{
    CellPastePlan plan;
    plan.classCount = classCount;
    // The block is walked row by row and may be ragged; field (r, c) lands at column topLeft.x +
    // c, row topLeft.y + r, and a refused value is listed once per occurrence.
    for (qsizetype r = 0; r < block.size(); ++r)
        for (qsizetype c = 0; c < block[r].size(); ++c)
            planOne(plan, cells, topLeft.x() + int(c), topLeft.y() + int(r), block[r][c]);
    return plan;
}

CellPastePlan PlanCellFill(const PageGrid &cells, int classCount, const QRect &area, const QString &field)
{
    CellPastePlan plan;
    plan.classCount = classCount;
    for (int c = area.left(); c <= area.right(); ++c)
        for (int r = area.top(); r <= area.bottom(); ++r)
            planOne(plan, cells, c, r, field);
    // One value refused in many cells is said once.
    for (QStringList *list : {&plan.intoHeaders, &plan.intoClosed, &plan.notClasses, &plan.unencodable})
        list->removeDuplicates();
    return plan;
}

QString CellPasteNotice(const CellPastePlan &plan)
{
    if (!plan.leftOutAnything())
        return QString();
    QStringList lines{QStringLiteral("次のものは貼り付けていません。")};
    const auto add = [&](const QStringList &values, const QString &why) {
        if (!values.isEmpty())
            lines << QStringLiteral("・%1%2").arg(why, listed(values));
    };
    add(plan.pastRightEdge, QStringLiteral("表の右端（14時限）を越えた分："));
    add(plan.pastBottomEdge, QStringLiteral("表の下端（30人目）を越えた分："));
    add(plan.intoHeaders, QStringLiteral("時限・教科の行と名前の列には貼り付けません："));
    add(plan.intoClosed, QStringLiteral("教科のない時間か、名前のない行の欄には入りません："));
    add(plan.notClasses, plan.classCount > 0
                             ? QStringLiteral("この学年にない組の番号です（この学年は %1 組まで）：").arg(plan.classCount)
                             : QStringLiteral("この学年にはクラスがないので、番号は入りません："));
    add(plan.unencodable, QStringLiteral("このプログラムで使えない文字が入っています："));
    // Cells inside the table that were not written hold what they held
    // before, between the new ones.
    if (!plan.intoHeaders.isEmpty() || !plan.intoClosed.isEmpty() || !plan.notClasses.isEmpty()
        || !plan.unencodable.isEmpty())
        lines << QStringLiteral("貼り付けなかった欄は元のままです。");
    return lines.join(QLatin1Char('\n'));
}

CellBlock CellsAsBlock(const PageGrid &cells, const QRect &rect)
{
    CellBlock block;
    // rect's rows become the block's rows, and a cell outside the page grid comes back empty, so
    // the block keeps rect's shape.
    for (int r = rect.top(); r <= rect.bottom(); ++r) {
        QStringList row;
        for (int c = rect.left(); c <= rect.right(); ++c)
            row << ((r >= 0 && r < kRows && c >= 0 && c < kCols) ? cells[r][c] : QString());
        block << row;
    }
    return block;
}

} // namespace vigilo
