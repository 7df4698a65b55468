/*
 * Lets the user pick a teacher absent for one exam day or a range of periods on one page, and
 * lists that teacher's duties in the range, each with a replacement box. Every change of teacher,
 * mode, day or periods calls replan, which asks PlanAbsence for a plan and rebuilds the table,
 * preselecting each duty's proposed teacher. Changing a replacement calls updateCounts, which
 * relabels the choices. m_updating keeps these handlers quiet while the dialog fills its own
 * boxes. After OK, RunAbsence writes the cells through ApplyAbsence as one undo step.
 */
#include "editor/AbsenceDialog.h"

#include "editor/EditHistory.h"
#include "editor/PageEditor.h"
#include "store/planning/FairFill.h"
#include "store/rules/ExamPeriods.h"
#include "widgets/GridWidget.h"
#include "widgets/Messenger.h"
#include "widgets/TypedTextFilter.h"
#include "widgets/UiFont.h"
#include "widgets/WindowFrame.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vigilo {

namespace {

// Table column holding the replacement box; columns 0 to 3 are day, period, subject and class.
constexpr int kDialogWidth = 620;
constexpr int kDialogHeight = 480;
constexpr int kChoiceColumn = 4;

// Days count from one and index captions at day − 1; day 2 with an empty caption reads "2日目", and
// with a caption the caption follows after a space.
QString dayCaption(const Page &page, int day)
{
    const QString &date = page.captions[size_t(day - 1)];
    return date.isEmpty() ? QStringLiteral("%1日目").arg(day) : QStringLiteral("%1日目 %2").arg(day).arg(date);
}

} // namespace

const QString AbsenceDialog::kLeaveOpen = QStringLiteral("（空けておく）");
const QString AbsenceDialog::kDefaultMark = QStringLiteral("欠");

// Label of a replacement choice: a count of 3 appends "（3回）" to the name.
QString AbsenceDialog::choiceText(const QString &name, int count)
{
    return QStringLiteral("%1（%2回）").arg(name).arg(count);
}

AbsenceDialog::AbsenceDialog(const SchoolYearDocument &doc, int grade, int page, int row, int column, QWidget *parent)
    : QDialog(parent), m_doc(doc), m_grade(grade), m_page(page)
{
    setWindowTitle(QStringLiteral("当日欠勤"));
    useDialogButtons(this);
    setFont(pGothic(12));
    resize(kDialogWidth, kDialogHeight);
    createControls();

    // Each distinct name in the page's teacher rows becomes one entry, in row order; a name
    // repeated in a later row is skipped by the exact-match lookup.
    const PageGrid &cells = m_doc.page(m_grade, m_page).cells;
    for (int r = kFirstTeacherRow; r < kRows; ++r) {
        const QString &name = cells[r][kNameCol];
        if (!name.isEmpty() && m_teacher->findText(name, Qt::MatchExactly) < 0)
            m_teacher->addItem(name);
    }
    // The given row's teacher is preselected only when that row is a teacher row with a name;
    // otherwise the box keeps its first entry.
    if (row >= kFirstTeacherRow && row < kRows && !cells[row][kNameCol].isEmpty())
        m_teacher->setCurrentIndex(m_teacher->findText(cells[row][kNameCol], Qt::MatchExactly));
    fillRangeBoxes(column);

    // Shared handler: any change of teacher or range replans, except while replan or updateCounts
    // has m_updating set.
    const auto again = [this] {
        if (!m_updating)
            replan();
    };
    connect(m_teacher, &QComboBox::currentIndexChanged, this, again);
    // Toggled fires on both check and uncheck, so m_byDay's signal also covers a click on
    // m_byPeriods in the same exclusive group.
    connect(m_byDay, &QRadioButton::toggled, this, again);
    connect(m_day, &QComboBox::currentIndexChanged, this, again);
    connect(m_from, &QComboBox::currentIndexChanged, this, again);
    connect(m_to, &QComboBox::currentIndexChanged, this, again);
    connect(m_byDay, &QRadioButton::toggled, this, [this](bool on) {
        m_day->setEnabled(on);
        m_from->setEnabled(!on);
        m_to->setEnabled(!on);
    });
    // Set once by hand, because fillRangeBoxes checked a button before the toggled connection
    // existed.
    m_day->setEnabled(m_byDay->isChecked());
    m_from->setEnabled(!m_byDay->isChecked());
    m_to->setEnabled(!m_byDay->isChecked());
    replan();
}

