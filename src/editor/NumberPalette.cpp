#include "editor/NumberPalette.h"

#include "store/Cp932.h"
#include "store/PageRules.h"
#include "widgets/GridWidget.h"
#include "widgets/Messenger.h"
#include "editor/PageEditor.h"
#include "widgets/TypedTextFilter.h"
#include "widgets/UiFont.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

namespace vigilo {

namespace {

const QString kManual = QStringLiteral("手動");
const QString kAutomatic = QStringLiteral("自動");

// A mark button's caption as written into the cells (its text doubles "&").
const char *const kCaptionProperty = "caption";
QString captionOf(const QToolButton *b)
{
    return b->property(kCaptionProperty).toString();
}

} // namespace

NumberPalette::NumberPalette(PageEditor &editor, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ed(editor)
{
    setFont(pGothic(12));
    setFixedSize(104, 165);
    setWindowTitle(kManual);

    commandGroup = new QButtonGroup(this);
    const QStringList numberCaptions{QStringLiteral("１"), QStringLiteral("２"), QStringLiteral("３"),
                                     QStringLiteral("４"), QStringLiteral("５"), QStringLiteral("６"),
                                     QStringLiteral("７"), QStringLiteral("８"), QStringLiteral("９")};
    for (int i = 0; i < kCommandButtons; ++i) {
        auto *b = new QPushButton(this);
        if (i < kNumberButtons) {
            b->setText(numberCaptions[i]);
            b->setFont(pGothic(12, true));
            b->setGeometry(8 + 30 * (i % 3), 8 + 25 * (i / 3), 30, 25);
        } else {
            static const char16_t *const captions[] = {u"自動", u"削除", u"手動"};
            b->setText(QString::fromUtf16(captions[i - kNumberButtons]));
            b->setGeometry(8 + 30 * (i - kNumberButtons), 83, 30, 25);
        }
        commands[i] = b;
        commandGroup->addButton(b, i);
    }
    connect(commandGroup, &QButtonGroup::idClicked, this, &NumberPalette::commandClicked);

    // Toggles that may all be up: a plain, non-exclusive group, kept at most
    // one down by markClicked.
    markGroup = new QButtonGroup(this);
    markGroup->setExclusive(false);
    const QStringList markCaptions{QStringLiteral("☆"), QStringLiteral("×"), QStringLiteral("仲")};
    for (int i = 0; i < kMarkButtons; ++i) {
        auto *b = new QToolButton(this);
        b->setFont(pGothic(12, true));
        b->setGeometry(8 + 30 * (i % 3), 112 + 25 * (i / 3), 30, 25);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCheckable(true);
        b->installEventFilter(this);
        marks[i] = b;
        if (i < kFirstUserMark)
            setMarkCaption(i, markCaptions[i]);
        markGroup->addButton(b, i);
    }
    const auto &saved = ed.model().UserMarkTexts;
    // Captions from the settings file follow the typing rules too: a comma
    // in one would split a page file's row.
    for (int i = kFirstUserMark; i < kMarkButtons; ++i)
        setMarkCaption(i, AcceptTypedText(saved[i - kFirstUserMark]).value_or(QString()));
    connect(markGroup, &QButtonGroup::idClicked, this, &NumberPalette::markClicked);

    edit = new QLineEdit(this);
    edit->setGeometry(10, 138, 25, 20);
    edit->hide();
    edit->installEventFilter(this);
    installTypedTextFilter(edit, &ed.messenger());

    userMenu = new QMenu(this);
    userMenu->addAction(QStringLiteral("文字列"), this, &NumberPalette::startCaptionEdit);
    userMenu->addAction(QStringLiteral("削除"), this, &NumberPalette::deleteCaption);

    move(ed.model().NumberLeft, ed.model().NumberTop);
}

bool NumberPalette::isAutomatic() const
{
    return windowTitle() == kAutomatic;
}

QString NumberPalette::downMarkCaption() const
{
    for (QToolButton *b : marks)
        if (b->isChecked() && !captionOf(b).isEmpty())
            return captionOf(b);
    return {};
}

QPushButton *NumberPalette::commandButton(int i) const
{
    return commands.at(checkRange(i, 0, kCommandButtons - 1));
}

QToolButton *NumberPalette::markButton(int i) const
{
    return marks.at(checkRange(i, 0, kMarkButtons - 1));
}

int NumberPalette::classCount() const
{
    return ed.model().classCount(ed.model().CurrentGrade);
}

void NumberPalette::setUnderlined(int number, bool on)
{
    // Counters above nine have no button to show them.
    if (number < 1 || number > kNumberButtons)
        return;
    QFont f = pGothic(12, true);
    f.setUnderline(on);
    commands[number - 1]->setFont(f);
}

void NumberPalette::setAutoNumber(int n)
{
    setUnderlined(AutoNumber, false);
    AutoNumber = n;
    setUnderlined(AutoNumber, true);
}

void NumberPalette::advanceAutoNumber()
{
    setAutoNumber(NextAutoNumber(AutoNumber, classCount()));
}

bool NumberPalette::fitAutoNumberToClassCount()
{
    if (!isAutomatic())
        return false;
    const int n = classCount();
    if (n <= 0) {
        SetManualMode();
        return false;
    }
    if (AutoNumber < 1 || AutoNumber > n)
        setAutoNumber(1);
    return true;
}

void NumberPalette::SetManualMode()
{
    for (int i = 1; i <= kNumberButtons; ++i)
        setUnderlined(i, false);
    AutoNumber = 0;
    setWindowTitle(kManual);
    for (QPushButton *b : commands)
        b->setEnabled(true);
}

void NumberPalette::applyAutomaticButtons(int n)
{
    for (int i = 0; i < kNumberButtons; ++i)
        commands[i]->setEnabled(i < n);
    // "自動" and "削除" rest in automatic mode whatever the class count.
    commands[9]->setEnabled(false);
    commands[10]->setEnabled(false);
    commands[11]->setEnabled(true);
}

void NumberPalette::SetAutomaticMode()
{
    const int n = classCount();
    if (n <= 0) {
        // A grade without classes has no number to enter.
        ed.messenger().beep();
        return;
    }
    setWindowTitle(kAutomatic);
    applyAutomaticButtons(n);
    for (int i = 1; i <= kNumberButtons; ++i)
        setUnderlined(i, false);
    AutoNumber = 0;
    setAutoNumber(1);
}

void NumberPalette::gradeChanged()
{
    if (!isAutomatic())
        return;
    if (!fitAutoNumberToClassCount())
        return;
    applyAutomaticButtons(classCount());
}

void NumberPalette::releaseMarks()
{
    for (QToolButton *b : marks)
        b->setChecked(false);
}

void NumberPalette::commandClicked(int i)
{
    releaseMarks();
    const int n = classCount();
    GridWidget &grid = ed.grid();
    if (!isAutomatic() && i < kNumberButtons) {
        const int c = grid.col();
        const int r = grid.row();
        if (ed.isOpen(c, r))
            ed.writeCell(c, r, QString::number(i + 1));
        else
            ed.messenger().beep();
    } else if (isAutomatic() && i < kNumberButtons && i < n) {
        setAutoNumber(i + 1);
    } else if (i == 9) {
        SetAutomaticMode();
    } else if (i == 10) {
        ed.ClearSelection();
    } else if (i == 11) {
        SetManualMode();
    }
    ed.CheckDuplicates();
}

void NumberPalette::markClicked(int i)
{
    QToolButton *b = marks[i];
    if (b->isChecked())
        for (QToolButton *other : marks)
            if (other != b)
                other->setChecked(false);
    if (!b->isChecked() || captionOf(b).isEmpty())
        return;
    SetManualMode();
    ed.writeIntoOpenSelection(captionOf(b));
    ed.CheckDuplicates();
}

void NumberPalette::setMarkCaption(int i, const QString &caption)
{
    QToolButton *b = marks[i];
    // The caption is what goes into the cells; the button shows it with any
    // "&" doubled, so that it is not taken for a shortcut mark.
    b->setProperty(kCaptionProperty, caption);
    b->setText(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // Without a caption it is a plain button that never stays down.
    if (caption.isEmpty())
        b->setChecked(false);
    b->setCheckable(!caption.isEmpty());
}

void NumberPalette::markPressed(int i, Qt::MouseButton button, const QPoint &globalPos)
{
    if (button == Qt::RightButton) {
        EditedButton = i;
        if (i >= kFirstUserMark)
            userMenu->popup(globalPos);
    } else if (button == Qt::LeftButton || button == Qt::MiddleButton) {
        commitCaptionEdit();
    }
}

void NumberPalette::startCaptionEdit()
{
    commitCaptionEdit();
    if (EditedButton < kFirstUserMark)
        return;
    editingButton = EditedButton;
    const QToolButton *b = marks[editingButton];
    edit->setText(captionOf(b));
    edit->move(b->x() + 2, b->y() + 1);
    edit->show();
    edit->raise();
    edit->setFocus(Qt::OtherFocusReason);
}

void NumberPalette::commitCaptionEdit()
{
    if (editingButton < 0)
        return;
    // Cleared first: hiding the box takes its focus and would commit again.
    const int target = editingButton;
    editingButton = -1;
    if (!edit->text().isEmpty())
        setMarkCaption(target, edit->text());
    edit->hide();
}

void NumberPalette::deleteCaption()
{
    commitCaptionEdit();
    if (EditedButton >= kFirstUserMark)
        setMarkCaption(EditedButton, QString());
}

void NumberPalette::storeIntoModel()
{
    Model &m = ed.model();
    m.NumberLeft = pos().x();
    m.NumberTop = pos().y();
    for (int i = kFirstUserMark; i < kMarkButtons; ++i)
        m.UserMarkTexts[i - kFirstUserMark] = captionOf(marks[i]);
}

void NumberPalette::recordIntoModel()
{
    commitCaptionEdit();
    storeIntoModel();
}

void NumberPalette::closePalette()
{
    commitCaptionEdit();
    SetManualMode();
    storeIntoModel();
    hide();
}

void NumberPalette::closeEvent(QCloseEvent *event)
{
    commitCaptionEdit();
    SetManualMode();
    storeIntoModel();
    event->accept(); // not deleted on close: the palette only hides
}

void NumberPalette::keyPressEvent(QKeyEvent *event)
{
    // The caption editor keeps Delete for its own text.
    if (event->key() == Qt::Key_Delete && !edit->hasFocus()) {
        ed.ClearSelection();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool NumberPalette::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit) {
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
            if (watched == marks[i]) {
                const auto *me = static_cast<QMouseEvent *>(event);
                markPressed(i, me->button(), me->globalPosition().toPoint());
                break;
            }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vigilo
