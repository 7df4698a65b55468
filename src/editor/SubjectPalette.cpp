#include "editor/SubjectPalette.h"

#include "widgets/GridWidget.h"
#include "editor/PageEditor.h"
#include "ui_SubjectPalette.h"
#include "widgets/UiFont.h"
#include "store/model/Limits.h"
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

// What each button does, said in full: the buttons show only a short name.
const QString kHints[SubjectPalette::kButtons] = {
    QStringLiteral("国：選んでいる欄に国語を入れて、一つ右の時間へ進みます。"),
    QStringLiteral("社：選んでいる欄に社会を入れて、一つ右の時間へ進みます。"),
    QStringLiteral("数：選んでいる欄に数学を入れて、一つ右の時間へ進みます。"),
    QStringLiteral("理：選んでいる欄に理科を入れて、一つ右の時間へ進みます。"),
    QStringLiteral("英：選んでいる欄に英語を入れて、一つ右の時間へ進みます。"),
    QStringLiteral("音：選んでいる欄に音楽を入れて、一つ右の時間へ進みます。"),
    QStringLiteral("美：選んでいる欄に美術を入れて、一つ右の時間へ進みます。"),
    QStringLiteral("保体：選んでいる欄に保健体育を入れて、一つ右の時間へ進みます。"),
    QStringLiteral("技/家：選んでいる欄に技術家庭を入れて、一つ右の時間へ進みます。"),
    QStringLiteral("Ｈ：そのほかの教科を入れて、一つ右の時間へ進みます（監督表には「Ｈ」のまま印刷されます）。"),
    QStringLiteral("削除：選んでいる欄の教科を消して、一つ右の時間へ進みます。教科のない時間には監督を入れられません。"),
};

} // namespace

SubjectPalette::SubjectPalette(PageEditor &editor, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowDoesNotAcceptFocus),
      m_editor(editor), m_ui(std::make_unique<Ui::SubjectPalette>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The arrows and Delete keep working on the grid with the palette open.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_ui->setupUi(this);
    setFont(pGothic(kCaptionSize));
    m_buttons = {m_ui->subjectButton0, m_ui->subjectButton1, m_ui->subjectButton2, m_ui->subjectButton3,
                 m_ui->subjectButton4, m_ui->subjectButton5, m_ui->subjectButton6, m_ui->subjectButton7,
                 m_ui->subjectButton8, m_ui->subjectButton9, m_ui->subjectButton10};
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < kButtons; ++i) {
        m_buttons[i]->setFont(pGothic(kCaptionSizes[i]));
        m_buttons[i]->setFocusPolicy(Qt::NoFocus);
        m_buttons[i]->setToolTip(kHints[i]);
        m_buttons[i]->setStatusTip(kHints[i]);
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

bool SubjectPalette::event(QEvent *event)
{
    // A tool window's status tips stop at the window: the main window's
    // status bar shows them.
    if (event->type() == QEvent::StatusTip && parentWidget()) {
        QCoreApplication::sendEvent(parentWidget(), event);
        return true;
    }
    // A window system that activates the palette all the same gets the
    // main window activated back at once.
    if (event->type() == QEvent::WindowActivate && parentWidget())
        QMetaObject::invokeMethod(parentWidget(), [w = parentWidget()] { w->activateWindow(); }, Qt::QueuedConnection);
    return QWidget::event(event);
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
