#include "app/AboutDialog.h"

#include "ui_AboutDialog.h"

#include "app/AppIcons.h"
#include "widgets/UiFont.h"

namespace vigilo {

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::AboutDialog>())
{
    m_ui->setupUi(this);
    // Pixel sizes, which a form file cannot hold.
    m_ui->titleLabel->setFont(pGothic(27));
    m_ui->versionLabel->setFont(pGothic(21, true));
    m_ui->iconLabel->setPixmap(AppIcons::program().pixmap(48, 48));
    if (parent)
        move(parent->geometry().center() - rect().center());
}

AboutDialog::~AboutDialog() = default;

QLabel *AboutDialog::versionLabel() const
{
    return m_ui->versionLabel;
}

} // namespace vigilo
