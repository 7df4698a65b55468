/*
 * Asks for a planned absence on one page of the document and works out what it would write before
 * anything is written. The constructor builds the controls, fills the teacher list from the page's
 * name column and sets the day and period ranges through fillRange. Only after that are the
 * controls connected to replan, which the constructor then calls once. replan reads the controls
 * through absence(), plans the writes with PlanPlannedAbsence and keeps them in m_writes. It also
 * updates the summary, the held-class list and the OK button from them. After OK,
 * RunPlannedAbsence passes m_writes to ApplyPlannedAbsence, which writes them as one undo step.
 */
#include "editor/PlannedAbsenceDialog.h"

#include "editor/EditHistory.h"
#include "editor/PageEditor.h"
#include "store/planning/FairFill.h"
#include "store/rules/ExamPeriods.h"
#include "widgets/GridWidget.h"
#include "widgets/TypedTextFilter.h"
#include "widgets/UiFont.h"
#include "widgets/WindowFrame.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vigilo {

namespace {

constexpr int kDialogWidth = 520;

QString dayCaption(const Page &page, int day)
{
    // captions is indexed from 0 and days from 1. An empty caption gives just "2日目"; a set one
    // gives "2日目 " followed by the date.
    const QString &date = page.captions[size_t(day - 1)];
    return date.isEmpty() ? QStringLiteral("%1日目").arg(day) : QStringLiteral("%1日目 %2").arg(day).arg(date);
}

} // namespace

PlannedAbsenceDialog::PlannedAbsenceDialog(const SchoolYearDocument &doc, int grade, int page, int row, int column,
                                           const QStringList &userMarks, QWidget *parent)
    : QDialog(parent), m_doc(doc), m_grade(grade), m_page(page)
{
    setWindowTitle(QStringLiteral("不在・出張"));
    useDialogButtons(this);
    setFont(pGothic(12));
    resize(kDialogWidth, sizeHint().height());
    createControls(userMarks);

    const PageGrid &cells = m_doc.page(m_grade, m_page).cells;
    // Each non-empty name in the teacher rows is listed once, in row order. A name repeated lower
    // down is skipped by the exact-match lookup.
    for (int r = kFirstTeacherRow; r < kRows; ++r) {
        const QString &name = cells[r][kNameCol];
        if (!name.isEmpty() && m_teacher->findText(name, Qt::MatchExactly) < 0)
            m_teacher->addItem(name);
    }
    // The teacher is preselected only when row is a teacher row with a name. Otherwise the combo
    // stays on its first item, or stays empty when the page has no names.
    if (row >= kFirstTeacherRow && row < kRows && !cells[row][kNameCol].isEmpty())
        m_teacher->setCurrentIndex(m_teacher->findText(cells[row][kNameCol], Qt::MatchExactly));
    fillRange(column);

    connect(m_teacher, &QComboBox::currentIndexChanged, this, &PlannedAbsenceDialog::replan);
    connect(m_byDays, &QRadioButton::toggled, this, [this](bool on) {
        // The day boxes follow the days button but stay off for days the page lacks; their
        // "exists" property is set in fillRange. The period combos are enabled the other way
        // round.
        for (QCheckBox *day : m_days)
            day->setEnabled(on && day->property("exists").toBool());
        m_from->setEnabled(!on);
        m_to->setEnabled(!on);
        replan();
    });
    for (QCheckBox *day : m_days)
        connect(day, &QCheckBox::toggled, this, &PlannedAbsenceDialog::replan);
    connect(m_from, &QComboBox::currentIndexChanged, this, &PlannedAbsenceDialog::replan);
    connect(m_to, &QComboBox::currentIndexChanged, this, &PlannedAbsenceDialog::replan);
    connect(m_mark, &QComboBox::currentTextChanged, this, &PlannedAbsenceDialog::replan);
    // The toggled handler was connected after fillRange checked a radio button, so the first
    // enabled state of the period combos is set here by hand.
    m_from->setEnabled(!m_byDays->isChecked());
    m_to->setEnabled(!m_byDays->isChecked());
    replan();
}

