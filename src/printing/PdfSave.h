#pragma once

#include "printing/PrintJob.h"

#include <QPageLayout>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace vigilo {

class Messenger;

// "PDF に保存…" of the print windows: the same drawing as on paper, into a
// PDF file that appears only when it is complete.
class PdfSave {
public:
    // The file to write, from the suggested path; empty when the teacher
    // cancels. The default shows a save dialog; tests put their own.
    using PathChooser = std::function<QString(QWidget *parent, const QString &suggested)>;
    // Draws the job on the printer it is given (already set to PDF output).
    using Draw = std::function<PrintOutcome(QPrinter &printer)>;
    enum class Result { Saved, NotChosen, Cancelled, Failed };

    static const QString kButtonCaption; // "PDF に保存…"

    // "<file stem>.pdf" in folder; the stem names grade, test and printout
    // (outputFileStem).
    static QString defaultPath(const QString &fileStem, const QString &folder);
    // The documents folder of the user, or the home folder where there is none.
    static QString documentsFolder();
    static QString chooseWithDialog(QWidget *parent, const QString &suggested);

    // A4 portrait with 5 mm margins: the page of the PDFs that are not
    // shaped by a printer's set-up.
    static QPageLayout a4Portrait();

    // Asks for the file (offering fileStem in the documents folder), draws
    // into a temporary file beside it and renames that over the chosen name
    // only when the drawing finished and the PDF is complete. A stop or a failure leaves neither file behind; a failure
    // is told to the teacher naming the file.
    static Result save(QWidget *parent, Messenger &messenger, const PathChooser &choose, const QString &jobTitle,
                       const QString &fileStem, const QPageLayout &layout, const Draw &draw);
};

} // namespace vigilo
