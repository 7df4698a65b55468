#include "app/MainWindow.h"

// The main window's slips and CSV export.

#include "app/CsvExportDialog.h"
#include "editor/PageEditor.h"
#include "printing/DutySlipDialog.h"

namespace vigilo {

void MainWindow::printDutySlips()
{
    m_pages->endTextEditing();
    saveNow(); // what goes on paper is in the files too
    DutySlipDialog dialog(*m_doc, m_files, m_pages->grade(), m_pages->page(), m_printRecord, m_messenger, this);
    dialog.exec();
}

void MainWindow::exportCsv()
{
    m_pages->endTextEditing();
    CsvExportDialog dialog(*m_doc, m_files, m_pages->grade(), m_pages->page(), m_messenger, this);
    dialog.exec();
}

} // namespace vigilo
