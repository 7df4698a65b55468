/*
 * Shows the duty counts of the current grade. refresh counts every grade through countAllGrades,
 * fills the sortable count table with showCounts, fills the fixed spread table below with
 * showSpread, then gives both tables the same column widths. Connections made in the constructor
 * keep the spread table's column widths and horizontal scroll in step with the count table. The
 * window refreshes each time it is shown, and on the editor's yearSettled signal while visible.
 * tableText joins both tables into tab-separated lines for copyTable.
 */
#include "app/DutyCountWindow.h"

#include "app/AppIcons.h"
#include "editor/PageEditor.h"
#include "store/files/DataFiles.h"
#include "widgets/GridWidget.h"
#include "widgets/WindowFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace vigilo {

namespace {

// Both showCounts and showSpread index columns from here, so entry 0 of the per-column value lists
// stays empty.
constexpr int kFirstCountColumn = 1; // after the teacher's name

constexpr int kInitialWidth = 760;
constexpr int kInitialHeight = 560;
const QColor kStandOutColor(0xff, 0xd8, 0xa8);

// The flags leave out ItemIsEditable, so a cell can be selected but never edited. showSpread later
// reads the int back from DisplayRole to test it.
QTableWidgetItem *countItem(int n)
{
    auto *item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, n); // numbers sort as numbers
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// Used for names and for the spread rows, with the same read-only flags as countItem.
QTableWidgetItem *textItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

DutyCountWindow::DutyCountWindow(PageEditor &editor, QWidget *parent)
    : QWidget(parent, Qt::Window), m_editor(editor)
{
    setWindowTitle(QStringLiteral("監督回数"));
    setWindowIcon(AppIcons::dutyCounts());
    setObjectName(QStringLiteral("dutyCountWindow"));

    auto *layout = new QVBoxLayout(this);
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    layout->addWidget(m_note);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("dutyTable"));
    m_table->verticalHeader()->hide();
    m_table->setSortingEnabled(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_table, 1);

    // The spread rows stay below the teachers whatever the sort, so they
    // live in a table of their own that keeps the columns' widths.
    m_spread = new QTableWidget(SpreadRowCount, 0, this);
    m_spread->setObjectName(QStringLiteral("dutySpread"));
    m_spread->horizontalHeader()->hide();
    m_spread->verticalHeader()->hide();
    m_spread->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_spread->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_spread->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_spread->setFocusPolicy(Qt::NoFocus);
    m_spread->setWordWrap(false);
    // Exactly SpreadRowCount default-height rows plus the frame above and below: there is no
    // header, and both scroll bars are off.
    m_spread->setFixedHeight(SpreadRowCount * m_spread->verticalHeader()->defaultSectionSize() + 2
                             * m_spread->frameWidth());
    layout->addWidget(m_spread);
    // Whenever a count column is resized, by the user or by resizeColumnsToContents, the spread
    // column below it takes the same width.
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { m_spread->setColumnWidth(section, size); });
    // The spread's own scroll bar is hidden, so it scrolls sideways only with the count table.
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, m_spread->horizontalScrollBar(),
            &QScrollBar::setValue);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("見出しをクリックすると並べ替えます。平均を 1 回より多く上回る回数は色付きの太字で示します。"), this), 1);
    m_copy = new QPushButton(QStringLiteral("コピー"), this);
    m_copy->setToolTip(QStringLiteral("表をクリップボードへ (Excel に貼り付けられます)"));
    buttons->addWidget(m_copy);
    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(m_copy, &QPushButton::clicked, this, &DutyCountWindow::copyTable);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // A hidden window skips the recount; showEvent refreshes it anyway when it appears.
    const auto follow = [this] {
        if (isVisible())
            refresh();
    };
    connect(&m_editor, &PageEditor::yearSettled, this, follow);
    resize(kInitialWidth, kInitialHeight);
}

void DutyCountWindow::showEvent(QShowEvent *event)
{
    refresh();
    QWidget::showEvent(event);
    // Only a show asked for by the program grows the window. A spontaneous show from the window
    // system, such as a restore from minimised, keeps the size the user left.
    if (!event->spontaneous())
        showEveryTeacher();
}

