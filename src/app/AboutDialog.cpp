/*
 * Builds the version box from its form, then sets the pixel-sized fonts, the 48-pixel program icon
 * and the version text, and centres the box on its parent's window when it is shown.
 */
#include "app/AboutDialog.h"

#include "ui_AboutDialog.h"

#include "app/AppIcons.h"
#include "app/Version.h"
#include "widgets/UiFont.h"
#include "widgets/WindowFrame.h"

#include <QShowEvent>

namespace vigilo {

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::AboutDialog>())
{
    m_ui->setupUi(this);
    useDialogButtons(this);
    // Pixel sizes, which a form file cannot hold.
    m_ui->titleLabel->setFont(pGothic(27));
    m_ui->versionLabel->setFont(pGothic(21, true));
    m_ui->iconLabel->setPixmap(AppIcons::program().pixmap(48, 48));
    m_ui->versionLabel->setText(QStringLiteral("Ver. %1").arg(QLatin1String(kProgramVersion)));
}

void AboutDialog::showEvent(QShowEvent *event)
{
    // Only shows the program itself asks for are centred; a spontaneous show from the window
    // system keeps the box where it is.
    if (!event->spontaneous() && parentWidget())
        centreFrameOn(this, parentWidget()->window());
    QDialog::showEvent(event);
}

// Defined here, where Ui::AboutDialog is a complete type, so the unique_ptr can delete it.
AboutDialog::~AboutDialog() = default;

QLabel *AboutDialog::versionLabel() const
{
    return m_ui->versionLabel;
}

} // namespace vigilo
