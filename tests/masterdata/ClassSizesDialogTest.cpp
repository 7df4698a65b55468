/*
 * Opens a ClassSizesDialog over class counts of 12, 3 and 0 for the three grades and fills its
 * work sizes so each class starts with boys = grade number and girls = class number. It then
 * drives the dialog's grid with real key, mouse and clipboard events. The grid has one column per
 * class (column c is class c, work index c - 1), with rows for the heading, boys, girls and total.
 * The checks cover headings and styles, how typed boys, girls and totals keep each other in step,
 * where Tab and Enter move, pasting a block, keeping edits across grade tabs and Cancel, and the
 * window's sizing and button layout.
 */
#include "FakeMessenger.h"
#include "widgets/GridWidget.h"
#include "store/rules/ClassSizeRules.h"
#include "masterdata/ClassSizesDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTest>

using namespace vigilo;

// Lets ClassSize be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(vigilo::ClassSize)

namespace {

struct Fixture {
    // Classes per grade: the first grade has 12, the second 3, the third none.
    std::array<int, kGrades> counts{12, 3, 0};
    FakeMessenger msg;
    ClassSizesDialog room{counts, msg};
    Fixture()
    {
        // prepare() runs before the work sizes are overwritten and show() after it, so the grid
        // shows the values set here. For example, grade 1 class 12 is {1, 12, 13}.
        room.prepare();
        for (int g = 0; g < kGrades; ++g)
            for (int c = 0; c < kMaxClasses; ++c)
                room.workSizes()[g][c] = {g + 1, c + 1, g + c + 2};
        room.show();
    }
    GridWidget *grid() const { return room.grid(); }
    // Types into the cell without closing the editor.
    QLineEdit *type(int col, int row, const QString &text)
    {
        // F2 opens the cell editor, and selectAll makes the typed text replace the shown value.
        // The method returns null when no editor opened, so every caller checks the result.
        grid()->setCurrentCell(col, row);
        QTest::keyClick(grid(), Qt::Key_F2);
        QLineEdit *edit = grid()->editor();
        if (edit) {
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        return edit;
    }
    void enter(int col, int row, const QString &text)
    {
        QVERIFY(type(col, row, text));
        grid()->commitEditor();
    }
    QStringList column(int col) const
    {
        QStringList texts;
        // Rows 0 to 3: the heading, then boys, girls and total. Callers use mid(1) to drop the
        // heading.
        for (int row = 0; row < 4; ++row)
            texts << grid()->text(col, row);
        return texts;
    }
    void selectTab(int index)
    {
        // Clicks the tab's centre as a user would, so the dialog's own tab-switching path runs.
        QTest::mouseClick(room.tabBar(), Qt::LeftButton, {}, room.tabBar()->tabRect(index).center());
    }
};

} // namespace

class ClassSizesDialogTest : public QObject {
    Q_OBJECT
private slots:
    void headingsAndValues()
    {
        Fixture f;
        QCOMPARE(f.room.windowTitle(), QStringLiteral("クラス人数 一覧"));
        QCOMPARE(f.grid()->text(0, 0), QStringLiteral("クラス"));
        QCOMPARE(f.grid()->cellStyle(0, BoysRow)->caption, QStringLiteral("男　子"));
        QCOMPARE(f.grid()->cellStyle(0, GirlsRow)->caption, QStringLiteral("女　子"));
        QCOMPARE(f.grid()->cellStyle(0, TotalRow)->caption, QStringLiteral("合　計"));
        QCOMPARE(f.grid()->cellStyle(4, BoysRow)->foreground, QColor(Qt::blue));
        QCOMPARE(f.grid()->cellStyle(4, GirlsRow)->foreground, QColor(Qt::magenta));
        QVERIFY(f.grid()->cellStyle(4, TotalRow)->font->bold());
        QVERIFY(f.grid()->cellStyle(4, TotalRow)->alignment & Qt::AlignRight);
        QStringList headings;
        for (int c = 1; c <= kMaxClasses; ++c)
            headings << f.grid()->text(c, 0);
        // Classes 1 to 9 are headed with full-width digits and 10 to 12 with half-width ones. The
        // remaining eight of the twenty columns are blank because the first grade has only 12
        // classes.
        QCOMPARE(headings, (QStringList{"１", "２", "３", "４", "５", "６", "７", "８", "９", "10", "11", "12",
                                        "", "", "", "", "", "", "", ""}));
        // Class 12 of grade 1: heading 12, boys 1, girls 12, total 13.
        QCOMPARE(f.column(12), (QStringList{"12", "1", "12", "13"}));
        QCOMPARE(f.column(13), (QStringList{"", "", "", ""}));
        f.selectTab(2); // no classes: only the captions
        for (int c = 1; c <= kMaxClasses; ++c)
            QCOMPARE(f.column(c), (QStringList{"", "", "", ""}));
        QCOMPARE(f.grid()->text(0, 0), QStringLiteral("クラス"));
    }

