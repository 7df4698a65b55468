/*
 * Tests the exam-days dialog, whose day buttons give each of up to three exam days a date caption
 * and a run of full-width period numbers along the grid's top row. MainWindowPart builds the grid,
 * the label strip and a PageEditor over a two-page grade 1. follow() routes the dialog's
 * examDaysChanged signal to PageEditor::applyExamDays, so the dialog's edits reach the grid and
 * the document only through that editor. Each test opens the dialog on the second page with a
 * fixed day, presses its buttons or types into its fields. It then compares the grid's top row,
 * the stored captions, the dialog's date and, after PlaceDayLabels, where the labels sit.
 */
#include "FakeMessenger.h"
#include "editor/DayLabels.h"
#include "editor/EditHistory.h"
#include "editor/PageEditor.h"
#include "masterdata/ExamDaysDialog.h"
#include "store/files/DataFiles.h"
#include "store/model/SchoolYearDocument.h"
#include "store/files/Settings.h"
#include "widgets/GridWidget.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

using namespace vigilo;

namespace {

// The part of the main window the date dialog works on: the grid with its
// name column of 65 and period columns of 30, the label strip above it, and
// the page editor that applies what the dialog sets, as the main window has it.
// Grade 1 has two pages; the second is shown.
struct MainWindowPart {
    SchoolYearDocument doc{2024};
    EditHistory history{doc};
    YearFiles files;
    ProgramSettings settings;
    FakeMessenger messenger;
    QWidget window;
    QWidget *strip = new QWidget(&window);
    GridWidget *grid = new GridWidget(kCols, kRows, &window);
    QTabBar *tabs = new QTabBar(&window);
    // One label per exam day, each a child of the strip, so their x positions are strip
    // coordinates; columnLeft maps grid positions into that same frame.
    std::array<QLabel *, 3> labels{new QLabel(strip), new QLabel(strip), new QLabel(strip)};
    // Declared last because C++ builds members in declaration order, and the editor takes the
    // document, history, files, settings, grid, tabs, labels and messenger, which must all exist
    // first.
    PageEditor pages{doc, history, files, settings, *grid, *tabs, labels, messenger, &window};

