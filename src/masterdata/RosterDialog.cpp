#include "masterdata/RosterDialog.h"

#include "ui_RosterDialog.h"

#include "masterdata/RosterTable.h"

#include "widgets/UiFont.h"
#include "store/rules/ClassSizeRules.h"
#include "widgets/GradeTabBar.h"
#include "widgets/Messenger.h"
#include "widgets/WindowFrame.h"
#include "store/model/TextFields.h"
#include "store/model/VigiloError.h"

#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableWidget>

namespace vigilo {

namespace {

constexpr int kPickerRightOfMain = 100;

} // namespace

RosterDialog::RosterDialog(const SchoolYearDocument &doc, Messenger &msg, QWidget *parent)
    : RosterDialog(false, doc, msg, parent)
{
}

RosterDialog::RosterDialog(bool pick, const SchoolYearDocument &doc, Messenger &msg, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::RosterDialog>()), m_pick(pick), m_doc(doc)
{
    setFont(pGothic(12)); // before the children, whose headers size themselves by it
    m_ui->setupUi(this);
    m_tabs = m_ui->gradeTabs;
    m_grid = m_ui->rosterTable;
    m_ok = m_ui->okButton;
    m_cancel = m_ui->cancelButton;
    m_close = m_ui->closeButton;

    // Three grade tabs share the narrow dialog; the grade shown must be
    // plain at a glance, as the three lists look alike.
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 5px 2px; width: 72px; }"
                                         "QTabBar::tab:selected { font-weight: bold; background: #d6e6ff; }"));
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setExpanding(true);
    m_grid->setUp(msg, palette().button());
    // What the numbers of the first column are, under the list.
    m_homeroomNote = new QLabel(this);
    m_homeroomNote->setObjectName(QStringLiteral("homeroomNote"));
    m_homeroomNote->setWordWrap(true);
    m_homeroomNote->setContentsMargins(4, 2, 4, 0);
    m_ui->dialogLayout->insertWidget(m_ui->dialogLayout->indexOf(m_grid) + 1, m_homeroomNote);

    connect(m_tabs, &QTabBar::currentChanged, this, &RosterDialog::changeGrade);
    connect(m_grid, &QTableWidget::cellClicked, this, &RosterDialog::pickName);
    connect(m_grid, &QTableWidget::cellActivated, this, &RosterDialog::pickName);
    connect(m_grid, &QTableWidget::itemChanged, this, &RosterDialog::followRow);
    connect(m_ok, &QPushButton::clicked, this, &RosterDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);

    if (m_pick) {
        m_ok->hide();
        m_cancel->hide();
        m_close->show();
        m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Above the main window while the teacher works there, but never
        // above the other windows and dialogs.
        setWindowFlags(Qt::Tool);
    } else {
        m_ok->setDefault(true);
    }
    useDialogButtons(this);
}

RosterDialog::~RosterDialog()
{
    // The grid outlives this object's members: a name being typed is still
    // written into it when the dialog hides on its way out.
    disconnect(m_grid, nullptr, this, nullptr);
}

QTableWidget *RosterDialog::grid() const
{
    return m_grid;
}

RosterDialog *RosterDialog::openPicker(const SchoolYearDocument &doc, QWidget *mainWindow, Messenger &msg)
{
    auto *picker = new RosterDialog(true, doc, msg, mainWindow);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setModal(false);
    picker->m_workClassCounts = doc.classCounts();
    picker->m_workRoster = doc.roster();
    picker->setWorkSubjects(doc.teacherSubjects());
    if (mainWindow)
        placeFrame(picker, mainWindow->frameGeometry().topLeft() + QPoint(kPickerRightOfMain, 0), mainWindow);
    picker->show();
    return picker;
}

void RosterDialog::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        if (!m_pick) {
            m_subjectsAtShow = m_workRowSubjects;
            if (QWidget *init = parentWidget())
                placeFrame(this, frame::rightOf(init->frameGeometry()), init);
            m_ok->show();
            m_cancel->show();
            m_close->hide();
            m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
            m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                    | QAbstractItemView::DoubleClicked);
        }
        {
            const QSignalBlocker block(m_tabs);
            m_tabs->setCurrentIndex(0);
        }
        showGradeNames(1);
        m_grid->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

void RosterDialog::clearNames()
{
    for (int r = 0; r < kTeachersPerGrade; ++r) {
        m_grid->item(r, 0)->setText(QString());
        m_grid->item(r, 1)->setText(QString());
        m_grid->setRowSubjects(r, {});
    }
}

void RosterDialog::showGradeNames(int grade)
{
    checkRange(grade, 1, kGrades);
    m_filling = true;
    clearNames();
    // Edit mode numbers the rows by the saved count, not the one being edited.
    const int n = m_pick ? m_workClassCounts[grade - 1] : m_doc.classCount(grade);
    for (int r = 1; r <= kTeachersPerGrade; ++r) {
        m_grid->item(r - 1, 1)->setText(m_workRoster[RosterIndex(grade, r)]);
        m_grid->setRowSubjects(r - 1, m_workRowSubjects[RosterIndex(grade, r)]);
    }
    m_filling = false;
    for (int r = 1; r <= n; ++r)
        m_grid->item(r - 1, 0)->setText(QString::number(r));
    m_homeroomNote->setText(n > 0 ? QStringLiteral("担任の欄の番号：その組の担任の先生の行です。")
                                  : QStringLiteral("担任の組の番号は、学級数を確定すると付きます。"));
    m_shownGrade = grade;
    m_grid->horizontalHeaderItem(1)->setText(QStringLiteral("%1年　氏　　名").arg(ToFullWidthDigits(grade)));
    // Each grade opens at its first row. The picker opens with no name
    // chosen; in edit mode the keys go to the first name.
    m_grid->scrollToTop();
    m_grid->clearSelection();
    if (m_pick)
        m_grid->setCurrentIndex(QModelIndex());
    else
        m_grid->setCurrentCell(0, 1);
}