void PlannedAbsenceDialog::createControls(const QStringList &userMarks)
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("先生"), this), 0, 0);
    m_teacher = new QComboBox(this);
    m_teacher->setObjectName(QStringLiteral("teacherBox"));
    form->addWidget(m_teacher, 0, 1, 1, 3);

    m_byDays = new QRadioButton(QStringLiteral("試験日"), this);
    m_byDays->setObjectName(QStringLiteral("daysButton"));
    auto *days = new QHBoxLayout;
    for (int d = 0; d < kDays; ++d) {
        m_days[size_t(d)] = new QCheckBox(this);
        m_days[size_t(d)]->setObjectName(QStringLiteral("day%1").arg(d + 1));
        days->addWidget(m_days[size_t(d)]);
    }
    days->addStretch(1);
    form->addWidget(m_byDays, 1, 0);
    form->addLayout(days, 1, 1, 1, 3);

    m_byPeriods = new QRadioButton(QStringLiteral("時限"), this);
    m_byPeriods->setObjectName(QStringLiteral("periodsButton"));
    m_from = new QComboBox(this);
    m_from->setObjectName(QStringLiteral("fromBox"));
    m_to = new QComboBox(this);
    m_to->setObjectName(QStringLiteral("toBox"));
    form->addWidget(m_byPeriods, 2, 0);
    form->addWidget(m_from, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("から"), this), 2, 2);
    form->addWidget(m_to, 2, 3);
    // The group makes the two radio buttons exclusive, so exactly one range mode is checked after
    // fillRange.
    auto *range = new QButtonGroup(this);
    range->addButton(m_byDays);
    range->addButton(m_byPeriods);

    form->addWidget(new QLabel(QStringLiteral("入れる印"), this), 3, 0);
    m_mark = new QComboBox(this);
    m_mark->setObjectName(QStringLiteral("markBox"));
    m_mark->setEditable(true);
    // The mark is written into cells: it is typed under the cells' rules.
    installTypedTextFilter(m_mark->lineEdit(), nullptr);
    // The built-in marks come first. A user mark is added only when it is not blank and not
    // already listed, so the list has no repeats. Index 0, "×", is selected.
    QStringList marks{QStringLiteral("×"), QStringLiteral("出張"), QStringLiteral("休")};
    for (const QString &m : userMarks)
        if (!m.trimmed().isEmpty() && !marks.contains(m))
            marks << m;
    m_mark->addItems(marks);
    m_mark->setCurrentIndex(0);
    form->addWidget(m_mark, 3, 1);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    layout->addLayout(form);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);
    m_held = new QLabel(this);
    m_held->setObjectName(QStringLiteral("held"));
    m_held->setWordWrap(true);
    layout->addWidget(m_held);
    layout->addStretch(1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void PlannedAbsenceDialog::fillRange(int column)
{
    const Page &page = m_doc.page(m_grade, m_page);
    const int days = ExamDayCount(page.cells);
    for (int d = 1; d <= kDays; ++d) {
        QCheckBox *box = m_days[size_t(d - 1)];
        // A day past the page's exam-day count keeps a bare caption and is disabled. Its "exists"
        // property is false, so switching to days never enables it.
        box->setText(d <= days ? dayCaption(page, d) : QStringLiteral("%1日目").arg(d));
        box->setProperty("exists", d <= days);
        box->setEnabled(d <= days);
    }
    // Only period columns with a subject are offered, each carrying its column number as item
    // data; absence() reads that data back.
    for (int c = kFirstPeriodCol; c < kCols; ++c)
        if (!page.cells[kSubjectRow][c].isEmpty()) {
            m_from->addItem(PeriodCaption(page.cells, c), c);
            m_to->addItem(PeriodCaption(page.cells, c), c);
        }
    const PeriodPlaces places = PeriodPlacesOf(page.cells);
    // The cursor column gives the day to preselect. A column outside the periods, or one with no
    // day, gives day 1. std::min then keeps the day within the page's exam days.
    const int day = column >= kFirstPeriodCol && column < kCols && places[column].day >= 1 ? places[column].day : 1;
    if (days > 0) {
        m_days[size_t(std::min(day, days) - 1)]->setChecked(true);
        m_byDays->setChecked(true);
    } else {
        m_byDays->setEnabled(false);
        m_byPeriods->setChecked(true);
    }
    // The periods start at the cursor's period, or at the first one.
    const int at = m_from->findData(column);
    // When the cursor is on a listed period, both ends start there, giving one period. Otherwise
    // the range spans every listed period, from the first to the last.
    m_from->setCurrentIndex(at < 0 ? 0 : at);
    m_to->setCurrentIndex(at < 0 ? m_to->count() - 1 : at);
}

PlannedAbsence PlannedAbsenceDialog::absence() const
{
    PlannedAbsence out;
    out.teacher = m_teacher->currentText();
    out.mark = m_mark->currentText().trimmed();
    const PageGrid &cells = m_doc.page(m_grade, m_page).cells;
    if (m_byDays->isChecked()) {
        // A box that is checked but disabled adds no range. Each checked day adds that day's
        // columns as its own range.
        for (int d = 1; d <= kDays; ++d)
            if (m_days[size_t(d - 1)]->isEnabled() && m_days[size_t(d - 1)]->isChecked())
                out.ranges.push_back(ExamDayColumns(cells, d));
    } else if (m_from->count() > 0) {
        const int a = m_from->currentData().toInt();
        const int b = m_to->currentData().toInt();
        // The ends are put in order, so choosing column 7 in "from" and 4 in "to" gives the range
        // 4..7. With no periods listed, no range is given.
        out.ranges.push_back(AbsenceColumns{std::min(a, b), std::max(a, b)});
    }
    return out;
}

void PlannedAbsenceDialog::replan()
{
    const Page &page = m_doc.page(m_grade, m_page);
    const PlannedAbsence chosen = absence();
    m_writes = PlanPlannedAbsence(page, chosen);
    // Counts the distinct period columns that get at least one write, not the number of writes.
    int periods = 0;
    for (int c = kFirstPeriodCol; c < kCols; ++c)
        periods += std::any_of(m_writes.writes.begin(), m_writes.writes.end(),
                               [&](const CellWrite &w) { return w.col == c; }) ? 1 : 0;
    // Only one message shows, in this order: no teacher, then no mark, then nothing to write, then
    // the summary with the period count.
    if (chosen.teacher.isEmpty())
        m_summary->setText(QStringLiteral("このページに先生がいません。"));
    else if (chosen.mark.isEmpty())
        m_summary->setText(QStringLiteral("入れる印を選んでください。"));
    else if (periods == 0)
        m_summary->setText(QStringLiteral("%1 先生の欄に入れる時限はありません。").arg(chosen.teacher));
    else
        m_summary->setText(QStringLiteral("%1 先生の %2 時限に「%3」を入れます。自動配置はこの時限にこの先生を入れず、巡回の一覧にも載せません。")
                               .arg(chosen.teacher).arg(periods).arg(chosen.mark));
    QStringList held;
    for (const HeldClass &h : m_writes.held)
        held << HeldClassText(page, h);
    // The label is blank when the teacher holds no class in the range. Otherwise it gives one line
    // per held class under the heading.
    m_held->setText(held.isEmpty() ? QString()
                                   : QStringLiteral("すでに監督が入っている時限はそのままにします（替えるときは「当日欠勤」で）:\n")
                                         + held.join(QStringLiteral("\n")));
    // OK is enabled only when there is something to write, so the writes accepted are never empty.
    m_ok->setEnabled(!m_writes.writes.empty());
}

bool ApplyPlannedAbsence(PageEditor &editor, const PlannedAbsenceWrites &writes)
{
    // The open cell editor is closed and its text committed before the check, even when nothing is
    // written afterwards.
    editor.endTextEditing();
    if (writes.writes.empty())
        return false;
    {
        // The braces end the step, and so close the undo step "不在・出張", before returning. Every
        // writeCell call inside falls into that one step.
        const EditHistory::Step step(editor.history(), QStringLiteral("不在・出張"));
        for (const CellWrite &w : writes.writes)
            editor.writeCell(w.col, w.row, w.text);
    }
    return true;
}

bool RunPlannedAbsence(PageEditor &editor, const QStringList &userMarks, QWidget *parent, int row)
{
    editor.endTextEditing();
    const GridWidget &grid = editor.grid();
    // A row of -1 means the cursor's row. The column always comes from the cursor and picks the
    // starting day and period.
    PlannedAbsenceDialog dialog(editor.document(), editor.grade(), editor.page(), row >= 0 ? row : grid.row(),
                                grid.col(), userMarks, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The writes are the ones replan last worked out, which match the controls as they stood when
    // OK was pressed.
    return ApplyPlannedAbsence(editor, dialog.writes());
}

} // namespace vigilo