void DutyCountWindow::showEveryTeacher()
{
    // Tall enough for every teacher of the grade, as far as the screen
    // allows (the window is then kept on it); never shorter than it is.
    if (QLayout *l = layout())
        l->activate();
    // The header, every row (the vertical header's length), both frame edges and room for a
    // horizontal scroll bar.
    const int tableNeeds = m_table->horizontalHeader()->sizeHint().height() + m_table->verticalHeader()->length()
                           + 2 * m_table->frameWidth()
                           + m_table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_table);
    // The space outside the table is kept. Example: the window is 560 high, the table 400, and the
    // table needs 700, so wanted is 560 − 400 + 700 = 860.
    const int wanted = height() - m_table->height() + tableNeeds;
    if (wanted > height()) {
        resize(width(), wanted);
        fitOnScreen(this);
    }
}

std::array<std::vector<TeacherDuties>, kGrades> DutyCountWindow::countAllGrades(QStringList &unreadable) const
{
    const SchoolYearDocument &doc = m_editor.document();
    const YearFiles &files = m_editor.files();
    std::array<std::vector<TeacherDuties>, kGrades> grades;
    for (int g = 1; g <= kGrades; ++g) {
        // The shown grade is always counted, even without a page file, because it is the one being
        // edited.
        if (g != m_editor.grade()) {
            // A grade never planned has nothing to count; one read only in
            // part would count wrong.
            if (!files.hasPageFile(g))
                continue;
            if (files.isUnwritable(pageFileOf(g))) {
                unreadable << files.pageFileName(g);
                continue;
            }
        }
        // A grade skipped above keeps an empty vector in grades.
        grades[g - 1] = CountGradeDuties(doc.pages(g), doc.classCount(g));
    }
    AddSchoolTotals(grades);
    return grades;
}

void DutyCountWindow::refresh()
{
    const SchoolYearDocument &doc = m_editor.document();
    const int grade = m_editor.grade();
    QStringList unreadable;
    const auto grades = countAllGrades(unreadable);
    const std::vector<TeacherDuties> &teachers = grades[grade - 1];
    // The marks found among the shown grade's teachers become extra columns after the two totals.
    const QStringList marks = MarksOf(teachers);
    const int pages = doc.pageCount(grade);

    QStringList headers{QStringLiteral("教師名")};
    for (int p = 0; p < pages; ++p)
        headers << doc.page(grade, p).name;
    headers << QStringLiteral("学年計") << QStringLiteral("全学年計");
    headers += marks;
    // Example: 3 pages give count columns 1 to 5. The marks then start at column 6, which
    // showSpread gets as dutyColumnsEnd.
    const int countColumns = pages + 2; // pages, grade total, school total

    // With sorting on, each setItem could re-sort and move rows that are still being filled.
    // showSpread also reads the rows back by index, so sorting stays off until both tables are
    // done.
    m_table->setSortingEnabled(false);
    const auto columns = showCounts(teachers, headers, marks);
    showSpread(columns, kFirstCountColumn + countColumns);
    m_table->setSortingEnabled(true);
    // A column is as wide as its widest text in either table: the mean
    // ("0.1") is often wider than the counts and the mark above it.
    m_table->resizeColumnsToContents();
    m_spread->resizeColumnsToContents();
    // The first pass widens each count column to its spread column where that is wider. The second
    // pass copies the final widths down, so both tables line up.
    for (int c = 0; c < headers.size(); ++c)
        m_table->setColumnWidth(c, std::max(m_table->columnWidth(c), m_spread->columnWidth(c)));
    for (int c = 0; c < headers.size(); ++c)
        m_spread->setColumnWidth(c, m_table->columnWidth(c));

    QString note = QStringLiteral("%1年 %2名・%3ページ。監督はクラス番号の入ったセル、全学年計は同じ名前の先生を"
                                  "三学年の全ページ分合わせた年間の回数です。差は最大 − 最小です。")
                       .arg(grade)
                       .arg(teachers.size())
                       .arg(pages);
    if (!unreadable.isEmpty())
        note += QStringLiteral("\n%1 を読めなかったため、その学年は数えていません。").arg(unreadable.join(QStringLiteral("、")));
    m_note->setText(note);
}

