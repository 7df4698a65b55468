#include "editor/PageNameDialog.h"

#include "widgets/TypedTextFilter.h"
#include "widgets/UiFont.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vigilo {

PageNameDialog::PageNameDialog(const QString &currentName, Messenger &messenger, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("fTabName"));
    setFixedSize(260, 96);

    auto *label = new QLabel(QStringLiteral("ページの名称を入力してください。"), this);
    label->setFont(pGothic(15, true));
    label->setStyleSheet(QStringLiteral("color: navy;"));
    label->setGeometry(12, 10, 240, 20);

    m_edit = new QLineEdit(currentName, this);
    m_edit->setGeometry(12, 36, 150, 22);
    m_edit->selectAll();
    installTypedTextFilter(m_edit, &messenger);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(172, 62, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString PageNameDialog::name() const
{
    return m_edit->text();
}

} // namespace vigilo
