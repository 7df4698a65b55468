#include "editor/SubjectPalette.h"

#include "widgets/GridWidget.h"
#include "editor/PageEditor.h"
#include "widgets/UiFont.h"
#include "store/Model.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace vigilo {

namespace {

constexpr int kButtonWidth = 30;
constexpr int kButtonHeight = 25;
// The free place in the last row says what the palette is for: its caption
// "教科" does not fit into the title bar of a window this narrow.
constexpr int kCaptionLeft = 38;
constexpr int kCaptionTop = 83;

struct SubjectButton {
    const char16_t *caption;
    int left;
    int top;
    int pixelSize;
};

// "削除" empties the cell; the place at 38, 83 stays empty.
constexpr SubjectButton kSubjects[SubjectPalette::kButtons] = {
    {u"国", 8, 8, 12},     {u"社", 38, 8, 12},  {u"数", 68, 8, 12},
    {u"理", 8, 33, 12},    {u"英", 38, 33, 12}, {u"音", 68, 33, 12},
    {u"美", 8, 58, 12},    {u"保体", 38, 58, 9}, {u"技/家", 68, 58, 9},
    {u"Ｈ", 8, 83, 12},    {u"削除", 68, 83, 9},
};

} // namespace

SubjectPalette::SubjectPalette(PageEditor &editor, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_editor(editor)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("教科"));
    setFont(pGothic(12));
    setFixedSize(105, 112);
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < kButtons; ++i) {
        const SubjectButton &s = kSubjects[i];
        auto *b = new QPushButton(QString::fromUtf16(s.caption), this);
        b->setFont(pGothic(s.pixelSize));
        b->setGeometry(s.left, s.top, kButtonWidth, kButtonHeight);
        m_buttons[i] = b;
        group->addButton(b, i);
    }
    connect(group, &QButtonGroup::idClicked, this, &SubjectPalette::enterSubject);
    auto *caption = new QLabel(windowTitle(), this);
    caption->setObjectName(QStringLiteral("captionLabel"));
    caption->setFont(pGothic(12, true));
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(kCaptionLeft, kCaptionTop, kButtonWidth, kButtonHeight);
    move(m_editor.model().SubjectLeft, m_editor.model().SubjectTop);
}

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
        m_editor.model().SubjectLeft = pos().x();
        m_editor.model().SubjectTop = pos().y();
        Q_EMIT closing();
    }
    event->accept();
}

} // namespace vigilo
