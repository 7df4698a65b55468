#pragma once

#include "store/output/CsvExport.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QRadioButton;

namespace vigilo {

class Messenger;

// "CSV に書き出す": the current page, all pages of the grade or of every
// grade for a spreadsheet: as an Excel workbook (the cells kept as they
// are, the grid's tints, ready to print), or as a CSV table in UTF-8 with
// BOM or Shift-JIS. The pages are read from the document.
class CsvExportDialog : public QDialog {
    Q_OBJECT
public:
    // The file to write, from the suggested path; empty when the teacher
    // cancels. The default shows a save dialog; tests put their own.
    using PathChooser = std::function<QString(QWidget *parent, const QString &suggested)>;

    CsvExportDialog(const SchoolYearDocument &doc, const YearFiles &files, int grade, int page,
                    Messenger &messenger, QWidget *parent = nullptr);

    void setPathChooser(PathChooser chooser) { m_choosePath = std::move(chooser); }

    QRadioButton *allPagesButton() const { return m_allPages; }
    QRadioButton *allGradesButton() const { return m_allGrades; }
    QRadioButton *workbookButton() const { return m_workbook; }
    QRadioButton *utf8Button() const { return m_utf8; }
    QRadioButton *shiftJisButton() const { return m_shiftJis; }
    QPushButton *exportButton() const { return m_export; }

    // The file name offered first, in the user's documents folder.
    QString suggestedPath() const;
    // Asks for the file and writes it; the window closes once it is written.
    void exportTable();

private:
    const SchoolYearDocument &m_doc;
    const YearFiles &m_files;
    int m_grade;
    int m_page;
    Messenger &m_messenger;
    PathChooser m_choosePath;
    PageScope scope() const;
    QString chooseFile(const QString &suffix);

    QRadioButton *m_allPages = nullptr;
    QRadioButton *m_allGrades = nullptr;
    QRadioButton *m_workbook = nullptr;
    QRadioButton *m_utf8 = nullptr;
    QRadioButton *m_shiftJis = nullptr;
    QPushButton *m_export = nullptr;
};

} // namespace vigilo
