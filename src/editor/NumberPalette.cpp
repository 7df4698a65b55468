#include "editor/NumberPalette.h"

#include "store/files/Cp932.h"
#include "store/rules/PageRules.h"
#include "store/model/TextFields.h"
#include "widgets/GridWidget.h"
#include "widgets/Messenger.h"
#include "editor/PageEditor.h"
#include "ui_NumberPalette.h"
#include "widgets/TypedTextFilter.h"
#include "widgets/UiFont.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

namespace vigilo {

namespace {

// Room a tool button leaves around its text.
constexpr int kCaptionMargin = 3;

// A mark button's caption as written into the cells (its text doubles "&").
const char *const kCaptionProperty = "caption";
QString captionOf(const QToolButton *b)
{
    return b->property(kCaptionProperty).toString();
}

bool captionFits(const QToolButton *b, const QString &caption)
{
    return QFontMetrics(b->font()).horizontalAdvance(caption) <= b->width() - 2 * kCaptionMargin;
}

} // namespace

NumberPalette::NumberPalette(PageEditor &editor, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowDoesNotAcceptFocus),
      m_editor(editor)
{
    // The teacher types digits and arrows on the grid with the palette open.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The buttons are built when the palette is first shown or asked for:
    // until the first click on the grid nobody sees them, and they would
    // cost the start of the program a good part of its first window.
    showMode();
    move(m_editor.settings().numberLeft, m_editor.settings().numberTop);
    // The class count can change under the palette (the class-size window).
    connect(&m_editor.document(), &SchoolYearDocument::masterDataChanged, this, &NumberPalette::followClassCount);
}

void NumberPalette::ensureBuilt() const
{
    if (!m_ui)
        const_cast<NumberPalette *>(this)->build();
}

void NumberPalette::build()
{
    m_ui = std::make_unique<Ui::NumberPalette>();
    // The font first: a line edit measures its font as it is built, and a
    // palette is a window of its own, which does not take the main window's.
    const QPoint place = pos();
    setFont(pGothic(12));
    m_ui->setupUi(this);
    move(place);
    m_commands = {m_ui->numberButton1, m_ui->numberButton2, m_ui->numberButton3,
                  m_ui->numberButton4, m_ui->numberButton5, m_ui->numberButton6,
                  m_ui->numberButton7, m_ui->numberButton8, m_ui->numberButton9,
                  m_ui->automaticButton, m_ui->deleteButton, m_ui->manualButton};
    m_marks = {m_ui->markButton0, m_ui->markButton1, m_ui->markButton2,
               m_ui->markButton3, m_ui->markButton4, m_ui->markButton5};
    m_captionEditor = m_ui->captionEdit;
    m_modeLabel = m_ui->modeLabel;
    m_modeLabel->setFont(pGothic(12, true));

    for (QAbstractButton *b : findChildren<QAbstractButton *>())
        b->setFocusPolicy(Qt::NoFocus);
    auto *commandGroup = new QButtonGroup(this);
    for (int i = 0; i < kCommandButtons; ++i) {
        if (i < kNumberButtons)
            m_commands[i]->setFont(pGothic(12, true));
        commandGroup->addButton(m_commands[i], i);
    }
    connect(commandGroup, &QButtonGroup::idClicked, this,
            guarded(&m_editor.messenger(), m_editor.window(), [this](int id) { runCommand(id); }));

    // Toggles that may all be up: a plain, non-exclusive group, kept at most
    // one down by pressMark.
    auto *markGroup = new QButtonGroup(this);
    markGroup->setExclusive(false);
    const QStringList markCaptions{QStringLiteral("☆"), QStringLiteral("×"), QStringLiteral("仲")};
    for (int i = 0; i < kMarkButtons; ++i) {
        QToolButton *b = m_marks[i];
        b->setFont(pGothic(12, true));
        b->installEventFilter(this);
        if (i < kFirstUserMark)
            setMarkCaption(i, markCaptions[i]);
        markGroup->addButton(b, i);
    }
    const auto &saved = m_editor.settings().userMarkTexts;
    // Captions from the settings file follow the typing rules too: a comma
    // in one would split a page file's row.
    for (int i = kFirstUserMark; i < kMarkButtons; ++i)
        setMarkCaption(i, AcceptTypedText(saved[i - kFirstUserMark]).value_or(QString()));
    connect(markGroup, &QButtonGroup::idClicked, this,
            guarded(&m_editor.messenger(), m_editor.window(), [this](int id) { pressMark(id); }));

    m_captionEditor->hide();
    m_captionEditor->installEventFilter(this);
    installTypedTextFilter(m_captionEditor, &m_editor.messenger());
    connect(m_captionEditor, &QLineEdit::textChanged, this, &NumberPalette::tellWhetherCaptionFits);

    m_userMarkMenu = new QMenu(this);
    m_userMarkMenu->addAction(QStringLiteral("文字列"), this, &NumberPalette::startCaptionEdit);
    m_userMarkMenu->addAction(QStringLiteral("削除"), this, &NumberPalette::deleteCaption);

    // The mode may have changed before (undo, a grade switch).
    showMode();
    describeButtons();
    if (m_mode.isAutomatic()) {
        enableAutomaticButtons(classCount());
        showAutoNumber(0);
    } else {
        enableManualButtons(classCount());
    }
}

void NumberPalette::setVisible(bool visible)
{
    if (visible)
        ensureBuilt();
    QWidget::setVisible(visible);
}

NumberPalette::~NumberPalette() = default;

QString NumberPalette::downMarkCaption() const
{
    if (!m_ui)
        return {}; // never shown: no mark can be down
    for (QToolButton *b : m_marks)
        if (b->isChecked() && !captionOf(b).isEmpty())
            return captionOf(b);
    return {};
}

QPushButton *NumberPalette::commandButton(int i) const
{
    ensureBuilt();
    return m_commands.at(checkRange(i, 0, kCommandButtons - 1));
}

QToolButton *NumberPalette::markButton(int i) const
{
    ensureBuilt();
    return m_marks.at(checkRange(i, 0, kMarkButtons - 1));
}

int NumberPalette::classCount() const
{
    return m_editor.classCount();
}

void NumberPalette::setUnderlined(int number, bool on)
{
    // Counters above nine have no button to show them.
    if (number < 1 || number > kNumberButtons || !m_ui)
        return;
    QFont f = pGothic(12, true);
    f.setUnderline(on);
    m_commands[FirstNumberButton + number - 1]->setFont(f);
}

void NumberPalette::showAutoNumber(int oldNumber)
{
    setUnderlined(oldNumber, false);
    setUnderlined(m_mode.autoNumber(), true);
}

void NumberPalette::advanceAutoNumber()
{
    const int old = autoNumber();
    m_mode.advance(classCount());
    showAutoNumber(old);
}

bool NumberPalette::fitAutoNumberToClassCount()
{
    if (!isAutomatic())
        return false;
    const int old = autoNumber();
    if (!m_mode.fitToClassCount(classCount())) {
        setManualMode();
        return false;
    }
    showAutoNumber(old);
    return true;
}

void NumberPalette::showMode()
{
    // A window this narrow shows no caption text in its title bar: the strip
    // at its foot says the mode again.
    setWindowTitle(m_mode.caption());
    if (!m_ui)
        return;
    describeButtons();
    m_modeLabel->setText(m_mode.caption());
    // Automatic entry writes on every click: it stands out.
    QPalette colours = palette();
    if (m_mode.isAutomatic()) {
        colours.setColor(QPalette::Window, QColor(0xff, 0xc0, 0x00));
        colours.setColor(QPalette::WindowText, Qt::black);
    }
    m_modeLabel->setPalette(colours);
}

void NumberPalette::giveBackAutoNumber(int number)
{
    const int old = autoNumber();
    if (isAutomatic() && m_mode.pickAutoNumber(number, classCount()))
        showAutoNumber(old);
}

void NumberPalette::setManualMode()
{
    for (int i = 1; i <= kNumberButtons; ++i)
        setUnderlined(i, false);
    m_mode.setManual();
    showMode();
    enableManualButtons(classCount());
}

void NumberPalette::enableManualButtons(int classCount)
{
    if (!m_ui)
        return;
    // A class the grade lacks gets no sheet: offer no button for it. Typed
    // in place it still goes in, and the grid flags it.
    for (int i = 0; i < kNumberButtons; ++i)
        m_commands[FirstNumberButton + i]->setEnabled(i < classCount);
    m_commands[AutomaticButton]->setEnabled(true);
    m_commands[DeleteButton]->setEnabled(true);
    m_commands[ManualButton]->setEnabled(true);
}

void NumberPalette::enableAutomaticButtons(int classCount)
{
    if (!m_ui)
        return;
    for (int i = 0; i < kNumberButtons; ++i)
        m_commands[FirstNumberButton + i]->setEnabled(i < classCount);
    // "自動" and "削除" rest in automatic mode whatever the class count.
    m_commands[AutomaticButton]->setEnabled(false);
    m_commands[DeleteButton]->setEnabled(false);
    m_commands[ManualButton]->setEnabled(true);
}

void NumberPalette::setAutomaticMode()
{
    const int n = classCount();
    if (!m_mode.setAutomatic(n)) {
        // A grade without classes has no number to enter.
        m_editor.messenger().beep();
        return;
    }
    showMode();
    enableAutomaticButtons(n);
    for (int i = 1; i <= kNumberButtons; ++i)
        setUnderlined(i, false);
    showAutoNumber(0);
}

void NumberPalette::restoreEntryMode(const EntryMode &mode)
{
    if (!mode.isAutomatic()) {
        setManualMode();
        return;
    }
    const int old = autoNumber();
    m_mode = mode;
    setWindowTitle(m_mode.caption());
    if (m_ui)
        describeButtons();
    enableAutomaticButtons(classCount());
    showAutoNumber(old);
}

void NumberPalette::gradeChanged()
{
    if (fitAutoNumberToClassCount())
        enableAutomaticButtons(classCount());
    else
        enableManualButtons(classCount());
}

void NumberPalette::followClassCount()
{
    // Only the buttons: an automatic counter is fitted when it is next used
    // (or by gradeChanged), which tells the teacher if it cannot go on.
    if (isAutomatic())
        enableAutomaticButtons(classCount());
    else
        enableManualButtons(classCount());
}

void NumberPalette::releaseMarks()
{
    if (!m_ui)
        return;
    for (QToolButton *b : m_marks)
        b->setChecked(false);
}

void NumberPalette::runCommand(int id)
{
    releaseMarks();
    const bool numberButton = id >= FirstNumberButton && id < FirstNumberButton + kNumberButtons;
    const int number = id - FirstNumberButton + 1;
    if (numberButton && !isAutomatic()) {
        GridWidget &grid = m_editor.grid();
        if (m_editor.isOpen(grid.col(), grid.row()))
            m_editor.writeCell(grid.col(), grid.row(), QString::number(number));
        else
            m_editor.messenger().beep();
    } else if (numberButton) {
        const int old = autoNumber();
        if (m_mode.pickAutoNumber(number, classCount()))
            showAutoNumber(old);
    } else if (id == AutomaticButton) {
        setAutomaticMode();
    } else if (id == DeleteButton) {
        m_editor.clearSelection();
    } else if (id == ManualButton) {
        setManualMode();
    }
}

void NumberPalette::pressMark(int id)
{
    QToolButton *b = m_marks[id];
    if (b->isChecked())
        for (QToolButton *other : m_marks)
            if (other != b)
                other->setChecked(false);
    if (!b->isChecked() || captionOf(b).isEmpty())
        return;
    setManualMode();
    m_editor.writeIntoOpenSelection(captionOf(b));
}

void NumberPalette::setMarkCaption(int id, const QString &caption)
{
    QToolButton *b = m_marks[id];
    // The caption is what goes into the cells; the button shows it with any
    // "&" doubled, so that it is not taken for a shortcut mark.
    b->setProperty(kCaptionProperty, caption);
    b->setText(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // The user's own captions are the settings' from the moment they are typed.
    if (id >= kFirstUserMark)
        m_editor.settings().userMarkTexts[size_t(id - kFirstUserMark)] = caption;
    // A caption wider than its button shows cut; the hint shows it whole.
    const QString hint = caption.isEmpty()
                             ? QStringLiteral("自分で決める印のボタンです。右クリックして「文字列」を選ぶと、印の文字を決められます。")
                             : QStringLiteral("%1：自分で決めた印です。押して下げておくと、表で選んだ欄にこの印が入ります。"
                                              "右クリックで文字を変えられます。")
                                   .arg(caption);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    // Without a caption it is a plain button that never stays down.
    if (caption.isEmpty())
        b->setChecked(false);
    b->setCheckable(!caption.isEmpty());
}

void NumberPalette::notePressOnMark(int id, Qt::MouseButton button, const QPoint &globalPos)
{
    if (button == Qt::RightButton) {
        m_rightClickedMark = id;
        if (id >= kFirstUserMark)
            m_userMarkMenu->popup(globalPos);
    } else if (button == Qt::LeftButton || button == Qt::MiddleButton) {
        commitCaptionEdit();
    }
}

void NumberPalette::startCaptionEdit()
{
    commitCaptionEdit();
    if (m_rightClickedMark < kFirstUserMark)
        return;
    m_editedMark = m_rightClickedMark;
    const QToolButton *b = m_marks[m_editedMark];
    m_captionEditor->setText(captionOf(b));
    m_captionEditor->move(b->x() + 2, b->y() + 1);
    m_captionEditor->show();
    tellWhetherCaptionFits();
    m_captionEditor->raise();
    takeKeyboard(true);
    m_captionEditor->setFocus(Qt::OtherFocusReason);
}

void NumberPalette::commitCaptionEdit()
{
    if (m_editedMark < 0)
        return;
    // Cleared first: hiding the box takes its focus and would commit again.
    const int target = m_editedMark;
    m_editedMark = -1;
    if (!m_captionEditor->text().isEmpty())
        setMarkCaption(target, m_captionEditor->text());
    m_captionEditor->hide();
    tellWhetherCaptionFits();
    takeKeyboard(false);
}

QString NumberPalette::captionTooWideNotice()
{
    return QStringLiteral("この文字列はボタンに収まりきりません。\n"
                          "ボタンには一部だけが表示され、全体はボタンのヒントに出ます。");
}

void NumberPalette::tellWhetherCaptionFits()
{
    const bool editing = m_editedMark >= 0 && m_captionEditor->isVisible();
    const bool fits = !editing || captionFits(m_marks[m_editedMark], m_captionEditor->text());
    m_captionEditor->setToolTip(fits ? QString() : captionTooWideNotice());
    QPalette colours = palette();
    if (!fits)
        colours.setColor(QPalette::Text, Qt::red);
    m_captionEditor->setPalette(colours);
    if (fits) {
        if (QToolTip::isVisible() && QToolTip::text() == captionTooWideNotice())
            QToolTip::hideText();
        return;
    }
    QToolTip::showText(m_captionEditor->mapToGlobal(QPoint(0, m_captionEditor->height())),
                       captionTooWideNotice(), m_captionEditor);
}

void NumberPalette::deleteCaption()
{
    commitCaptionEdit();
    if (m_rightClickedMark >= kFirstUserMark)
        setMarkCaption(m_rightClickedMark, QString());
}

void NumberPalette::storeIntoSettings()
{
    ProgramSettings &settings = m_editor.settings();
    settings.numberLeft = pos().x();
    settings.numberTop = pos().y();
}

void NumberPalette::recordIntoSettings()
{
    commitCaptionEdit();
    storeIntoSettings();
}

void NumberPalette::closePalette()
{
    commitCaptionEdit();
    setManualMode();
    storeIntoSettings();
    hide();
}

void NumberPalette::closeEvent(QCloseEvent *event)
{
    commitCaptionEdit();
    setManualMode();
    storeIntoSettings();
    event->accept(); // not deleted on close: the palette only hides
}

void NumberPalette::takeKeyboard(bool take)
{
    // The window's own flag, not the widget's: changing the widget's flags
    // would hide and show the palette again.
    if (QWindow *w = windowHandle())
        w->setFlag(Qt::WindowDoesNotAcceptFocus, !take);
    if (take)
        activateWindow();
    else if (isActiveWindow() && parentWidget())
        parentWidget()->activateWindow();
}

void NumberPalette::describeButtons()
{
    // Said in full, as the buttons themselves show only a digit or a mark.
    for (int n = 1; n <= kNumberButtons; ++n) {
        const QString digit = ToFullWidthDigits(n);
        const QString hint = isAutomatic()
                                 ? QStringLiteral("%1：次に自動で入る番号を %2 にします（下線が移ります）。").arg(digit).arg(n)
                                 : QStringLiteral("%1：表で選んでいる欄に %2 組の番号を入れます。キーボードの %2 でも入ります。")
                                       .arg(digit)
                                       .arg(n);
        m_commands[FirstNumberButton + n - 1]->setToolTip(hint);
        m_commands[FirstNumberButton + n - 1]->setStatusTip(hint);
    }
    const QString hints[] = {
        QStringLiteral("自動：表の欄をクリックするたびに、1、2、3… とクラスの番号を順に入れるようにします。"),
        QStringLiteral("削除：表で選んでいる欄を消します（Delete キーと同じです）。"),
        QStringLiteral("手動：番号のボタンか数字のキーで、選んでいる欄に番号を入れるようにします。"),
    };
    for (int i = AutomaticButton; i <= ManualButton; ++i) {
        m_commands[i]->setToolTip(hints[i - AutomaticButton]);
        m_commands[i]->setStatusTip(hints[i - AutomaticButton]);
    }
    const QString markHints[] = {
        QStringLiteral("☆：予備の監督などの印です。押して下げておくと、表で選んだ欄に ☆ が入ります。"),
        QStringLiteral("×：この時間は監督に入れない（出張・授業など）。押して下げておくと、表で選んだ欄に × が入ります。"),
        QStringLiteral("仲：仲間と交代するなどの印です。押して下げておくと、表で選んだ欄に 仲 が入ります。"),
    };
    for (int i = 0; i < kFirstUserMark; ++i) {
        m_marks[i]->setToolTip(markHints[i]);
        m_marks[i]->setStatusTip(markHints[i]);
    }
}

bool NumberPalette::event(QEvent *event)
{
    // A tool window's status tips stop at the window: the main window's
    // status bar shows them.
    if (event->type() == QEvent::StatusTip && parentWidget()) {
        QCoreApplication::sendEvent(parentWidget(), event);
        return true;
    }
    // A window system that activates the palette all the same (on showing
    // or on a click) gets the main window activated back at once.
    if (event->type() == QEvent::WindowActivate && m_editedMark < 0 && parentWidget())
        QMetaObject::invokeMethod(parentWidget(), [w = parentWidget()] { w->activateWindow(); }, Qt::QueuedConnection);
    return QWidget::event(event);
}

void NumberPalette::keyPressEvent(QKeyEvent *event)
{
    // The caption editor keeps Delete for its own text.
    if (event->key() == Qt::Key_Delete && !m_captionEditor->hasFocus()) {
        m_editor.clearSelection();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool NumberPalette::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_captionEditor) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commitCaptionEdit();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            commitCaptionEdit();
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < kMarkButtons; ++i)
            if (watched == m_marks[i]) {
                const auto *me = static_cast<QMouseEvent *>(event);
                notePressOnMark(i, me->button(), me->globalPosition().toPoint());
                break;
            }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vigilo
