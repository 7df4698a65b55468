/*
 * Implements the Messenger interface with modal Qt boxes and gives runShowingErrors, which turns
 * an exception thrown by a piece of work into an error box. ask and choose share askWithButtons
 * and differ only in their caption and button texts. error adds a full stop before showing the
 * text.
 */
#include "widgets/Messenger.h"

#include "store/model/VigiloError.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace vigilo {

namespace {

const QString kTitle = QStringLiteral("Vigilo");

// Two-button question; true when the first button was chosen. Esc and the
// close box count as the second. Every caller asks something (「…しますか？」),
// so the box carries the question icon, not the warning one.
bool askWithButtons(QWidget *parent, const QString &caption, const QString &text,
                    const QString &first, const QString &second)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
    QPushButton *firstButton = box.addButton(first, QMessageBox::AcceptRole);
    QPushButton *secondButton = box.addButton(second, QMessageBox::RejectRole);
    // Enter picks the first button, and Esc or the close box counts as the second.
    box.setDefaultButton(firstButton);
    box.setEscapeButton(secondButton);
    box.exec();
    // After Esc or the close box, clickedButton is the escape button, so the result is false.
    return box.clickedButton() == firstButton;
}

} // namespace

void BoxMessenger::info(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

void BoxMessenger::error(QWidget *parent, const QString &text)
{
    QString shown = text;
    // A text already ending in "。" or "." is left as it is; "保存できません" becomes "保存できません。".
    if (!shown.endsWith(QStringLiteral("。")) && !shown.endsWith(QLatin1Char('.')))
        shown += QStringLiteral("。");
    QMessageBox box(QMessageBox::Critical, kTitle, shown, QMessageBox::Ok, parent);
    box.exec();
}

bool BoxMessenger::ask(QWidget *parent, const QString &text)
{
    return askWithButtons(parent, QStringLiteral("警告"), text, QStringLiteral("はい(&Y)"),
                          QStringLiteral("いいえ(&N)"));
}

bool BoxMessenger::choose(QWidget *parent, const QString &text, const QString &first,
                          const QString &second)
{
    return askWithButtons(parent, kTitle, text, first, second);
}

QString BoxMessenger::chooseFolder(QWidget *parent, const QString &caption)
{
    return QFileDialog::getExistingDirectory(parent, caption);
}

void BoxMessenger::beep()
{
    QApplication::beep();
}

bool runShowingErrors(Messenger *messenger, QWidget *parent, const std::function<void()> &work)
{
    QString message;
    try {
        work();
        return true;
    } catch (const VigiloError &e) {
        message = e.message();
    } catch (const std::exception &e) {
        message = QString::fromLocal8Bit(e.what());
    }
    // With no messenger the error is dropped, but the result is still false.
    if (messenger)
        messenger->error(parent, message);
    return false;
}

} // namespace vigilo