    MainWindowPart()
    {
        window.resize(560, 400);
        // The strip is the 16 pixels above the grid, which starts at y 16, so the labels stand
        // directly over grid row 0.
        strip->setGeometry(0, 0, 560, 16);
        grid->setGeometry(0, 16, 560, 380);
        // Rows 0 and 1 and the name column stay fixed while the period columns scroll; the tests
        // read row 0 as the period row and row 1 as the subject row.
        grid->setFixedRows(2);
        grid->setFixedCols(1);
        grid->setDefaultColWidth(30);
        grid->setDefaultRowHeight(18);
        grid->setColWidth(0, 65);
        Page page;
        // The corner text and a subject in every period column are filled so the clear test can
        // show that clearing leaves them alone.
        page.cells[kPeriodRow][kNameCol] = QStringLiteral("教師＼校時");
        for (int c = kFirstPeriodCol; c < kCols; ++c)
            page.cells[kSubjectRow][c] = QStringLiteral("国");
        page.name = QStringLiteral("一");
        // Both pages start identical; setPages replaces grade 1's pages and goToPage(1) shows the
        // second, the page every dialog here is opened on.
        std::vector<Page> two{page, page};
        two[1].name = QStringLiteral("二");
        doc.setPages(1, two);
        pages.goToPage(1);
        window.show();
    }
    QString row0() const
    {
        QString s;
        // Each empty cell becomes '・', so the result has one character per period column: three
        // days of 3 periods read '１２３１２３１２３' followed by five dots, 14 characters in all.
        for (int c = 1; c < kCols; ++c)
            s += grid->text(c, 0).isEmpty() ? QStringLiteral("・") : grid->text(c, 0);
        return s;
    }
    // Left edge of period column c in the labels' strip, as the grid draws it
    // (kCols: the right end of the last column).
    int columnLeft(int c) const
    {
        // cellRect has no column kCols, so that right end is the last column's right edge plus
        // one; the point then goes from viewport to global to strip coordinates.
        const QRect cell = grid->cellRect(std::min(c, kCols - 1), 0);
        const int x = c < kCols ? cell.left() : cell.right() + 1;
        return strip->mapFromGlobal(grid->viewport()->mapToGlobal(QPoint(x, 0))).x();
    }
    // Left of a label of width w centred over columns first..last.
    int centred(int first, int last, int w) const
    {
        // Half the leftover span goes on each side: over columns 7..9 at 30 pixels each (90 wide),
        // a 60-pixel label starts 15 pixels after column 7's left edge; integer division drops any
        // odd pixel.
        return columnLeft(first) + (columnLeft(last + 1) - columnLeft(first) - w) / 2;
    }
    QStringList labelTexts() const
    {
        return {labels[0]->text(), labels[1]->text(), labels[2]->text()};
    }
    void follow(ExamDaysDialog &dlg)
    {
        // Without this connection the dialog reports to nobody, and neither the grid nor the
        // document changes.
        QObject::connect(&dlg, &ExamDaysDialog::examDaysChanged, &pages, &PageEditor::applyExamDays);
    }
    QStringList captions(int page) const
    {
        // Reads what the document stores for the page, not what the labels show.
        const DayCaptions &c = doc.page(1, page).captions;
        return {c[0], c[1], c[2]};
    }
};

void setPeriods(ExamDaysDialog &dlg, int p1, int p2, int p3)
{
    // Sets the spin boxes directly, so none of the correction applied to typed text comes into
    // play.
    const int p[] = {p1, p2, p3};
    for (int i = 0; i < 3; ++i)
        dlg.periodField(i)->setValue(p[i]);
}

void press(ExamDaysDialog &dlg, int index)
{
    // Indexes 0..2 are the three day buttons; the tests also reach the clear button through
    // dayButton, as 3 or as ExamDaysDialog::ClearButton.
    QTest::mouseClick(dlg.dayButton(index), Qt::LeftButton);
}

} // namespace

