#pragma once

#include "printing/PatrolListPainter.h"
#include "printing/PdfSave.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <functional>

class QLabel;
class QPrinter;
class QPushButton;

namespace vigilo {

class Messenger;

// The sheet of A4 paper as it will print, drawn by the printout's own
// routine at the size of the widget (the margins of a saved PDF around it).
class PatrolListPaper : public QWidget {
    Q_OBJECT
public:
    explicit PatrolListPaper(QWidget *parent = nullptr);
    void setSheet(const PatrolSheet &sheet);
    // The paper's place in the widget: A4 upright, as large as fits.
    QRect paperRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PatrolSheet m_sheet;
    QImage m_drawn; // the sheet at the last size it was shown
};

// "巡回表 印刷プレビュー": the patrol list of the shown page as it will print,
// printed through the print dialog or saved as a PDF
// ("1年_期末_巡回表.pdf"). A note above the paper says when the list has no
// periods or nobody to patrol.
class PatrolListWindow : public QDialog {
    Q_OBJECT
public:
    PatrolListWindow(const SchoolYearDocument &doc, int grade, int page, Messenger &messenger,
                     QWidget *parent = nullptr);
    ~PatrolListWindow() override;

    using PrinterChooser = std::function<bool(QPrinter &printer, QWidget *parent)>;
    void setPrinterChooser(PrinterChooser chooser) { m_choosePrinter = std::move(chooser); }
    void setPdfPathChooser(PdfSave::PathChooser chooser) { m_choosePdfPath = std::move(chooser); }

    const PatrolSheet &sheet() const { return m_sheet; }
    // The name the PDF is offered under: "1年_期末_巡回表".
    QString fileStem() const;

    PatrolListPaper *paper() const { return m_paper; }
    QLabel *note() const { return m_note; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *pdfButton() const { return m_pdf; }
    // The window's first size on a screen whose free area is screenRoom
    // (logical pixels): 480 × 700, or less where the screen is shorter.
    QSize startSize(const QSize &screenRoom) const;
    QPushButton *closeButton() const { return m_close; }

    // Each closes the window once the list went out; otherwise it stays.
    void printSheet();
    void savePdf();

private:
    // False, with the teacher told why, when the page has nothing to list.
    bool anythingToList(const QString &verb);

    PatrolSheet m_sheet;
    int m_grade;
    QString m_pageName;
    Messenger &m_messenger;
    PatrolListPaper *m_paper = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_pdf = nullptr;
    QPushButton *m_close = nullptr;
    PrinterChooser m_choosePrinter;
    PdfSave::PathChooser m_choosePdfPath;
};

} // namespace vigilo