void AbsenceDialog::createControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("休む先生"), this), 0, 0);
    m_teacher = new QComboBox(this);
    m_teacher->setObjectName(QStringLiteral("teacherBox"));
    form->addWidget(m_teacher, 0, 1, 1, 3);

    m_byDay = new QRadioButton(QStringLiteral("試験日"), this);
    m_byDay->setObjectName(QStringLiteral("dayButton"));
    m_day = new QComboBox(this);
    m_day->setObjectName(QStringLiteral("dayBox"));
    form->addWidget(m_byDay, 1, 0);
    form->addWidget(m_day, 1, 1, 1, 3);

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
    auto *range = new QButtonGroup(this);
    range->addButton(m_byDay);
    range->addButton(m_byPeriods);

    form->addWidget(new QLabel(QStringLiteral("先生の欄に入れる印"), this), 3, 0);
    m_mark = new QComboBox(this);
    m_mark->setObjectName(QStringLiteral("markBox"));
    m_mark->setEditable(true);
    // The mark is written into cells: it is typed under the cells' rules.
    installTypedTextFilter(m_mark->lineEdit(), nullptr);
    m_mark->addItems({kDefaultMark, QStringLiteral("休"), QStringLiteral("出張")});
    m_mark->setCurrentIndex(0);
    form->addWidget(m_mark, 3, 1);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    layout->addLayout(form);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    m_table = new QTableWidget(0, 5, this);
    m_table->setObjectName(QStringLiteral("dutyTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("日"), QStringLiteral("時限"), QStringLiteral("教科"),
                                        QStringLiteral("クラス"), QStringLiteral("代わりの先生（学年の監督回数）")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_note->setWordWrap(true);
    layout->addWidget(m_note);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void AbsenceDialog::fillRangeBoxes(int column)
{
    const Page &page = m_doc.page(m_grade, m_page);
    const int days = ExamDayCount(page.cells);
    for (int d = 1; d <= days; ++d)
        m_day->addItem(dayCaption(page, d), d);
    // Only columns with a subject become period entries; each item's data is its column index.
    for (int c = kFirstPeriodCol; c < kCols; ++c)
        if (!page.cells[kSubjectRow][c].isEmpty()) {
            m_from->addItem(PeriodCaption(page.cells, c), c);
            m_to->addItem(PeriodCaption(page.cells, c), c);
        }

    const PeriodPlaces places = PeriodPlacesOf(page.cells);
    // The cursor's column picks the starting day when it is a period column with a day of 1 or
    // more; otherwise day 1, then capped at the day count.
    const int day = column >= kFirstPeriodCol && column < kCols && places[column].day >= 1 ? places[column].day : 1;
    if (days > 0) {
        m_day->setCurrentIndex(std::min(day, days) - 1);
        m_byDay->setChecked(true);
    } else {
        m_byDay->setEnabled(false);
        m_byPeriods->setChecked(true);
    }
    // The periods start as the day chosen, or as the whole page.
    const AbsenceColumns shown = days > 0 ? ExamDayColumns(page.cells, std::min(day, days)) : AbsenceColumns{};
    // from and to become the first and last entries whose column lies in the shown span; with no
    // match the range opens as all periods, first entry to last.
    int from = -1;
    int to = -1;
    for (int i = 0; i < m_from->count(); ++i) {
        const int c = m_from->itemData(i).toInt();
        if (c >= shown.first && c <= shown.last) {
            if (from < 0)
                from = i;
            to = i;
        }
    }
    m_from->setCurrentIndex(from < 0 ? 0 : from);
    m_to->setCurrentIndex(to < 0 ? m_to->count() - 1 : to);
}

AbsenceColumns AbsenceDialog::columns() const
{
    if (m_byDay->isChecked())
        return ExamDayColumns(m_doc.page(m_grade, m_page).cells, m_day->currentData().toInt());
    // No period entries: first past last gives an empty span.
    if (m_from->count() == 0)
        return AbsenceColumns{kCols, kFirstPeriodCol - 1};
    const int a = m_from->currentData().toInt();
    const int b = m_to->currentData().toInt();
    // The two boxes may be set in either order; choosing column 5 to column 3 gives the span 3 to
    // 5.
    return AbsenceColumns{std::min(a, b), std::max(a, b)};
}

QComboBox *AbsenceDialog::choiceBox(int duty) const
{
    return qobject_cast<QComboBox *>(m_table->cellWidget(duty, kChoiceColumn));
}

// One entry per duty in table order; an empty string means the duty is left open, since that is
// the first item's data.
QStringList AbsenceDialog::chosen() const
{
    QStringList names;
    for (int i = 0; i < m_table->rowCount(); ++i)
        names << choiceBox(i)->currentData().toString();
    return names;
}

QString AbsenceDialog::mark() const
{
    return m_mark->currentText().trimmed();
}

void AbsenceDialog::replan()
{
    // Held for the whole rebuild so the new boxes' index changes do not call updateCounts.
    m_updating = true;
    AbsenceRequest request;
    request.grade = m_grade;
    request.page = m_page;
    request.teacher = m_teacher->currentText();
    request.columns = columns();
    m_plan = PlanAbsence(m_doc, request);

    m_table->setRowCount(0);
    m_table->setRowCount(int(m_plan.duties.size()));
    QStringList nobody;
    for (int i = 0; i < int(m_plan.duties.size()); ++i) {
        const AbsentDuty &d = m_plan.duties[size_t(i)];
        // A duty whose place has day 0 gets an empty day cell and shows its column instead of a
        // period, e.g. column 7 reads "7列目".
        const QString day = d.place.day == 0 ? QString()
                            : d.date.isEmpty() ? QStringLiteral("%1日目").arg(d.place.day) : d.date;
        const QString period = d.place.day == 0 ? QStringLiteral("%1列目").arg(d.col)
                                                : QStringLiteral("%1時限").arg(d.place.period);
        const QString cls = QStringLiteral("%1組").arg(d.cls);
        const QStringList texts{day, period, d.subject, cls};
        for (int c = 0; c < texts.size(); ++c)
            m_table->setItem(i, c, new QTableWidgetItem(texts[c]));
        auto *choice = new QComboBox(m_table);
        // The first item, with empty data, leaves the duty open; each free teacher follows, with
        // the name as data and the count in the label.
        choice->addItem(kLeaveOpen, QString());
        for (const FreeTeacher &t : d.free)
            choice->addItem(choiceText(t.name, t.count), t.name);
        // The proposed name is selected if it is among the items; when findData returns -1, max
        // keeps the open choice at index 0.
        choice->setCurrentIndex(std::max(0, choice->findData(d.proposed)));
        // A duty with nobody free keeps only the open choice and is listed in the red note under
        // the table.
        if (d.free.empty()) {
            choice->setToolTip(NobodyFreeText());
            nobody << QStringLiteral("%1 %2 %3 %4：%5。").arg(day, period, d.subject, cls, NobodyFreeText());
        }
        connect(choice, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_updating)
                updateCounts();
        });
        m_table->setCellWidget(i, kChoiceColumn, choice);
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);

    const QString &who = request.teacher;
    if (who.isEmpty())
        m_summary->setText(QStringLiteral("このページには先生がいません。"));
    else if (m_plan.duties.empty())
        m_summary->setText(QStringLiteral("この範囲に%1先生の監督はありません。").arg(who));
    else
        m_summary->setText(QStringLiteral("%1先生の監督 %2件を、その時限に空いている先生に替えます。"
                                          "監督の少ない先生を選んであります。")
                               .arg(who).arg(m_plan.duties.size()));
    m_note->setText(nobody.join(QLatin1Char('\n')));
    m_note->setVisible(!nobody.isEmpty());
    m_updating = false;
}

