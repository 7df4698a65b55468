#include "app/MainWindow.h"

// The main window's slips and CSV export.

#include "app/CsvExportDialog.h"
#include "editor/PageEditor.h"
#include "printing/DutySlipDialog.h"

namespace vigilo {

void MainWindow::printDutySlips()
{
    m_pages->storeGrid();
    DutySlipDialog dialog(m_model, m_messenger, this);
    dialog.exec();
}

void MainWindow::exportCsv()
{
    m_pages->storeGrid();
    CsvExportDialog dialog(m_model, m_messenger, this);
    dialog.exec();
}

} // namespace vigilo