void RosterDialog::storeGradeNames(int grade)
{
    checkRange(grade, 1, kGrades);
    m_grid->commitOpenEditor();
    for (int r = 1; r <= kTeachersPerGrade; ++r) {
        m_workRoster[RosterIndex(grade, r)] = TrimRosterName(m_grid->item(r - 1, 1)->text());
        m_workRowSubjects[RosterIndex(grade, r)] = m_grid->rowSubjects(r - 1);
    }
}

void RosterDialog::setWorkSubjects(const TeacherSubjects &subjects)
{
    m_baseSubjects = subjects;
    m_baseNames.clear();
    for (int i = 0; i < kRosterSize; ++i) {
        const QString &name = m_workRoster[i];
        m_workRowSubjects[i] = name.isEmpty() ? QStringList() : subjects.subjectsOf(name);
        if (!name.isEmpty() && !m_baseNames.contains(name))
            m_baseNames << name;
    }
}

TeacherSubjects RosterDialog::workSubjects() const
{
    // Each name once, with the subjects of its first row that has any.
    QStringList names;
    std::vector<QStringList> subjects;
    for (int i = 0; i < kRosterSize; ++i) {
        const QString &name = m_workRoster[i];
        if (name.isEmpty())
            continue;
        const qsizetype at = names.indexOf(name);
        if (at < 0) {
            names << name;
            subjects.push_back(m_workRowSubjects[i]);
        } else if (subjects[at].isEmpty()) {
            subjects[at] = m_workRowSubjects[i];
        }
    }
    TeacherSubjects result = m_baseSubjects;
    const auto set = [&result](const QString &name, const QStringList &list) {
        if (result.subjectsOf(name) == list)
            return; // the line stays as it was read
        try {
            result.setSubjects(name, list);
        } catch (const RangeError &) {
            // A name the subjects' file cannot hold (a comma or a line
            // break read from an old roster) keeps no subjects.
        }
    };
    for (const QString &name : m_baseNames)
        if (!names.contains(name))
            set(name, {});
    for (qsizetype i = 0; i < names.size(); ++i)
        set(names[i], subjects[i]);
    return result;
}

// The subjects belong to the teacher: a name typed into a row brings the
// subjects it has elsewhere (another row, another grade, the subjects read
// for a teacher not yet in the roster); a row's subjects go to every row of
// its name.
void RosterDialog::followRow(QTableWidgetItem *item)
{
    if (m_filling || m_pick || !item)
        return;
    const int row = item->row();
    if (item->column() == RosterTable::kSubjectColumn) {
        spreadSubjects(row);
        return;
    }
    if (item->column() != RosterTable::kNameColumn)
        return;
    const QString name = TrimRosterName(item->text());
    if (name.isEmpty()) {
        const QScopedValueRollback filling(m_filling, true);
        m_grid->setRowSubjects(row, {});
        return;
    }
    QStringList elsewhere;
    for (int r = 0; r < kTeachersPerGrade && elsewhere.isEmpty(); ++r) {
        if (r != row && TrimRosterName(m_grid->item(r, RosterTable::kNameColumn)->text()) == name)
            elsewhere = m_grid->rowSubjects(r);
    }
    for (int i = 0; i < kRosterSize && elsewhere.isEmpty(); ++i) {
        if (i / kTeachersPerGrade + 1 != m_shownGrade && m_workRoster[i] == name)
            elsewhere = m_workRowSubjects[i];
    }
    if (elsewhere.isEmpty() && !m_baseNames.contains(name))
        elsewhere = m_baseSubjects.subjectsOf(name);
    if (!elsewhere.isEmpty()) {
        const QScopedValueRollback filling(m_filling, true);
        m_grid->setRowSubjects(row, elsewhere);
    }
    spreadSubjects(row);
}

void RosterDialog::spreadSubjects(int row)
{
    const QString name = TrimRosterName(m_grid->item(row, RosterTable::kNameColumn)->text());
    if (name.isEmpty())
        return;
    const QStringList subjects = m_grid->rowSubjects(row);
    const QScopedValueRollback filling(m_filling, true);
    for (int r = 0; r < kTeachersPerGrade; ++r) {
        if (r != row && TrimRosterName(m_grid->item(r, RosterTable::kNameColumn)->text()) == name)
            m_grid->setRowSubjects(r, subjects);
    }
    for (int i = 0; i < kRosterSize; ++i) {
        if (i / kTeachersPerGrade + 1 != m_shownGrade && m_workRoster[i] == name)
            m_workRowSubjects[i] = subjects;
    }
}

void RosterDialog::reject()
{
    if (!m_pick)
        m_workRowSubjects = m_subjectsAtShow;
    QDialog::reject();
}

void RosterDialog::changeGrade(int index)
{
    storeGradeNames(m_shownGrade);
    showGradeNames(index + 1);
}

void RosterDialog::pickName(int row, int col)
{
    if (!m_pick || (col != RosterTable::kNameColumn && col != RosterTable::kSubjectColumn) || row < 0)
        return;
    const QString name = m_grid->item(row, 1)->text();
    Q_EMIT namePicked(name);
    close();
}

void RosterDialog::confirm()
{
    storeGradeNames(m_shownGrade);
    m_confirmed = true;
    accept();
}

} // namespace vigilo
