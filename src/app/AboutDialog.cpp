#include "app/AboutDialog.h"

#include "app/AppIcons.h"
#include "app/Version.h"
#include "widgets/UiFont.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace vigilo {

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setFixedSize(352, 161);

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setGeometry(8, 8, 336, 105);

    auto *icon = new QLabel(panel);
    icon->setPixmap(AppIcons::program().pixmap(48, 48));
    icon->setGeometry(16, 16, 48, 48);

    auto *title = new QLabel(QStringLiteral("Vigilo"), panel);
    title->setFont(pGothic(27));
    title->setStyleSheet(QStringLiteral("color: navy;"));
    title->setGeometry(88, 16, 230, 34);

    m_version = new QLabel(panel);
    m_version->setFont(pGothic(21, true));
    m_version->setStyleSheet(QStringLiteral("color: purple;"));
    m_version->setGeometry(88, 60, 230, 28);
    m_version->setText(QStringLiteral("Ver. %1").arg(QLatin1String(kProgramVersion)));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(139, 126, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    if (parent)
        move(parent->geometry().center() - rect().center());
}

} // namespace vigilo
