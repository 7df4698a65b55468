#include "editor/PageNameDialog.h"

#include "ui_PageNameDialog.h"

#include "widgets/TypedTextFilter.h"
#include "widgets/UiFont.h"
#include "widgets/WindowFrame.h"

#include <QShowEvent>

namespace vigilo {

PageNameDialog::PageNameDialog(const QString &currentName, Messenger &messenger, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::PageNameDialog>())
{
    m_ui->setupUi(this);
    useDialogButtons(this);
    m_ui->promptLabel->setFont(pGothic(15, true)); // a pixel size, which a form file cannot hold
    m_ui->nameEdit->setText(currentName);
    m_ui->nameEdit->selectAll();
    installTypedTextFilter(m_ui->nameEdit, &messenger);
}

PageNameDialog::~PageNameDialog() = default;

void PageNameDialog::showEvent(QShowEvent *event)
{
    if (!event->spontaneous() && parentWidget())
        centreFrameOn(this, parentWidget()->window());
    QDialog::showEvent(event);
}

QString PageNameDialog::name() const
{
    return m_ui->nameEdit->text();
}

QLineEdit *PageNameDialog::edit() const
{
    return m_ui->nameEdit;
}

} // namespace vigilo