std::vector<std::vector<int>> DutyCountWindow::showCounts(const std::vector<TeacherDuties> &teachers,
                                                          const QStringList &headers, const QStringList &marks)
{
    m_table->clear();
    m_table->setColumnCount(headers.size());
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setRowCount(static_cast<int>(teachers.size()));
    // One value list per column, in fill order; the names' column 0 stays empty.
    std::vector<std::vector<int>> columns(headers.size());
    for (int i = 0; i < static_cast<int>(teachers.size()); ++i) {
        const TeacherDuties &t = teachers[i];
        m_table->setItem(i, 0, textItem(t.name));
        // Per row: each page's count, the grade total, the school total, then one count per mark,
        // in the order of the headers that refresh built.
        std::vector<int> values(t.perPage);
        values.push_back(t.gradeTotal);
        values.push_back(t.schoolTotal);
        for (const QString &mark : marks)
            values.push_back(t.marksOf(mark));
        for (int k = 0; k < static_cast<int>(values.size()); ++k) {
            m_table->setItem(i, kFirstCountColumn + k, countItem(values[k]));
            columns[kFirstCountColumn + k].push_back(values[k]);
        }
    }
    return columns;
}

void DutyCountWindow::showSpread(const std::vector<std::vector<int>> &columns, int dutyColumnsEnd)
{
    const int columnCount = static_cast<int>(columns.size());
    m_spread->setColumnCount(columnCount);
    const QString spreadCaptions[] = {QStringLiteral("平均"), QStringLiteral("最小"), QStringLiteral("最大"),
                                      QStringLiteral("差")};
    // Column 0 of the spread table carries the row captions beneath the names.
    for (int row = 0; row < SpreadRowCount; ++row)
        m_spread->setItem(row, 0, textItem(spreadCaptions[row]));
    for (int c = kFirstCountColumn; c < columnCount; ++c) {
        // The spread comes from the value lists gathered in showCounts, not from the table cells.
        const CountSpread spread = SpreadOf(columns[c]);
        m_spread->setItem(MeanRow, c, textItem(QString::number(spread.mean, 'f', 1)));
        m_spread->setItem(MinRow, c, textItem(QString::number(spread.min)));
        m_spread->setItem(MaxRow, c, textItem(QString::number(spread.max)));
        m_spread->setItem(DifferenceRow, c, textItem(QString::number(spread.max - spread.min)));
        for (int row = 0; row < SpreadRowCount; ++row)
            m_spread->item(row, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Columns from dutyColumnsEnd onward hold marks: they get spread rows but no highlighting.
        if (c >= dutyColumnsEnd)
            continue; // a mark is no duty: nothing to stand out
        // Sorting is still off, so row i is the i-th teacher as filled. Each cell's value is
        // tested against its column's spread by StandsOut.
        for (int i = 0; i < m_table->rowCount(); ++i) {
            QTableWidgetItem *item = m_table->item(i, c);
            if (!StandsOut(item->data(Qt::DisplayRole).toInt(), spread))
                continue;
            item->setBackground(kStandOutColor);
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
    }
}

// First the header line, then the count rows in their current sorted order, then the spread rows.
// A cell with no item becomes an empty field, so every line has the same number of tabs. The text
// ends with a newline.
QString DutyCountWindow::tableText() const
{
    QStringList lines;
    QStringList cells;
    for (int c = 0; c < m_table->columnCount(); ++c)
        cells << m_table->horizontalHeaderItem(c)->text();
    lines << cells.join(QLatin1Char('\t'));
    for (const QTableWidget *table : {m_table, m_spread}) {
        for (int r = 0; r < table->rowCount(); ++r) {
            cells.clear();
            for (int c = 0; c < table->columnCount(); ++c) {
                const QTableWidgetItem *item = table->item(r, c);
                cells << (item ? item->text() : QString());
            }
            lines << cells.join(QLatin1Char('\t'));
        }
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void DutyCountWindow::copyTable()
{
    QApplication::clipboard()->setText(tableText());
}

} // namespace vigilo
