#include "editor/PageNameDialog.h"

#include "ui_PageNameDialog.h"

#include "store/files/Cp932.h"
#include "store/rules/PageRules.h"
#include "widgets/Messenger.h"
#include "widgets/TypedTextFilter.h"
#include "widgets/UiFont.h"
#include "widgets/WindowFrame.h"

#include <QApplication>
#include <QShowEvent>

#include <functional>

namespace vigilo {

namespace {

const QString kLimitStyle = QStringLiteral("color: gray;");
const QString kRefusedStyle = QStringLiteral("color: red;");

// The typed-text rules of every field, then the length the page file keeps:
// a change that would make the name longer is refused, as the typed-text
// filter refuses a character the file cannot hold, so that nothing is cut
// off silently when the name is stored.
class PageNameValidator : public QValidator {
public:
    PageNameValidator(Messenger *messenger, std::function<void()> refused, QObject *parent)
        : QValidator(parent), m_typed(messenger, this), m_messenger(messenger), m_refused(std::move(refused))
    {
    }

    State validate(QString &input, int &pos) const override
    {
        const State typed = m_typed.validate(input, pos);
        if (typed == Invalid)
            return Invalid;
        if (Cp932Length(input) > kPageNameBytes) {
            if (m_messenger)
                m_messenger->beep();
            else
                QApplication::beep();
            m_refused();
            return Invalid;
        }
        return typed;
    }

private:
    TypedTextFilter m_typed;
    Messenger *m_messenger;
    std::function<void()> m_refused;
};

} // namespace

PageNameDialog::PageNameDialog(const QString &currentName, Messenger &messenger, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::PageNameDialog>())
{
    m_ui->setupUi(this);
    useDialogButtons(this);
    m_ui->promptLabel->setFont(pGothic(15, true)); // a pixel size, which a form file cannot hold
    m_ui->limitLabel->setText(QStringLiteral("全角 %1 文字、半角 %2 文字まで").arg(kPageNameBytes / 2).arg(kPageNameBytes));
    m_ui->limitLabel->setStyleSheet(kLimitStyle);
    m_ui->countLabel->setToolTip(QStringLiteral("全角は 2、半角は 1 と数えます"));
    m_ui->nameEdit->setText(currentName);
    m_ui->nameEdit->selectAll();
    m_ui->nameEdit->setValidator(new PageNameValidator(
        &messenger, [this] { m_ui->limitLabel->setStyleSheet(kRefusedStyle); }, m_ui->nameEdit));
    connect(m_ui->nameEdit, &QLineEdit::textChanged, this, [this] {
        showCount();
        m_ui->limitLabel->setStyleSheet(kLimitStyle);
    });
    showCount();
}

PageNameDialog::~PageNameDialog() = default;

void PageNameDialog::showCount()
{
    m_ui->countLabel->setText(QStringLiteral("%1/%2").arg(Cp932Length(m_ui->nameEdit->text())).arg(kPageNameBytes));
}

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

QLabel *PageNameDialog::countLabel() const
{
    return m_ui->countLabel;
}

QLabel *PageNameDialog::limitLabel() const
{
    return m_ui->limitLabel;
}

} // namespace vigilo