    void entryRules_data()
    {
        QTest::addColumn<QString>("boys");
        QTest::addColumn<QString>("girls");
        QTest::addColumn<QStringList>("shown"); // rows 1..3 after typing both
        QTest::addColumn<ClassSize>("stored");
        QTest::newRow("18 and 17") << "18" << "17" << QStringList{"18", "17", "35"} << ClassSize{18, 17, 35};
        // Letters stay on screen as typed but are stored as 0 boys, with notANumber set, so the
        // total is 0 + 17 = 17.
        QTest::newRow("letters read as 0") << "abc" << "17" << QStringList{"abc", "17", "17"} << ClassSize{0, 17, 17, true};
        // No range is checked while typing: 70 + (-2) gives 68.
        QTest::newRow("any integer while typing") << "70" << "-2" << QStringList{"70", "-2", "68"} << ClassSize{70, -2, 68};
    }
    void entryRules()
    {
        QFETCH(QString, boys);
        QFETCH(QString, girls);
        QFETCH(QStringList, shown);
        QFETCH(ClassSize, stored);
        Fixture f;
        f.enter(2, BoysRow, boys);
        QVERIFY(f.type(2, GirlsRow, girls));
        // The total follows while the editor is still open.
        QCOMPARE(f.column(2).mid(1), shown);
        QCOMPARE(f.room.workSizes()[0][1], stored);
    }

    // The total of a class can be typed straight away (it used to take
    // boys and girls at 0 first): boys and girls become 0 as it is typed,
    // and come back when the typing is given up with Esc.
    void totalTypedDirectly_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<ClassSize>("stored");
        // Typing 40 straight into the total sets boys and girls to 0. On commit, {0, 0, 40} is
        // stored. With Esc, the earlier 18, 17 and 35 come back.
        QTest::newRow("committed") << true << QStringList{"0", "0", "40"} << ClassSize{0, 0, 40};
        QTest::newRow("given up with Esc") << false << QStringList{"18", "17", "35"} << ClassSize{18, 17, 35};
    }
    void totalTypedDirectly()
    {
        QFETCH(bool, commit);
        QFETCH(QStringList, shown);
        QFETCH(ClassSize, stored);
        Fixture f;
        f.enter(3, BoysRow, "18");
        f.enter(3, GirlsRow, "17");
        // The total is reached by a mouse click because Tab and Enter never stop on a total.
        QTest::mouseClick(f.grid()->viewport(), Qt::LeftButton, {}, f.grid()->cellRect(3, TotalRow).center());
        QCOMPARE(f.grid()->row(), int(TotalRow));
        QLineEdit *edit = f.type(3, TotalRow, "40");
        QVERIFY(edit);
        QCOMPARE(f.column(3).mid(1), (QStringList{"0", "0", "40"}));
        if (commit)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(f.column(3).mid(1), shown);
        QCOMPARE(f.room.workSizes()[0][2], stored);
        // Boys typed again: the total follows them once more.
        f.enter(3, BoysRow, "20");
        // The total becomes 20 + girls again: 20 + 0 = 20 after the commit, or 20 + 17 = 37 after
        // Esc.
        QCOMPARE(f.column(3).mid(1), (QStringList{"20", shown[1], QString::number(20 + stored.girls)}));
    }

