#include "masterdata/ClassSizesDialog.h"

#include "ui_ClassSizesDialog.h"

#include "widgets/UiFont.h"
#include "widgets/GradeTabBar.h"
#include "widgets/GridWidget.h"
#include "widgets/Messenger.h"
#include "widgets/WindowFrame.h"

#include "store/files/TabText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QPushButton>

#include <algorithm>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>

namespace vigilo {

namespace {

constexpr int kSizeCols = kMaxClasses + 1;
constexpr int kGridRows = 4;
constexpr int kInitialWidth = 466;
constexpr int kButtonWidth = 75;

// Named fonts of the list: フォント1 bold black, フォント2 blue, フォント3 fuchsia.
CellStyle rowStyle(int row, Qt::Alignment horizontal)
{
    CellStyle s;
    s.alignment = horizontal | Qt::AlignVCenter;
    switch (row) {
    case BoysRow:
        s.font = pGothic(12);
        s.foreground = QColor(Qt::blue);
        break;
    case GirlsRow:
        s.font = pGothic(12);
        s.foreground = QColor(Qt::magenta);
        break;
    default:
        s.font = pGothic(12, true);
        break;
    }
    return s;
}

} // namespace

ClassSizesDialog::ClassSizesDialog(const std::array<int, kGrades> &workClassCounts, Messenger &msg, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ClassSizesDialog>()), m_workCounts(workClassCounts),
      m_messenger(msg)
{
    setFont(pGothic(12)); // before the children, as they size themselves by it
    m_ui->setupUi(this);
    useDialogButtons(this);
    m_tabs = m_ui->gradeTabs;
    m_grid = m_ui->classGrid;
    m_panel = m_ui->buttonPanel;
    m_ok = m_ui->okButton;
    m_cancel = m_ui->cancelButton;

    m_grid->setColCount(kSizeCols);
    m_grid->setRowCount(kGridRows);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(1);
    m_grid->setDefaultColWidth(64);
    m_grid->setDefaultRowHeight(24);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid->setEditable(true);
    m_grid->setEntryKeysMove(true);
    m_grid->setMessenger(&msg);

    CellStyle corner = rowStyle(TotalRow, Qt::AlignHCenter);
    m_grid->setCellStyle(0, 0, corner);
    const char16_t *captions[] = {u"男　子", u"女　子", u"合　計"};
    for (int row = BoysRow; row <= TotalRow; ++row) {
        CellStyle caption = rowStyle(row, Qt::AlignHCenter);
        caption.caption = QString::fromUtf16(captions[row - 1]);
        m_grid->setCellStyle(0, row, caption);
        const CellStyle value = rowStyle(row, Qt::AlignRight);
        for (int c = 1; c < kSizeCols; ++c)
            m_grid->setCellStyle(c, row, value);
    }
    m_ui->totalHint->setWordWrap(true);

    connect(m_tabs, &QTabBar::currentChanged, this, &ClassSizesDialog::changeGrade);
    connect(m_grid, &GridWidget::cellTextEdited, this,
            [this](int col, int row, const QString &) { followEditedText(col, row); });
    connect(m_grid, &GridWidget::editCommitted, this, [this] { m_splitBeforeTotal.reset(); });
    connect(m_grid, &GridWidget::keyPressed, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        if (QKeySequence::keyBindings(QKeySequence::Paste).contains(QKeySequence(QKeyCombination(modifiers, Qt::Key(key)))))
            pasteSizes(QGuiApplication::clipboard()->text());
    });
    // Tab and Enter follow the class list; the grid's own order would go
    // through the totals and into columns of classes the grade lacks.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Only the sides resize: from two buttons' room to every column.
    setMinimumWidth(2 * kButtonWidth + 50);
    setMaximumWidth(m_grid->fullGridWidth());
    m_heightLocked = true;
    setFixedHeight(fullHeight());
    resize(kInitialWidth, fullHeight());
}

ClassSizesDialog::~ClassSizesDialog() = default;

