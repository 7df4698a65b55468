/*
 * Builds the fixed-size, application-modal progress window of a sheet print run and drives it one
 * sheet at a time. The print loop calls showSheet before each sheet: it fills both labels, shows
 * the window on first use, repaints and runs pending events so the stop button can be clicked,
 * then reports whether to go on. reject only raises the cancelled flag, so the window stays up
 * until its owner closes it.
 */
#include "printing/SheetPrintProgress.h"

#include "widgets/UiFont.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace vigilo {

namespace {
constexpr int kClientWidth = 201;
constexpr int kClientHeight = 112;
}

SheetPrintProgress::SheetPrintProgress(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("印刷中"));
    setFixedSize(kClientWidth, kClientHeight);
    // Only this window takes input while the job runs.
    setWindowModality(Qt::ApplicationModal);
    setFont(pGothic(16));

    m_period = new QLabel(this);
    m_period->setObjectName(QStringLiteral("periodLabel"));
    m_period->setGeometry(8, 8, 185, 54);
    m_period->setAlignment(Qt::AlignCenter);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("countLabel"));
    m_count->setGeometry(8, 63, 185, 16);
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setFont(pGothic(12));

    m_cancel = new QPushButton(QStringLiteral("中止"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setGeometry(63, 82, 75, 25);
    m_cancel->setFont(pGothic(12));
    connect(m_cancel, &QPushButton::clicked, this, &SheetPrintProgress::reject);
}

// Overriding reject keeps the dialog open; the next showSheet reads the flag, and the disabled
// button shows the stop was taken.
void SheetPrintProgress::reject()
{
    m_cancelled = true;
    m_cancel->setEnabled(false);
}

bool SheetPrintProgress::showSheet(const QString &periodCaption, int index, int total)
{
    m_period->setText(periodCaption + QStringLiteral("\n\nを印刷中です。"));
    // index is 0-based, so the first of three sheets reads "1 / 3".
    m_count->setText(QStringLiteral("%1 / %2").arg(index + 1).arg(total));
    if (!isVisible())
        show();
    m_period->repaint();
    m_count->repaint();
    // Let the stop button and the window system through; input elsewhere is
    // blocked by the modality.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !m_cancelled;
}

} // namespace vigilo