    // Tab and Enter follow the class list: boys, girls, the next class's
    // boys, never a total nor a class beyond the grade's 12; Shift back; a
    // number being typed is taken first.
    void tabAndEnterMove_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("Enter: boys to girls") << QPoint(2, BoysRow) << int(Qt::Key_Return) << false << QPoint(2, GirlsRow);
        QTest::newRow("Enter: girls to the next class") << QPoint(2, GirlsRow) << int(Qt::Key_Enter) << false << QPoint(3, BoysRow);
        QTest::newRow("Enter: a total typed on purpose, then the next class") << QPoint(2, TotalRow) << int(Qt::Key_Return) << false << QPoint(3, BoysRow);
        QTest::newRow("Shift+Enter: back to the class before's girls") << QPoint(3, BoysRow) << int(Qt::Key_Return) << true << QPoint(2, GirlsRow);
        QTest::newRow("Tab: boys to girls") << QPoint(2, BoysRow) << int(Qt::Key_Tab) << false << QPoint(2, GirlsRow);
        QTest::newRow("Tab: girls to the next class") << QPoint(2, GirlsRow) << int(Qt::Key_Tab) << false << QPoint(3, BoysRow);
        QTest::newRow("Shift+Tab: girls to boys") << QPoint(3, GirlsRow) << int(Qt::Key_Backtab) << true << QPoint(3, BoysRow);
        QTest::newRow("Shift+Tab: boys to the class before") << QPoint(3, BoysRow) << int(Qt::Key_Backtab) << true << QPoint(2, GirlsRow);
        QTest::newRow("Shift+Tab: a total back to its girls") << QPoint(3, TotalRow) << int(Qt::Key_Backtab) << true << QPoint(3, GirlsRow);
        // Class 12 is the first grade's last class, so Enter from its girls has nowhere further to
        // go.
        QTest::newRow("Enter on the last class stays") << QPoint(12, GirlsRow) << int(Qt::Key_Return) << false << QPoint(12, GirlsRow);
        QTest::newRow("Shift+Enter on the first class stays") << QPoint(1, BoysRow) << int(Qt::Key_Return) << true << QPoint(1, BoysRow);
    }
    void tabAndEnterMove()
    {
        QFETCH(QPoint, from);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(QPoint, to);
        const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
        // Each row runs twice: once with the grid focused, and once with the editor open holding
        // "9". In the second run the key must also commit the 9 (checked at the end).
        for (bool typing : {false, true}) {
            Fixture f;
            QVERIFY(QTest::qWaitForWindowActive(&f.room));
            f.grid()->setCurrentCell(from.x(), from.y());
            QWidget *target = f.grid();
            if (typing) {
                target = f.type(from.x(), from.y(), "9");
                QVERIFY(target);
            }
            QTest::keyClick(target, Qt::Key(key), mods);
            QCOMPARE(QPoint(f.grid()->col(), f.grid()->row()), to);
            QVERIFY(f.room.isVisible());
            // The dialog stays open with result 0, so neither key was taken as OK.
            QCOMPARE(f.room.result(), 0);
            QCOMPARE(QApplication::focusWidget(), f.grid());
            if (typing)
                QCOMPARE(f.grid()->text(from.x(), from.y()), QStringLiteral("9"));
        }
    }

    // Tab on the last class leaves for the buttons, whatever the columns
    // beyond it show.
    void tabOnTheLastClassLeavesForTheButtons_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<bool>("typing");
        // The first two rows use the first grade's 12 classes and the last two use the second
        // grade's 3. There the columns beyond class 3 are blank but still present.
        QTest::newRow("12 classes, girls") << 0 << QPoint(12, GirlsRow) << false;
        QTest::newRow("12 classes, total") << 0 << QPoint(12, TotalRow) << false;
        QTest::newRow("3 classes, girls") << 1 << QPoint(3, GirlsRow) << false;
        QTest::newRow("3 classes, typing") << 1 << QPoint(3, GirlsRow) << true;
    }
    void tabOnTheLastClassLeavesForTheButtons()
    {
        QFETCH(int, tab);
        QFETCH(QPoint, from);
        QFETCH(bool, typing);
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.room));
        f.selectTab(tab);
        f.grid()->setFocus();
        f.grid()->setCurrentCell(from.x(), from.y());
        // The cast gives both branches of the conditional the same QWidget pointer type.
        QWidget *target = typing ? static_cast<QWidget *>(f.type(from.x(), from.y(), "8")) : f.grid();
        QVERIFY(target);
        QTest::keyClick(target, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.room.okButton());
        // Focus moves to OK while the current cell stays where it was. In the typing row, the 8
        // must still be committed.
        QCOMPARE(QPoint(f.grid()->col(), f.grid()->row()), from);
        if (typing)
            QCOMPARE(f.grid()->text(from.x(), from.y()), QStringLiteral("8"));
    }

    // A block of numbers from a spreadsheet, at the current cell, with
    // Ctrl+V; a total alone stands alone, with boys and girls it is worked
    // out; what cannot go in is said in one message.
    void pasteBlock_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("columns"); // rows 1..3 of classes at.x() on
        QTest::addColumn<ClassSize>("firstStored");
        QTest::addColumn<QString>("said"); // start of the message's second line
        // Tabs step across classes and line breaks step down rows. Pasted at class 2's boys, the
        // lines give boys 18 and 17, then girls 16 and 19, so the totals are 34 and 36.
        QTest::newRow("boys and girls of two classes")
            << QPoint(2, BoysRow) << "18\t17\r\n16\t19\r\n"
            << QList<QStringList>{{"18", "16", "34"}, {"17", "19", "36"}} << ClassSize{18, 16, 34} << QString();
        // Pasted on a total row, the values become totals alone: boys and girls 0, totals 35 and
        // 36.
        QTest::newRow("totals alone")
            << QPoint(1, TotalRow) << "35\t36" << QList<QStringList>{{"0", "0", "35"}, {"0", "0", "36"}}
            << ClassSize{0, 0, 35} << QString();
        // abc is refused, so class 1's boys stay 1 and its girls take 10 (total 11). Class 2 takes
        // 20 boys but refuses 60 girls, keeping 2 (total 22). Pasting refuses 60 although typing
        // takes 70.
        QTest::newRow("invalid numbers said, the rest taken")
            << QPoint(1, BoysRow) << "abc\t20\n10\t60"
            << QList<QStringList>{{"1", "10", "11"}, {"20", "2", "22"}} << ClassSize{1, 10, 11}
            << QStringLiteral("・人数として入れられない値");
        // The 5 fills class 12's girls (1 + 5 = 6). The 6 would land beyond the grade's last
        // class, so it is dropped and reported.
        QTest::newRow("past the last class")
            << QPoint(12, GirlsRow) << "5\t6" << QList<QStringList>{{"1", "5", "6"}} << ClassSize{1, 5, 6}
            << QStringLiteral("・最後のクラスより右か");
    }
    void pasteBlock()
    {
        QFETCH(QPoint, at);
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, columns);
        QFETCH(ClassSize, firstStored);
        QFETCH(QString, said);
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.room));
        // Each class starts with boys = grade 1, girls = its number.
        f.grid()->setCurrentCell(at.x(), at.y());
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(f.grid(), Qt::Key_V, Qt::ControlModifier);
        for (int i = 0; i < columns.size(); ++i)
            QCOMPARE(f.column(at.x() + i).mid(1), columns[i]);
        // Column x holds class x, stored at index x - 1.
        QCOMPARE(f.room.workSizes()[0][at.x() - 1], firstStored);
        if (said.isEmpty()) {
            QCOMPARE(f.msg.infos, QStringList());
        } else {
            QCOMPARE(f.msg.infos.size(), 1);
            // All refusals come in one message; its second line must start with the expected
            // reason.
            QVERIFY2(f.msg.infos.front().section(QLatin1Char('\n'), 1, 1).startsWith(said), qPrintable(f.msg.infos.front()));
        }
    }

    void gradeSwitchKeepsValues()
    {
        Fixture f;
        f.enter(1, BoysRow, "xy");
        QVERIFY(f.room.workSizes()[0][0].notANumber);
        f.enter(2, GirlsRow, "22");
        f.selectTab(1);
        // shownGrade counts from 1, so tab 1 shows grade 2.
        QCOMPARE(f.room.shownGrade(), 2);
        // Letters stay what they are, in the list and for the final OK.
        QVERIFY(f.room.workSizes()[0][0].notANumber);
        // Grade 2's class 1 shows boys 2 and girls 1 (total 3). Column 4 is blank because grade 2
        // has only 3 classes.
        QCOMPARE(f.column(1), (QStringList{"１", "2", "1", "3"}));
        QCOMPARE(f.column(4), (QStringList{"", "", "", ""}));
        f.enter(3, BoysRow, "9");
        f.selectTab(0);
        // Back on grade 1, the letters are still shown, and the total counts them as 0: 0 + 1 = 1.
        QCOMPARE(f.column(1), (QStringList{"１", "xy", "1", "1"}));
        QVERIFY(f.room.workSizes()[0][0].notANumber);
        QCOMPARE(f.column(2), (QStringList{"２", "1", "22", "23"}));
        QCOMPARE(f.room.workSizes()[1][2], (ClassSize{9, 3, 12}));

        // OK and Cancel both keep the edits; the next show is on the last grade.
        f.selectTab(1);
        f.enter(1, GirlsRow, "30");
        QTest::mouseClick(f.room.cancelButton(), Qt::LeftButton);
        f.room.show();
        // The dialog reopens on the grade that was shown when it closed, with the girls typed
        // there (30) and the new total 2 + 30 = 32.
        QCOMPARE(f.room.tabBar()->currentIndex(), 1);
        QCOMPARE(f.column(1), (QStringList{"１", "2", "30", "32"}));
    }

    // The keys go to the grid as soon as the list opens; Return there goes
    // to the next cell (it used to open the cell for editing; F2 still
    // does) and does not close the list as OK.
    void gridHasTheKeysOnOpening()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.room));
        QCOMPARE(QApplication::focusWidget(), f.grid());
        // The dialog opens with the grid focused on class 1's boys, so typing starts there without
        // a click.
        QCOMPARE(QPoint(f.grid()->col(), f.grid()->row()), QPoint(1, int(BoysRow)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(f.room.isVisible());
        QCOMPARE(f.room.result(), 0);
        QCOMPARE(QPoint(f.grid()->col(), f.grid()->row()), QPoint(1, int(GirlsRow)));
        QTest::keyClick(f.grid(), Qt::Key_F2);
        QVERIFY(f.grid()->isEditing());
        QTest::keyClicks(f.grid()->editor(), "7");
        f.grid()->commitEditor();
        QCOMPARE(f.room.workSizes()[0][0].girls, 17); // typed after the 1 shown
    }

    // The list says how a total goes in on its own.
    void totalHintShown()
    {
        Fixture f;
        auto *hint = f.room.findChild<QLabel *>(QStringLiteral("totalHint"));
        QVERIFY(hint);
        QVERIFY(hint->isVisible());
        QVERIFY(hint->text().contains(QStringLiteral("合計の欄に人数を打つと")));
        // For each width, QTRY waits for the layout to settle, then the hint must be at least as
        // tall as its wrapped text needs.
        for (int width : {200, 466}) {
            f.room.resize(width, f.room.height());
            QTRY_COMPARE(f.room.width(), width);
            QTRY_VERIFY(hint->height() >= hint->heightForWidth(hint->width()));
        }
    }

    void onlyTheSidesResize()
    {
        Fixture f;
        const int full = f.room.fullHeight();
        const int bar = f.room.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const int fullWidth = f.grid()->fullGridWidth();
        // Only the width can change, from 200 up to the grid's full width; minimum and maximum
        // height are equal.
        QCOMPARE(f.room.minimumWidth(), 200);
        QCOMPARE(f.room.maximumWidth(), fullWidth);
        // Narrower than the columns: room for the horizontal scroll bar.
        QCOMPARE(f.room.height(), full + bar);
        QCOMPARE(f.room.minimumHeight(), f.room.maximumHeight());
        // At full width, the extra 80 pixels asked for are ignored: the height drops back to the
        // rows and hint alone, with no scroll range left.
        f.room.resize(fullWidth, f.room.height() + 80);
        QTRY_COMPARE(f.room.height(), full);
        QVERIFY(!f.grid()->hasHorizontalScrollRange());
        f.room.resize(200, full);
        // Taller by the scroll bar, and by the lines the hint wraps into.
        QTRY_COMPARE(f.room.height(), f.room.fullHeight() + bar);
        // At 200 pixels, the hint wraps into more lines, so the full height grows, and the scroll
        // bar is added on top.
        QVERIFY(f.room.fullHeight() > full);
        // All four rows still show above the scroll bar.
        const QRect total = f.grid()->cellRect(1, TotalRow);
        QVERIFY(total.isValid());
        QVERIFY(total.bottom() < f.grid()->viewport()->height());
        for (int width : {200, 333, fullWidth}) {
            f.room.resize(width, f.room.height());
            QTRY_COMPARE(f.room.width(), width);
            const QPushButton *ok = f.room.okButton();
            const QPushButton *cancel = f.room.cancelButton();
            // OK and Cancel sit 29 pixels apart. The space left of OK must equal the space right
            // of Cancel within 1 pixel, so the pair stays centred at every width.
            QCOMPARE(cancel->x() - ok->x() - ok->width(), 29);
            const int right = ok->parentWidget()->width() - (cancel->x() + cancel->width());
            QVERIFY2(qAbs(ok->x() - right) <= 1, qPrintable(QString("%1 %2").arg(ok->x()).arg(right)));
        }
    }
};


QTEST_MAIN(ClassSizesDialogTest)
#include "ClassSizesDialogTest.moc"