int ClassSizesDialog::fullHeight() const
{
    // The hint wraps when the list is narrow.
    const QLabel *hint = m_ui->totalHint;
    const QMargins m = m_ui->dialogLayout->contentsMargins();
    const int hintHeight = hint->heightForWidth(std::max(1, width() - m.left() - m.right()));
    return m_tabs->sizeHint().height() + m_grid->fullGridHeight() + std::max(hintHeight, hint->sizeHint().height())
           + m_panel->sizeHint().height();
}

void ClassSizesDialog::prepare()
{
    m_grid->setText(0, 0, QStringLiteral("クラス"));
    m_shownGrade = 1;
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentIndex(0);
}

void ClassSizesDialog::clearClassGrid()
{
    for (int c = 1; c < kSizeCols; ++c)
        for (int row = 0; row < kGridRows; ++row)
            m_grid->setText(c, row, QString());
}

void ClassSizesDialog::showGradeSizes(int grade)
{
    checkRange(grade, 1, kGrades);
    const int n = std::clamp(m_workCounts[grade - 1], 0, kMaxClasses);
    for (int c = 1; c <= n; ++c) {
        const ClassSize &s = m_workSizes[grade - 1][c - 1];
        m_grid->setText(c, 0, ClassHeading(c));
        m_grid->setText(c, BoysRow, shownText(grade, c, BoysRow, s.boys));
        m_grid->setText(c, GirlsRow, shownText(grade, c, GirlsRow, s.girls));
        m_grid->setText(c, TotalRow, shownText(grade, c, TotalRow, s.total));
    }
}

std::optional<QPoint> ClassSizesDialog::entryStep(int col, int row, int classCount, bool forward)
{
    const int count = std::min(classCount, kMaxClasses);
    // Positions along the list: class c's boys at 2(c-1), girls at 2(c-1)+1.
    // A total stands after its girls going on, and before its boys' next
    // class going back, so both keys leave it for the neighbouring entry.
    int at = 2 * (col - 1) + (row == BoysRow ? 0 : 1);
    if (row == TotalRow && !forward)
        at += 1;
    const int next = at + (forward ? 1 : -1);
    if (col < 1 || next < 0 || next >= 2 * count)
        return std::nullopt;
    return QPoint(next / 2 + 1, next % 2 == 0 ? BoysRow : GirlsRow);
}

bool ClassSizesDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport()) {
        // The in-place editor takes the keys while a cell is typed into;
        // this filter goes in front of the grid's own, which the editor got
        // when it was made (it is polished later, when first shown).
        if (event->type() == QEvent::ChildPolished)
            if (auto *edit = qobject_cast<QLineEdit *>(static_cast<QChildEvent *>(event)->child()))
                edit->installEventFilter(this);
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress || (watched != m_grid && watched != m_grid->editor()))
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QDialog::eventFilter(watched, event);
    bool forward = !(key->modifiers() & Qt::ShiftModifier);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (key->key() == Qt::Key_Backtab)
        forward = false;
    if (!tab && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    if (const auto to = entryStep(m_grid->col(), m_grid->row(), m_workCounts[m_shownGrade - 1], forward)) {
        m_grid->setCurrentCell(to->x(), to->y()); // an open editor is committed first
        return true;
    }
    // Past the first or the last class: Enter stays, Tab leaves the grid.
    if (m_grid->isEditing())
        m_grid->commitEditor();
    if (tab)
        focusNextPrevChild(forward);
    return true;
}

QString ClassSizesDialog::shownText(int grade, int cls, int row, int value) const
{
    const QString &typed = m_typedTexts[grade - 1][cls - 1][row - BoysRow];
    return typed.isEmpty() ? QString::number(value) : typed;
}

void ClassSizesDialog::keepTypedTexts(int col)
{
    for (int row = BoysRow; row <= TotalRow; ++row) {
        const QString text = m_grid->text(col, row);
        m_typedTexts[m_shownGrade - 1][col - 1][row - BoysRow] = IsCountText(text) ? QString() : text;
    }
}

void ClassSizesDialog::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        if (QWidget *init = parentWidget())
            placeFrame(this, frame::below(init->frameGeometry()), init);
        clearClassGrid();
        showGradeSizes(m_shownGrade);
        // The keys go to the grid at once: Return there edits the cell
        // instead of closing the list as OK.
        if (m_grid->col() < 1 || m_grid->row() < BoysRow)
            m_grid->setCurrentCell(1, BoysRow);
        m_grid->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

