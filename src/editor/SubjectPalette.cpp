#include "editor/SubjectPalette.h"

#include "widgets/GridWidget.h"
#include "editor/PageEditor.h"
#include "ui_SubjectPalette.h"
#include "widgets/UiFont.h"
#include "store/Limits.h"
#include "widgets/Messenger.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace vigilo {

namespace {

// Pixel size of each button's caption: the longer ones are set smaller.
constexpr int kCaptionSizes[SubjectPalette::kButtons] = {12, 12, 12, 12, 12, 12, 12, 9, 9, 12, 9};
constexpr int kCaptionSize = 12;

} // namespace

SubjectPalette::SubjectPalette(PageEditor &editor, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_editor(editor), m_ui(std::make_unique<Ui::SubjectPalette>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui->setupUi(this);
    setFont(pGothic(kCaptionSize));
    m_buttons = {m_ui->subjectButton0, m_ui->subjectButton1, m_ui->subjectButton2, m_ui->subjectButton3,
                 m_ui->subjectButton4, m_ui->subjectButton5, m_ui->subjectButton6, m_ui->subjectButton7,
                 m_ui->subjectButton8, m_ui->subjectButton9, m_ui->subjectButton10};
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < kButtons; ++i) {
        m_buttons[i]->setFont(pGothic(kCaptionSizes[i]));
        group->addButton(m_buttons[i], i);
    }
    connect(group, &QButtonGroup::idClicked, this,
            guarded(&m_editor.messenger(), m_editor.window(), [this](int id) { enterSubject(id); }));
    // The free place in the last row says what the palette is for: its
    // caption does not fit into the title bar of a window this narrow.
    m_ui->captionLabel->setFont(pGothic(kCaptionSize, true));
    move(m_editor.settings().subjectLeft, m_editor.settings().subjectTop);
}

SubjectPalette::~SubjectPalette() = default;

QPushButton *SubjectPalette::button(int i) const
{
    return m_buttons.at(checkRange(i, 0, kButtons - 1));
}

void SubjectPalette::enterSubject(int id)
{
    GridWidget &grid = m_editor.grid();
    const int c = grid.col();
    const int r = grid.row();
    m_editor.writeCell(c, r, id == kDeleteButton ? QString() : m_buttons[id]->text());
    if (c <= kLastColumnMovedFrom)
        grid.setCurrentCell(c + 1, r);
}

void SubjectPalette::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        GridWidget &grid = m_editor.grid();
        m_editor.writeCell(grid.col(), grid.row(), QString());
        return;
    }
    QWidget::keyPressEvent(event);
}

void SubjectPalette::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        m_closed = true;
        GridWidget &grid = m_editor.grid();
        grid.setFixedRows(kHeaderRows);
        grid.setCurrentCell(kFirstPeriodCol, kFirstTeacherRow);
        m_editor.settings().subjectLeft = pos().x();
        m_editor.settings().subjectTop = pos().y();
        Q_EMIT closing();
    }
    event->accept();
}

} // namespace vigilo