void AbsenceDialog::updateCounts()
{
    // A teacher chosen for an earlier duty counts it in the later choices.
    m_updating = true;
    // Choices are read once before relabelling, so every row's counts use the same set of names;
    // ChoiceCount gets the row index and all current names.
    const QStringList names = chosen();
    for (int i = 0; i < m_table->rowCount(); ++i) {
        QComboBox *choice = choiceBox(i);
        // Item 0 is the open choice and keeps its text; only teacher items are relabelled, and
        // their data name stays as it was.
        for (int k = 1; k < choice->count(); ++k) {
            const QString name = choice->itemData(k).toString();
            choice->setItemText(k, choiceText(name, ChoiceCount(m_plan, names, i, name)));
        }
    }
    m_updating = false;
}

bool ApplyAbsence(PageEditor &editor, const AbsencePlan &plan, const QStringList &chosen, const QString &mark)
{
    // Text editing in the grid is closed first, before the shown page is read.
    editor.endTextEditing();
    const std::vector<CellWrite> writes = AbsenceWrites(editor.shownPage(), plan, chosen, mark);
    if (writes.empty())
        return false;
    {
        // The writes are made while this Step object lives, and the block ends it right after
        // them.
        const EditHistory::Step step(editor.history(), QStringLiteral("当日欠勤"));
        for (const CellWrite &w : writes)
            editor.writeCell(w.col, w.row, w.text);
    }
    return true;
}

std::optional<AbsenceNotice> RunAbsence(PageEditor &editor, QWidget *parent, int row)
{
    editor.endTextEditing();
    const GridWidget &grid = editor.grid();
    // A negative row means the grid's current row; the column always comes from the grid's cursor.
    AbsenceDialog dialog(editor.document(), editor.grade(), editor.page(), row >= 0 ? row : grid.row(), grid.col(),
                         parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const AbsencePlan &plan = dialog.plan();
    if (plan.rows.isEmpty())
        return std::nullopt;
    const QStringList chosen = dialog.chosen();
    // No notice if nothing was written or the plan had no duties; in the second case the cells may
    // already have been written.
    if (!ApplyAbsence(editor, plan, chosen, dialog.mark()) || plan.duties.empty())
        return std::nullopt;
    return AbsenceNoticeOf(editor.document(), plan, chosen);
}

} // namespace vigilo