class ExamDaysDialogTest : public QObject {
    Q_OBJECT
private slots:
    // The third constructor argument is the day the calendar opens on; every day defaults to 3
    // periods with at most 6, and the year stays within 2000..9999.
    void opensOnToday()
    {
        MainWindowPart w;
        ExamDaysDialog dlg(w.doc.page(1, 1), &w.window, QDate(2024, 6, 13));
        w.follow(dlg);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("月日入力"));
        QCOMPARE(dlg.date(), QDate(2024, 6, 13));
        QCOMPARE(dlg.yearField()->value(), 2024);
        QCOMPARE(dlg.monthField()->currentText(), QStringLiteral("6"));
        QCOMPARE(dlg.calendar()->firstDayOfWeek(), Qt::Sunday);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(dlg.periodField(i)->value(), 3);
        QCOMPARE(dlg.periodField(0)->maximum(), 6);
        QCOMPARE(dlg.yearField()->minimum(), 2000);
        QCOMPARE(dlg.yearField()->maximum(), 9999);
    }

    // Typed values are put right on leaving the field; the calendar and the
    // day buttons then go by the corrected value.
    void typedFieldsCorrected_data()
    {
        QTest::addColumn<int>("field"); // -1: the year, 0..2: periods of a day
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("row0"); // after pressing "一日目"; empty: not pressed
        // Years overflowing either way are clamped to 9999 and 2000; a period count of 9 becomes
        // 6, while '-1' and '2.5' both end as 0, so pressing day 1 then numbers no columns.
        QTest::newRow("year of five digits") << -1 << "12345" << 9999 << QString();
        QTest::newRow("year before 2000") << -1 << "1999" << 2000 << QString();
        QTest::newRow("nine periods") << 0 << "9" << 6 << QStringLiteral("１２３４５６・・・・・・・・");
        QTest::newRow("negative periods") << 0 << "-1" << 0 << QStringLiteral("・・・・・・・・・・・・・・");
        QTest::newRow("periods with a decimal point") << 0 << "2.5" << 0 << QStringLiteral("・・・・・・・・・・・・・・");
    }
    void typedFieldsCorrected()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(int, value);
        QFETCH(QString, row0);
        MainWindowPart w;
        ExamDaysDialog dlg(w.doc.page(1, 1), &w.window, QDate(2024, 6, 13));
        w.follow(dlg);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // A field value below 0 picks the year box; 0..2 pick that day's period box.
        QSpinBox *spin = field < 0 ? dlg.yearField() : dlg.periodField(field);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, typed);
        // Year rows leave the box with Tab and check the calendar's year; period rows press day 1
        // instead, so the correction must land before the button reads the count.
        if (row0.isEmpty()) {
            QTest::keyClick(spin, Qt::Key_Tab);
            QCOMPARE(spin->value(), value);
            QCOMPARE(dlg.date().year(), value);
        } else {
            press(dlg, 0);
            QCOMPARE(spin->value(), value);
            QCOMPARE(w.row0(), row0);
        }
    }

    void threeDaysInTurn()
    {
        MainWindowPart w;
        ExamDaysDialog dlg(w.doc.page(1, 1), &w.window, QDate(2024, 6, 13));
        w.follow(dlg);
        dlg.show();
        // Each press writes the current date as that day's caption, appends its periods after the
        // previous day's, and moves the date on by one: 6/13, 6/14 and 6/15 leave 6/16 selected.
        for (int i = 0; i < 3; ++i)
            press(dlg, i);
        const QStringList captions{"6/13(木)", "6/14(金)", "6/15(土)"};
        QCOMPARE(w.labelTexts(), captions);
        QCOMPARE(w.captions(1), captions);
        // Only the shown page, page 1, gets the captions; page 0 keeps its empty ones.
        QCOMPARE(w.captions(0), (QStringList{"", "", ""}));
        QCOMPARE(w.row0(), QStringLiteral("１２３１２３１２３・・・・・"));
        QCOMPARE(dlg.date(), QDate(2024, 6, 16));
        // The grid shows the page, so what it shows is in the document already.
        QCOMPARE(w.doc.cell(1, 1, kPeriodRow, 1), QStringLiteral("１"));
        QCOMPARE(w.doc.cell(1, 1, kPeriodRow, 9), QStringLiteral("３"));
        QCOMPARE(w.doc.cell(1, 0, kPeriodRow, 1), QString());

        // Labels are placed by an explicit PlaceDayLabels call after accept, from the captions and
        // period numbers stored on the page.
        dlg.accept();
        PlaceDayLabels(w.doc.page(1, 1), *w.grid, w.labels);
        for (int i = 0; i < 3; ++i) {
            const QLabel *l = w.labels[i];
            // Day i covers columns 1+3i..3+3i, so its right boundary is the left edge of column
            // 4+3i.
            const int left = w.columnLeft(1 + 3 * i);
            const int right = w.columnLeft(4 + 3 * i);
            QCOMPARE(l->width(), l->sizeHint().width());
            // The gaps on the left and right may differ by the one pixel lost to integer halving.
            QVERIFY2(qAbs((l->x() - left) - (right - (l->x() + l->width()))) <= 1,
                     qPrintable(QString("label %1 at %2 width %3").arg(i).arg(l->x()).arg(l->width())));
        }
    }

    // The dialog starts from the page as the document holds it, not from what
    // the labels show, and changes nothing itself: it reports each change.
    void startsFromThePageAndWritesNothing()
    {
        // Built without MainWindowPart or a PageEditor, so only the reported edits can show what
        // the dialog would change.
        SchoolYearDocument doc(2024);
        Page second;
        second.name = QStringLiteral("二");
        const QString row0 = QStringLiteral("１２３１２");
        // The page already holds days of 3 and 2 periods in columns 1..5, and captions for those
        // two days.
        for (int c = 1; c <= row0.size(); ++c)
            second.cells[kPeriodRow][c] = row0.mid(c - 1, 1);
        second.captions[0] = QStringLiteral("6/10(月)");
        second.captions[1] = QStringLiteral("6/11(火)");
        doc.setPages(1, {Page{QStringLiteral("一"), {}, {}}, second});
        const std::vector<Page> before = doc.pages(1);
        QSignalSpy cells(&doc, &SchoolYearDocument::cellsChanged);
        QSignalSpy pages(&doc, &SchoolYearDocument::pageChanged);

        // A null parent is enough here, because the dialog is given the page it reads at
        // construction.
        ExamDaysDialog dlg(doc.page(1, 1), nullptr, QDate(2024, 6, 12));
        QList<ExamDaysEdit> reported;
        connect(&dlg, &ExamDaysDialog::examDaysChanged, this, [&](const ExamDaysEdit &e) { reported << e; });
        // Counts 3 and 2 match the page's existing days, so pressing day 3 keeps columns 1..5 and
        // appends '１２３４' in columns 6..9; day 3's caption comes from the dialog's date, 6/12.
        setPeriods(dlg, 3, 2, 4);
        press(dlg, 2);

        QCOMPARE(reported.size(), 1);
        const ExamDaysEdit &edit = reported.front();
        QCOMPARE(edit.captions, (DayCaptions{"6/10(月)", "6/11(火)", "6/12(水)"}));
        QString shown;
        for (int c = 1; c < kCols; ++c)
            shown += edit.headerRow[c].isEmpty() ? QStringLiteral("・") : edit.headerRow[c];
        QCOMPARE(shown, QStringLiteral("１２３１２１２３４・・・・・"));
        QCOMPARE(edit.periods, (std::array<int, kDays>{3, 2, 4}));
        QCOMPARE(dlg.examDays().captions, edit.captions);
        // The pages still compare equal to the copy taken before, so the dialog itself changed
        // nothing.
        QVERIFY(doc.pages(1) == before);

        // Clear is reported as an edit with empty captions, and it likewise leaves the document
        // and its signals untouched.
        press(dlg, ExamDaysDialog::ClearButton);
        QCOMPARE(reported.size(), 2);
        QCOMPARE(reported.back().captions, DayCaptions{});
        QVERIFY(doc.pages(1) == before);
        QCOMPARE(cells.size(), 0);
        QCOMPARE(pages.size(), 0);
    }

    void nextDayStep_data()
    {
        QTest::addColumn<QDate>("pressed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QDate>("next");
        // The date after a press rolls over month and year ends; at 9999-12-31 the year cannot
        // pass the field's maximum, and the row expects 1 January of 9999.
        QTest::newRow("end of June") << QDate(2024, 6, 30) << "6/30(日)" << QDate(2024, 7, 1);
        QTest::newRow("end of leap February") << QDate(2024, 2, 29) << "2/29(木)" << QDate(2024, 3, 1);
        QTest::newRow("new year") << QDate(2024, 12, 31) << "12/31(火)" << QDate(2025, 1, 1);
        QTest::newRow("last year") << QDate(9999, 12, 31) << "12/31(金)" << QDate(9999, 1, 1);
    }
    void nextDayStep()
    {
        QFETCH(QDate, pressed);
        QFETCH(QString, caption);
        QFETCH(QDate, next);
        MainWindowPart w;
        ExamDaysDialog dlg(w.doc.page(1, 1), &w.window, pressed);
        w.follow(dlg);
        press(dlg, 0);
        QCOMPARE(w.labels[0]->text(), caption);
        QCOMPARE(dlg.date(), next);
        // The year box, month box and calendar page all follow the advanced date.
        QCOMPARE(dlg.yearField()->value(), next.year());
        QCOMPARE(dlg.monthField()->currentText(), QString::number(next.month()));
        QCOMPARE(dlg.calendar()->yearShown(), next.year());
        QCOMPARE(dlg.calendar()->monthShown(), next.month());
    }

    void periodCounts_data()
    {
        QTest::addColumn<QList<int>>("periods");
        QTest::addColumn<QString>("row0");
        QTest::addColumn<QStringList>("captions");
        // Three days of 6 need 18 columns but the row has 14, so day 3 gets only '１２'; a day of 0
        // periods gets no columns and an empty caption, yet the date still moves on, so day 3
        // reads 5/9.
        QTest::newRow("6,6,6") << QList<int>{6, 6, 6} << QStringLiteral("１２３４５６１２３４５６１２")
                               << QStringList{"5/7(火)", "5/8(水)", "5/9(木)"};
        QTest::newRow("day 2 without periods") << QList<int>{3, 0, 3} << QStringLiteral("１２３１２３・・・・・・・・")
                                               << QStringList{"5/7(火)", "", "5/9(木)"};
        QTest::newRow("one period each") << QList<int>{1, 1, 1} << QStringLiteral("１１１・・・・・・・・・・・")
                                         << QStringList{"5/7(火)", "5/8(水)", "5/9(木)"};
    }
    void periodCounts()
    {
        QFETCH(QList<int>, periods);
        QFETCH(QString, row0);
        QFETCH(QStringList, captions);
        MainWindowPart w;
        ExamDaysDialog dlg(w.doc.page(1, 1), &w.window, QDate(2024, 5, 7));
        w.follow(dlg);
        setPeriods(dlg, periods[0], periods[1], periods[2]);
        for (int i = 0; i < 3; ++i)
            press(dlg, i);
        QCOMPARE(w.row0(), row0);
        QCOMPARE(w.labelTexts(), captions);
        QCOMPARE(w.captions(1), captions);
    }

    void fewerPeriodsRenumberEveryDay()
    {
        MainWindowPart w;
        ExamDaysDialog dlg(w.doc.page(1, 1), &w.window, QDate(2024, 6, 13));
        w.follow(dlg);
        for (int i = 0; i < 3; ++i)
            press(dlg, i);
        // Pressing day 3 with new counts renumbers days 1 and 2 as well, so the row shrinks from 9
        // numbered columns to 6.
        setPeriods(dlg, 2, 2, 2);
        press(dlg, 2);
        QCOMPARE(w.row0(), QStringLiteral("１２１２１２・・・・・・・・"));
    }

    void clearEmptiesHeaderAndCaptions()
    {
        MainWindowPart w;
        ExamDaysDialog dlg(w.doc.page(1, 1), &w.window, QDate(2024, 6, 13));
        w.follow(dlg);
        for (int i = 0; i < 3; ++i)
            press(dlg, i);
        // Counts changed before Clear make no difference: everything the days wrote is removed.
        setPeriods(dlg, 1, 2, 0);
        press(dlg, 3);
        QCOMPARE(w.labelTexts(), (QStringList{"", "", ""}));
        QCOMPARE(w.captions(1), (QStringList{"", "", ""}));
        QCOMPARE(w.row0(), QString(14, QChar(u'・')));
        // The corner text and the subject row survive; only row 0 of the period columns and the
        // captions are emptied.
        QCOMPARE(w.grid->text(0, 0), QStringLiteral("教師＼校時"));
        QCOMPARE(w.grid->text(5, 1), QStringLiteral("国"));
        QCOMPARE(dlg.date(), QDate(2024, 6, 16)); // calendar and fields unchanged
        QCOMPARE(dlg.periodField(1)->value(), 2);
    }

    void monthAndYearChanges_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("month"); // 0: leave it
        QTest::addColumn<int>("year");  // 0: leave it
        QTest::addColumn<QDate>("result");
        // Changing the month keeps the day where the month allows it; the rows expect February to
        // end at 28 even in 2024, and 29 February moved to 2025 becomes 28 February.
        QTest::newRow("31 Jan to February") << QDate(2024, 1, 31) << 2 << 0 << QDate(2024, 2, 28);
        QTest::newRow("29 Jan to leap February") << QDate(2024, 1, 29) << 2 << 0 << QDate(2024, 2, 28);
        QTest::newRow("31 May to June") << QDate(2024, 5, 31) << 6 << 0 << QDate(2024, 6, 30);
        QTest::newRow("31 Jul to August") << QDate(2024, 7, 31) << 8 << 0 << QDate(2024, 8, 31);
        QTest::newRow("year") << QDate(2024, 6, 13) << 0 << 2031 << QDate(2031, 6, 13);
        QTest::newRow("leap day into a common year") << QDate(2024, 2, 29) << 0 << 2025 << QDate(2025, 2, 28);
    }
    void monthAndYearChanges()
    {
        QFETCH(QDate, start);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(QDate, result);
        MainWindowPart w;
        ExamDaysDialog dlg(w.doc.page(1, 1), &w.window, start);
        w.follow(dlg);
        dlg.show();
        if (month)
            dlg.monthField()->setCurrentIndex(month - 1);
        if (year) {
            // Typed with no Tab afterwards, so the date follows the year box while it is still
            // being typed in.
            dlg.yearField()->selectAll();
            QTest::keyClicks(dlg.yearField(), QString::number(year));
        }
        QCOMPARE(dlg.date(), result);
        QCOMPARE(dlg.calendar()->monthShown(), result.month());
    }

    void eachPageShowsItsOwnDays()
    {
        MainWindowPart w;
        // Page 0: one day of 4 periods; page 1 (current): 3 + 3 + 3.
        Page first = w.doc.page(1, 0);
        // page() gives a copy here; setPage writes it back with a caption for day 1 on page 0.
        first.captions[0] = QStringLiteral("7/1(月)");
        w.doc.setPage(1, 0, first);
        ExamDaysDialog dlg(w.doc.page(1, 1), &w.window, QDate(2024, 6, 13));
        w.follow(dlg);
        for (int i = 0; i < 3; ++i)
            press(dlg, i);
        dlg.accept();

        // Goes to the page, types its period numbers into the grid, checks that they land in the
        // document, then places the labels from that page.
        auto showPage = [&](int page, const QString &row0) {
            w.pages.goToPage(page);
            for (int c = 1; c < kCols; ++c)
                w.grid->setText(c, 0, c <= row0.size() ? row0.mid(c - 1, 1) : QString());
            QCOMPARE(w.doc.cell(1, page, kPeriodRow, 4), row0.mid(3, 1)); // the grid writes into its page
            PlaceDayLabels(w.doc.page(1, page), *w.grid, w.labels);
        };
        showPage(0, QStringLiteral("１２３４"));
        // Page 0 shows only its own caption, with nothing left over from page 1.
        QCOMPARE(w.labelTexts(), (QStringList{"7/1(月)", "", ""}));
        const QLabel *l = w.labels[0];
        QCOMPARE(l->x(), w.centred(1, 4, l->width()));
        showPage(1, QStringLiteral("１２３１２３１２３"));
        QCOMPARE(w.labelTexts(), (QStringList{"6/13(木)", "6/14(金)", "6/15(土)"}));
        // Day 3 on page 1 spans columns 7..9.
        QCOMPARE(w.labels[2]->x(), w.centred(7, 9, w.labels[2]->width()));
    }

    void fullHeaderCentresLastDayToTheEdge()
    {
        MainWindowPart w;
        ExamDaysDialog dlg(w.doc.page(1, 1), &w.window, QDate(2024, 10, 8));
        w.follow(dlg);
        // From 10/8 the three days take 6, 6 and 2 columns, so day 3 is 10/10 and gets columns 13
        // and 14, the last two.
        setPeriods(dlg, 6, 6, 6);
        for (int i = 0; i < 3; ++i)
            press(dlg, i);
        dlg.accept();
        PlaceDayLabels(w.doc.page(1, 1), *w.grid, w.labels);
        const QLabel *last = w.labels[2];
        QCOMPARE(last->text(), QStringLiteral("10/10(木)"));
        // centred(13, 14, w) reaches columnLeft(kCols), the right end of the last column, so this
        // label is centred up to the grid's edge.
        QCOMPARE(last->x(), w.centred(13, 14, last->width()));
        QCOMPARE(w.labels[1]->x(), w.centred(7, 12, w.labels[1]->width()));
    }
};

QTEST_MAIN(ExamDaysDialogTest)
#include "ExamDaysDialogTest.moc"
