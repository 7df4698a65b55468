/*
 * Builds the foot row of a print window: three buttons parented to the window, wired to the given
 * commands, with print and PDF routed through guarded with the messenger. The returned layout has
 * no parent yet, so the caller must add it to the window's layout.
 */
#include "printing/PrintButtons.h"

#include "printing/PdfSave.h"
#include "widgets/Messenger.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace vigilo {

PrintButtons MakePrintButtons(QDialog *window, Messenger &messenger, std::function<void()> print,
                              std::function<void()> savePdf)
{
    PrintButtons b;
    b.print = new QPushButton(QStringLiteral("印刷"), window);
    b.print->setObjectName(QStringLiteral("printButton"));
    // Enter in the dialog triggers printing.
    b.print->setDefault(true);
    b.pdf = new QPushButton(PdfSave::kButtonCaption, window);
    b.pdf->setObjectName(QStringLiteral("pdfButton"));
    b.close = new QPushButton(QStringLiteral("閉じる"), window);
    b.close->setObjectName(QStringLiteral("closeButton"));
    // The window is the connection's context, so the connection ends when the window is destroyed.
    QObject::connect(b.print, &QPushButton::clicked, window, guarded(&messenger, window, std::move(print)));
    QObject::connect(b.pdf, &QPushButton::clicked, window, guarded(&messenger, window, std::move(savePdf)));
    QObject::connect(b.close, &QPushButton::clicked, window, &QDialog::reject);
    b.row = new QHBoxLayout;
    // The stretch comes first, so the buttons sit at the right.
    b.row->addStretch();
    for (QPushButton *button : {b.print, b.pdf, b.close})
        b.row->addWidget(button);
    return b;
}

} // namespace vigilo
