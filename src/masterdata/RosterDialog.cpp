#include "masterdata/RosterDialog.h"

#include "ui_RosterDialog.h"

#include "masterdata/RosterTable.h"

#include "widgets/UiFont.h"
#include "store/ClassSizeRules.h"
#include "widgets/GradeTabBar.h"
#include "widgets/Messenger.h"
#include "widgets/WindowFrame.h"
#include "store/TextFields.h"

#include <QPushButton>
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
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 5px 2px; width: 50px; }"
                                         "QTabBar::tab:selected { font-weight: bold; background: #d6e6ff; }"));
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setExpanding(true);
    m_grid->setUp(msg, palette().button());

    connect(m_tabs, &QTabBar::currentChanged, this, &RosterDialog::changeGrade);
    connect(m_grid, &QTableWidget::cellClicked, this, &RosterDialog::pickName);
    connect(m_grid, &QTableWidget::cellActivated, this, &RosterDialog::pickName);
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

RosterDialog::~RosterDialog() = default;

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
    if (mainWindow)
        placeFrame(picker, mainWindow->frameGeometry().topLeft() + QPoint(kPickerRightOfMain, 0), mainWindow);
    picker->show();
    return picker;
}

void RosterDialog::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        if (!m_pick) {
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
    }
}

void RosterDialog::showGradeNames(int grade)
{
    checkRange(grade, 1, kGrades);
    clearNames();
    // Edit mode numbers the rows by the saved count, not the one being edited.
    const int n = m_pick ? m_workClassCounts[grade - 1] : m_doc.classCount(grade);
    for (int r = 1; r <= kTeachersPerGrade; ++r)
        m_grid->item(r - 1, 1)->setText(m_workRoster[RosterIndex(grade, r)]);
    for (int r = 1; r <= n; ++r)
        m_grid->item(r - 1, 0)->setText(QString::number(r));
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
    for (int r = 1; r <= kTeachersPerGrade; ++r)
        m_workRoster[RosterIndex(grade, r)] = TrimRosterName(m_grid->item(r - 1, 1)->text());
}

void RosterDialog::changeGrade(int index)
{
    storeGradeNames(m_shownGrade);
    showGradeNames(index + 1);
}

void RosterDialog::pickName(int row, int col)
{
    if (!m_pick || col != 1 || row < 0)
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
