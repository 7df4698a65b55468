/*
 * Builds one self-contained editing setup per test: a document whose grade 1 holds one filled
 * page, an edit history over it, settings with fixed palette positions, and a top-level widget
 * owning a tab bar, three labels, the grid, the page editor, the number palette and the grid
 * input. The constructor fills the document before any widget exists. It then creates the widgets
 * in dependency order, since the palette is given the editor and the input is given both. Helpers
 * take (column, row) and turn it into viewport points for simulated mouse input, or read a cell as
 * the grid shows it or as the document stores it.
 */
#pragma once

// The main grid's editing pieces without the main window: a model with one
// page, the grid, the page editor, the number palette and the grid input.

#include "FakeMessenger.h"
#include "Typing.h"
#include "editor/EditHistory.h"
#include "editor/GridInput.h"
#include "widgets/GridWidget.h"
#include "store/files/DataFiles.h"
#include "store/model/SchoolYearDocument.h"
#include "store/files/Settings.h"
#include "editor/PageEditor.h"
#include "editor/NumberPalette.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <array>
#include <memory>

struct EditorFixture {
    vigilo::SchoolYearDocument doc{2025};
    vigilo::EditHistory history{doc};
    vigilo::YearFiles files;
    vigilo::ProgramSettings settings;
    FakeMessenger messenger;
    // Declared after doc, history, files, settings and messenger, so it is destroyed before them
    // while the editor, which was given references to them, is torn down. Every widget below is
    // its child and goes with it, so the raw pointers are valid only while it lives.
    std::unique_ptr<QWidget> window;
    vigilo::GridWidget *grid = nullptr;
    QTabBar *tabs = nullptr;
    // Value-initialised to null, filled in the constructor and handed to the editor as one set.
    std::array<QLabel *, 3> labels{};
    vigilo::PageEditor *editor = nullptr;
    vigilo::NumberPalette *number = nullptr;
    vigilo::GridInput *input = nullptr;
    bool ready = false; // the window is on screen

    // Grade 1 with the given class count; columns 1..6 carry subjects, rows
    // 2..31 teachers; the palette's user captions as given.
    explicit EditorFixture(int classCount = 4, const std::array<QString, 3> &userMarks = {})
    {
        settings.userMarkTexts = userMarks;
        settings.grade = 1;
        // Fixed palette positions; subjectEntry checks that the subject palette opens at
        // subjectLeft/subjectTop, and the close-box test checks that they are overwritten.
        settings.numberLeft = 700;
        settings.numberTop = 40;
        settings.subjectLeft = 700;
        settings.subjectTop = 260;
        // Grade 1 gets the requested count; setClassCount writes into the document's count list,
        // which must already have a slot for grade 2.
        setClassCount(1, classCount);
        setClassCount(2, 3);
        vigilo::Page first;
        auto &page = first.cells;
        page[0][0] = QStringLiteral("教師＼校時");
        page[1][0] = QStringLiteral("教　科");
        for (int r = 2; r < vigilo::kRows; ++r)
            page[r][0] = QStringLiteral("教師%1").arg(r - 1);
        const QStringList subjects{QStringLiteral("国"), QStringLiteral("数"), QStringLiteral("英"),
                                   QStringLiteral("理"), QStringLiteral("社"), QStringLiteral("音")};
        for (int c = 1; c <= subjects.size(); ++c) {
            page[0][c] = QString(QChar(0xFF10 + c)); // "１".."６": one exam day
            page[1][c] = subjects[c - 1];
        }
        // Grade 1 gets exactly this one page, which showLastPage then puts on the grid.
        doc.setPages(1, {first});

        window = std::make_unique<QWidget>();
        window->resize(620, 720);
        tabs = new QTabBar(window.get());
        tabs->setGeometry(0, 0, 600, 22);
        for (int d = 0; d < 3; ++d)
            labels[d] = new QLabel(window.get());
        // Fixed widths, heights and geometry keep every cell rectangle, and so every point from
        // at(), the same on each run. Column 0 and rows 0..1 are the fixed name column and header
        // rows; the subject palette tests check that the fixed row count drops to 1 while it is
        // open.
        grid = new vigilo::GridWidget(vigilo::kCols, vigilo::kRows, window.get());
        grid->setDefaultColWidth(30);
        grid->setDefaultRowHeight(18);
        grid->setFixedCols(1);
        grid->setFixedRows(2);
        grid->setRangeSelect(true);
        grid->setColWidth(0, 65);
        grid->setGeometry(0, 40, 600, 680);
        editor = new vigilo::PageEditor(doc, history, files, settings, *grid, *tabs, labels, messenger, window.get());
        editor->initCellHighlights();
        editor->showLastPage();
        number = new vigilo::NumberPalette(*editor, window.get());
        input = new vigilo::GridInput(*editor, *number, window.get());
        window->show();
        // False if the window was never exposed; every test verifies it before sending input.
        ready = QTest::qWaitForWindowExposed(window.get());
    }

    QString cell(int c, int r) const { return grid->text(c, r); }
    // Takes (column, row) like cell(), but the document takes the row before the column, at the
    // settings' grade and the page the editor shows.
    QString stored(int c, int r) const { return doc.cell(settings.grade, editor->page(), r, c); }
    // The class-count window changed a grade's count.
    void setClassCount(int grade, int count)
    {
        auto counts = doc.classCounts();
        // grade is 1-based, so grade 1 writes slot 0; the class table passes through unchanged.
        counts[grade - 1] = count;
        doc.setClasses(counts, doc.classTable());
    }
    QPoint at(int c, int r) const { return grid->cellRect(c, r).center(); }

    void click(int c, int r, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(grid->viewport(), button, {}, at(c, r));
    }
    void drag(int c1, int r1, int c2, int r2)
    {
        // Press, move and release at the end cell, so the grid sees one drag across the range
        // rather than two clicks.
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at(c1, r1));
        QTest::mouseMove(grid->viewport(), at(c2, r2));
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at(c2, r2));
    }
    void doubleClick(int c, int r)
    {
        // What the platform sends: press, release, double click, release.
        click(c, r);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at(c, r));
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at(c, r));
    }
    // Empties row 1 of the column through the editor, so the document and the grid lose the
    // subject; tests use it to close a column to entries.
    void removeSubject(int c) { editor->writeCell(c, 1, QString()); }

    void automatic()
    {
        number->commandButton(vigilo::NumberPalette::AutomaticButton)->click();
    }
    // Number button (1..9) shown underlined; 0 when none is, -1 when more
    // than one or a command button is.
    int underlined() const
    {
        int found = 0;
        for (int i = 0; i < vigilo::NumberPalette::kCommandButtons; ++i)
            if (number->commandButton(i)->font().underline()) {
                // A number index maps to its button number, so index 2 underlined alone gives 3. A
                // second underlined button, or any command button past the number buttons, returns
                // -1 at once.
                if (found || i >= vigilo::NumberPalette::kNumberButtons)
                    return -1;
                found = i + 1;
            }
        return found;
    }
};