void ClassSizesDialog::changeGrade(int index)
{
    if (m_grid->isEditing())
        m_grid->commitEditor();
    // The counts are re-read; the total was stored by the last entry. Text
    // that is no number stays what it is, so OK refuses it on every path.
    for (int c = 1; c < kSizeCols; ++c) {
        if (m_grid->text(c, 0).isEmpty())
            continue;
        ClassSize &s = m_workSizes[m_shownGrade - 1][c - 1];
        s.boys = ReadCount(m_grid->text(c, BoysRow));
        s.girls = ReadCount(m_grid->text(c, GirlsRow));
        keepTypedTexts(c);
    }
    clearClassGrid();
    m_shownGrade = index + 1;
    showGradeSizes(m_shownGrade);
}

void ClassSizesDialog::followEditedText(int col, int row)
{
    if (row == TotalRow && col >= 1 && col < kSizeCols) {
        if (!m_grid->isEditing() && m_splitBeforeTotal && m_splitBeforeTotal->col == col) {
            // Esc: the total is back as it was, and so are boys and girls.
            const SplitBeforeTotal kept = *std::exchange(m_splitBeforeTotal, std::nullopt);
            m_grid->setText(col, BoysRow, kept.boys);
            m_grid->setText(col, GirlsRow, kept.girls);
            m_workSizes[m_shownGrade - 1][col - 1] = kept.size;
            keepTypedTexts(col);
            return;
        }
        if (m_grid->isEditing() && (!m_splitBeforeTotal || m_splitBeforeTotal->col != col))
            m_splitBeforeTotal = SplitBeforeTotal{col, m_grid->text(col, BoysRow), m_grid->text(col, GirlsRow),
                                                  m_workSizes[m_shownGrade - 1][col - 1]};
    }
    recomputeClass(col, row);
}

void ClassSizesDialog::pasteSizes(const QString &text)
{
    if (m_grid->isEditing())
        m_grid->commitEditor();
    const int cls = m_grid->col();
    const int row = m_grid->row();
    if (cls < 1 || row < BoysRow)
        return;
    const SizePastePlan plan = PlanSizePaste(cls, row, m_workCounts[m_shownGrade - 1], ParseTabText(text));
    std::array<bool, kSizeCols> split{};
    std::array<bool, kSizeCols> touched{};
    for (const SizePastePlan::Write &w : plan.writes) {
        m_grid->setText(w.cls, w.row, QString::number(w.value));
        touched[w.cls] = true;
        split[w.cls] = split[w.cls] || w.row != TotalRow;
    }
    // As if each class had been typed: the total follows boys and girls, or
    // a total alone makes them 0.
    for (int c = 1; c < kSizeCols; ++c)
        if (touched[c])
            recomputeClass(c, split[c] ? BoysRow : TotalRow);
    const QString notice = SizePasteNotice(plan);
    if (!notice.isEmpty())
        m_messenger.info(this, notice);
}

void ClassSizesDialog::recomputeClass(int col, int row)
{
    if (col < 1 || col >= kSizeCols || row < BoysRow || row > TotalRow)
        return;
    const ClassSize s = SizeAfterEdit(row, m_grid->text(col, BoysRow), m_grid->text(col, GirlsRow),
                                      m_grid->text(col, TotalRow));
    if (row == TotalRow) {
        m_grid->setText(col, BoysRow, QStringLiteral("0"));
        m_grid->setText(col, GirlsRow, QStringLiteral("0"));
    } else {
        m_grid->setText(col, TotalRow, QString::number(s.total));
    }
    m_workSizes[m_shownGrade - 1][col - 1] = s;
    keepTypedTexts(col);
}

void ClassSizesDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (!m_heightLocked)
        return;
    // Grow by the scroll bar's height while the columns do not all fit.
    const bool scrolls = m_grid->fullGridWidth() > width();
    const int wanted = fullHeight() + (scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0);
    if (height() != wanted) {
        m_heightLocked = false;
        setFixedHeight(wanted);
        // While the dialog is being shown no further resize event follows.
        layout()->setGeometry(rect());
        m_heightLocked = true;
    }
}

} // namespace vigilo
