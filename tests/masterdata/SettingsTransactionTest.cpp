/*
 * Drives the settings dialogs through a SettingsTransaction built over a School's document, files
 * and settings, and checks what reaches the document and when. Each test calls load(), shows
 * settingsDialog(), and opens the class-sizes or roster dialog by clicking its button. Those
 * dialogs run modally, so the actions inside them are queued with whenModal before the click. The
 * settings dialog's OK or Cancel decides the outcome, and commit() then moves the accepted work
 * into the document. Before snapshots the counts, class table and print settings so that refused
 * or cancelled runs can be shown to leave them as they were.
 */
#include "FakeMessenger.h"
#include "widgets/GridWidget.h"
#include "store/rules/ClassSizeRules.h"
#include "masterdata/SettingsTransaction.h"
#include "masterdata/InitialSettingsDialog.h"
#include "masterdata/ClassSizesDialog.h"
#include "masterdata/RosterDialog.h"
#include "Typing.h"
#include "YearData.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace vigilo;

namespace {

// Three grades with 18, 5 and 4 classes. Every class slot up to kMaxClasses, counted or not, gets
// 10 boys, 10 girls and a total of 20, so any value the transaction writes stands apart from the
// untouched ones. Only teacher (1, 1) is named.
test::YearData schoolData()
{
    test::YearData d;
    d.ClassCounts = {18, 5, 4};
    for (int g = 1; g <= 3; ++g)
        for (int c = 1; c <= kMaxClasses; ++c)
            d.classRecord(g, c) = {std::uint8_t(g), std::uint8_t(c), 10, 10, 20};
    d.teacher(1, 1) = QStringLiteral("山田");
    return d;
}

// What a transaction works on: the document, its files and the settings.
struct School {
    SchoolYearDocument doc{2025};
    YearFiles files;
    ProgramSettings settings;
    explicit School(const test::YearData &data = schoolData())
    {
        data.fill(doc);
        // Marking every file saved here means a later isModified check reflects only what the
        // transaction changed.
        doc.setAllSaved(); // as read from the files
    }
};

// What the settings must leave alone until their final OK.
struct Before {
    // Copies are taken at construction, so comparing them with the School afterwards exposes any
    // change the transaction made.
    explicit Before(const School &m) : counts(m.doc.classCounts()), table(m.doc.classTable()), print(m.settings.print) {}
    ClassCounts counts;
    ClassTable table;
    PrintSettings print;
};

// Runs action inside the next modal dialog's event loop.
void whenModal(std::function<void()> action)
{
    // A zero timeout fires only once control reaches an event loop. The click that follows opens
    // the dialog with its own loop, so the action runs while the dialog is up. Queued after that
    // click instead, it would never run, because nothing would close the dialog.
    QTimer::singleShot(0, std::move(action));
}

// F2 opens the grid's cell editor on the current cell, selectAll makes the typed text replace the
// old value, and commitEditor writes it back as if editing had ended. If there is no editor,
// QVERIFY records the failure and returns from this helper only.
void typeInCell(GridWidget *grid, int col, int row, const QString &text)
{
    grid->setCurrentCell(col, row);
    QTest::keyClick(grid, Qt::Key_F2);
    QLineEdit *edit = grid->editor();
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    grid->commitEditor();
}

// The typed digits replace the selected text. The comparison fails when the spin box would not
// take the value, for example one outside its range.
void setSpin(QSpinBox *spin, int value)
{
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
    QCOMPARE(spin->value(), value);
}

// Three ways of reaching OK after typing letters into a size cell, used as the rows of
// lettersRefusedOnEveryPath.
enum class LettersPath { Direct, GradeSwitch, Reopen };

} // namespace

class SettingsTransactionTest : public QObject {
    Q_OBJECT
private slots:
    // The button is expected to be enabled exactly when the three counts add up to more than zero:
    // 0+3+0 = 3 enables it, and 0+0+0 does not.
    void classSizesButtonFollowsTheSum_data()
    {
        QTest::addColumn<int>("g1");
        QTest::addColumn<int>("g2");
        QTest::addColumn<int>("g3");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("0,0,0") << 0 << 0 << 0 << false;
        QTest::newRow("0,3,0") << 0 << 3 << 0 << true;
        QTest::newRow("2,0,1") << 2 << 0 << 1 << true;
    }
    void classSizesButtonFollowsTheSum()
    {
        QFETCH(int, g1);
        QFETCH(int, g2);
        QFETCH(int, g3);
        QFETCH(bool, enabled);
        // Built from empty data rather than schoolData, so only the row's counts are set.
        test::YearData data;
        data.ClassCounts = {g1, g2, g3};
        School m(data);
        FakeMessenger msg;
        SettingsTransaction t(m.doc, m.files, m.settings, nullptr, msg);
        t.load();
        t.settingsDialog().show();
        QCOMPARE(t.settingsDialog().classSizesButton()->isEnabled(), enabled);
        // Typing counts re-evaluates it at once.
        setSpin(t.settingsDialog().classCountField(2), 3);
        QVERIFY(t.settingsDialog().classSizesButton()->isEnabled());
        // Zeroing every grade brings the sum back to 0, which must disable the button again.
        for (int g = 1; g <= 3; ++g)
            setSpin(t.settingsDialog().classCountField(g), 0);
        QVERIFY(!t.settingsDialog().classSizesButton()->isEnabled());
    }

    void changedCountShowsColumnsButCancelKeepsIt()
    {
        School m;
        const Before before(m);
        FakeMessenger msg;
        SettingsTransaction t(m.doc, m.files, m.settings, nullptr, msg);
        t.load();
        t.settingsDialog().show();
        // Grade 2 goes from 5 to 6 classes, but only in the settings dialog.
        setSpin(t.settingsDialog().classCountField(2), 6);
        QStringList headings;
        whenModal([&] {
            ClassSizesDialog &room = t.classSizesDialog();
            // Tab 1 is grade 2. The headings for columns 1 to 8 follow the typed count of 6, not
            // the document's 5, and columns 7 and 8 stay blank.
            QTest::mouseClick(room.tabBar(), Qt::LeftButton, {}, room.tabBar()->tabRect(1).center());
            for (int c = 1; c <= 8; ++c)
                headings << room.grid()->text(c, 0);
            room.reject();
        });
        QTest::mouseClick(t.settingsDialog().classSizesButton(), Qt::LeftButton);
        QCOMPARE(headings, (QStringList{"１", "２", "３", "４", "５", "６", "", ""}));
        // Cancel on the settings dialog discards the count change, so the counts and the class
        // table still match the snapshot.
        QTest::mouseClick(t.settingsDialog().cancelButton(), Qt::LeftButton);
        QCOMPARE(t.settingsDialog().result(), int(QDialog::Rejected));
        QCOMPARE(m.doc.classCounts(), before.counts);
        QCOMPARE(m.doc.classTable(), before.table);
    }

    void sizesCommittedOnOk()
    {
        School m;
        FakeMessenger msg;
        SettingsTransaction t(m.doc, m.files, m.settings, nullptr, msg);
        t.load();
        t.settingsDialog().show();
        whenModal([&] {
            GridWidget *grid = t.classSizesDialog().grid();
            // Row 0 of the grid holds the class headings. Column 18 is the last of grade 1's 18
            // classes.
            QCOMPARE(grid->text(18, 0), QStringLiteral("18"));
            typeInCell(grid, 18, BoysRow, "18");
            typeInCell(grid, 18, GirlsRow, "17");
            // Beyond the class count the empty girls cell reads 0; kept all the same.
            typeInCell(grid, 20, BoysRow, "3");
            t.classSizesDialog().accept();
        });
        QTest::mouseClick(t.settingsDialog().classSizesButton(), Qt::LeftButton);
        QCOMPARE(m.doc.classRecord(1, 18).Boys, 10); // nothing before the final OK
        // OK on the settings dialog only accepts it; the document changes only when commit() runs.
        QTest::mouseClick(t.settingsDialog().okButton(), Qt::LeftButton);
        QCOMPARE(t.settingsDialog().result(), int(QDialog::Accepted));
        t.commit();
        // Totals are derived: 18 boys plus 17 girls gives 35, and class 20 gets 3 + 0 = 3. Grade 2
        // class 1 keeps the 10, 10, 20 from schoolData.
        QCOMPARE(m.doc.classRecord(1, 18), (ClassRecord{1, 18, 18, 17, 35}));
        QCOMPARE(m.doc.classRecord(1, 20), (ClassRecord{1, 20, 3, 0, 3}));
        QCOMPARE(m.doc.classRecord(2, 1), (ClassRecord{2, 1, 10, 10, 20}));
        QVERIFY(msg.infos.isEmpty());
    }

    void printSwitches_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("Cancel") << false;
        QTest::newRow("OK") << true;
    }
    void printSwitches()
    {
        QFETCH(bool, ok);
        School m;
        // TwoSheetsHealthPE starts true and TwoSheetsTechHome false. One click then shows a
        // toggle, and the other switch shows it is left alone.
        m.settings.print.TwoSheetsHealthPE = true;
        FakeMessenger msg;
        SettingsTransaction t(m.doc, m.files, m.settings, nullptr, msg);
        t.load();
        t.settingsDialog().show();
        QVERIFY(t.settingsDialog().healthPECheck()->isChecked());
        QVERIFY(!t.settingsDialog().techHomeCheck()->isChecked());
        QTest::mouseClick(t.settingsDialog().techHomeCheck(), Qt::LeftButton);
        // Each data row ends the dialog a different way: Cancel leaves TwoSheetsTechHome false, OK
        // sets it, and neither touches TwoSheetsHealthPE.
        QTest::mouseClick(ok ? t.settingsDialog().okButton() : t.settingsDialog().cancelButton(), Qt::LeftButton);
        // Written by OK itself, before the transaction is committed.
        QCOMPARE(m.settings.print.TwoSheetsTechHome, ok);
        QVERIFY(m.settings.print.TwoSheetsHealthPE);
    }

    // The roster's OK keeps its names for the settings' final OK: only that
    // one puts them into the document and marks the roster file for writing.
    void rosterConfirmedThenSettingsLeft_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("settings cancelled") << false;
        QTest::newRow("settings confirmed") << true;
    }
    void rosterConfirmedThenSettingsLeft()
    {
        QFETCH(bool, ok);
        School m;
        // Snapshot of the roster, compared after the roster dialog's own OK has been pressed.
        const Roster roster = m.doc.roster();
        FakeMessenger msg;
        SettingsTransaction t(m.doc, m.files, m.settings, nullptr, msg);
        t.load();
        t.settingsDialog().show();
        setSpin(t.settingsDialog().classCountField(1), 19); // not the roster's numbering
        // Counts the rows whose first column shows a class number. The expected 18 is grade 1's
        // count in the document, not the 19 typed above.
        int numbered = 0;
        whenModal([&] {
            RosterDialog &roster = t.rosterDialog();
            QTableWidget *grid = roster.grid();
            for (int r = 0; r < kTeachersPerGrade; ++r)
                numbered += grid->item(r, 0)->text().isEmpty() ? 0 : 1;
            // Row 1, column 1 of the roster grid later reads as teacher (1, 2). Row 0 holds
            // teacher (1, 1), which keeps its name.
            grid->setCurrentCell(1, 1);
            grid->editItem(grid->item(1, 1));
            typeText(grid->indexWidget(grid->currentIndex()), QStringLiteral("佐藤"));
            QTest::mouseClick(roster.okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(t.settingsDialog().teachersButton(), Qt::LeftButton);
        QCOMPARE(numbered, 18);
        // The confirmed name is held in the dialog's work roster, while the document and its
        // roster flag stay untouched.
        QCOMPARE(t.rosterDialog().workRoster()[1], QStringLiteral("佐藤"));
        QVERIFY(!m.doc.isModified(DocumentFile::Roster));
        QCOMPARE(m.doc.roster(), roster); // nothing before the final OK
        QTest::mouseClick(ok ? t.settingsDialog().okButton() : t.settingsDialog().cancelButton(), Qt::LeftButton);
        QCOMPARE(t.settingsDialog().result(), int(ok ? QDialog::Accepted : QDialog::Rejected));
        // commit() runs only after OK. It must put the name and the count of 19 into the document
        // and mark the roster file modified. After Cancel, all three stay as loaded.
        if (ok)
            t.commit();
        QCOMPARE(m.doc.isModified(DocumentFile::Roster), ok);
        QCOMPARE(m.doc.teacher(1, 2), ok ? QStringLiteral("佐藤") : QString());
        QCOMPARE(m.doc.teacher(1, 1), QStringLiteral("山田"));
        QCOMPARE(m.doc.classCount(1), ok ? 19 : 18);
    }

    // The roster keeps a grade's names once a tab has stored them, even when
    // it is left with Cancel; after the final OK they are in the document
    // and so must be written, or they would be gone at the next start.
    void namesStoredByATabReachTheFile()
    {
        School m;
        FakeMessenger msg;
        SettingsTransaction t(m.doc, m.files, m.settings, nullptr, msg);
        t.load();
        t.settingsDialog().show();
        whenModal([&] {
            RosterDialog &roster = t.rosterDialog();
            QTableWidget *grid = roster.grid();
            grid->setCurrentCell(1, 1);
            grid->editItem(grid->item(1, 1));
            typeText(grid->indexWidget(grid->currentIndex()), QStringLiteral("佐藤"));
            // Switching to tab 1 stores the edited grade's names before Cancel is pressed.
            QTest::mouseClick(roster.tabBar(), Qt::LeftButton, {}, roster.tabBar()->tabRect(1).center());
            QTest::mouseClick(roster.cancelButton(), Qt::LeftButton);
        });
        QTest::mouseClick(t.settingsDialog().teachersButton(), Qt::LeftButton);
        // Cancel left the roster unconfirmed, yet the stored names still reach the document at
        // commit and flag the roster file.
        QVERIFY(!t.rosterDialog().wasConfirmed());
        QTest::mouseClick(t.settingsDialog().okButton(), Qt::LeftButton);
        t.commit();
        QCOMPARE(m.doc.teacher(1, 2), QStringLiteral("佐藤"));
        QVERIFY(m.doc.isModified(DocumentFile::Roster));
    }

    void outOfRangeSizesRefusedAtOk_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // 51 and -1 fall outside the accepted range and get the range message. Letters and a
        // number too large for an int get the non-digit message instead. The 50 typed at the end
        // of the test is accepted.
        QTest::newRow("51 boys") << "51" << QStringLiteral("２年５組の人数が範囲を超えています。");
        QTest::newRow("negative") << "-1" << QStringLiteral("２年５組の人数が範囲を超えています。");
        QTest::newRow("not a number") << "abc" << QStringLiteral("２年５組の人数に数字でない文字があります。");
        QTest::newRow("beyond an int") << "99999999999" << QStringLiteral("２年５組の人数に数字でない文字があります。");
    }

    void outOfRangeSizesRefusedAtOk()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        School m;
        const Before before(m);
        FakeMessenger msg;
        SettingsTransaction t(m.doc, m.files, m.settings, nullptr, msg);
        t.load();
        t.settingsDialog().show();
        // Also changes things outside the size table, a grade 3 count and a print switch, so the
        // refused OK can be shown to keep all of them.
        setSpin(t.settingsDialog().classCountField(3), 7);
        QTest::mouseClick(t.settingsDialog().techHomeCheck(), Qt::LeftButton);
        whenModal([&] {
            ClassSizesDialog &room = t.classSizesDialog();
            QTest::mouseClick(room.tabBar(), Qt::LeftButton, {}, room.tabBar()->tabRect(1).center());
            // Column 5 on tab 1 is grade 2, class 5, the class named in the messages.
            typeInCell(room.grid(), 5, BoysRow, typed);
            room.accept();
        });
        QTest::mouseClick(t.settingsDialog().classSizesButton(), Qt::LeftButton);
        QTest::mouseClick(t.settingsDialog().okButton(), Qt::LeftButton);
        // A refused OK posts exactly one message, keeps the dialog open with no result, and writes
        // nothing. That covers the counts, the table and the print settings, although OK alone
        // does write print switches in printSwitches.
        QCOMPARE(msg.infos.size(), 1);
        QVERIFY2(msg.infos.first().startsWith(message), qPrintable(msg.infos.first()));
        QVERIFY(t.settingsDialog().isVisible());
        QCOMPARE(t.settingsDialog().result(), 0);
        QCOMPARE(m.doc.classCounts(), before.counts);
        QCOMPARE(m.doc.classTable(), before.table);
        QCOMPARE(m.settings.print, before.print);

        // Corrected, the same transaction goes through.
        whenModal([&] {
            // There is no tab click here: the reopened dialog still shows grade 2, where it was
            // left, and the transaction still holds the earlier count and switch.
            typeInCell(t.classSizesDialog().grid(), 5, BoysRow, "50");
            t.classSizesDialog().accept();
        });
        QTest::mouseClick(t.settingsDialog().classSizesButton(), Qt::LeftButton);
        QTest::mouseClick(t.settingsDialog().okButton(), Qt::LeftButton);
        QCOMPARE(t.settingsDialog().result(), int(QDialog::Accepted));
        t.commit();
        // 50 boys with the untouched 10 girls gives a total of 60.
        QCOMPARE(m.doc.classRecord(2, 5), (ClassRecord{2, 5, 50, 10, 60}));
        QCOMPARE(m.doc.classCount(3), 7);
        QVERIFY(m.settings.print.TwoSheetsTechHome);
    }

    // Letters typed as a size are refused at OK however the teacher got
    // there, and stay in view so that the message can be followed.
    void lettersRefusedOnEveryPath_data()
    {
        QTest::addColumn<int>("path");
        QTest::newRow("OK at once") << int(LettersPath::Direct);
        QTest::newRow("after a grade switch and back") << int(LettersPath::GradeSwitch);
        QTest::newRow("after closing and reopening the list") << int(LettersPath::Reopen);
    }
    void lettersRefusedOnEveryPath()
    {
        QFETCH(int, path);
        School m;
        const Before before(m);
        FakeMessenger msg;
        SettingsTransaction t(m.doc, m.files, m.settings, nullptr, msg);
        t.load();
        t.settingsDialog().show();
        QString shown;
        // Letters go into grade 1, class 2, boys. On the GradeSwitch path the tab moves to grade 2
        // and back before the cell is read.
        whenModal([&] {
            ClassSizesDialog &room = t.classSizesDialog();
            typeInCell(room.grid(), 2, BoysRow, "abc");
            if (path == int(LettersPath::GradeSwitch)) {
                QTest::mouseClick(room.tabBar(), Qt::LeftButton, {}, room.tabBar()->tabRect(1).center());
                QTest::mouseClick(room.tabBar(), Qt::LeftButton, {}, room.tabBar()->tabRect(0).center());
            }
            shown = room.grid()->text(2, BoysRow);
            room.accept();
        });
        QTest::mouseClick(t.settingsDialog().classSizesButton(), Qt::LeftButton);
        // On the Reopen path the list, already closed with accept, is opened again and dismissed
        // with reject, and the letters must still show.
        if (path == int(LettersPath::Reopen)) {
            whenModal([&] {
                shown = t.classSizesDialog().grid()->text(2, BoysRow);
                t.classSizesDialog().reject();
            });
            QTest::mouseClick(t.settingsDialog().classSizesButton(), Qt::LeftButton);
        }
        QCOMPARE(shown, QStringLiteral("abc"));
        // Whichever path was taken, OK names grade 1, class 2 in a single message, the settings
        // dialog stays open, and the table is unchanged.
        QTest::mouseClick(t.settingsDialog().okButton(), Qt::LeftButton);
        QCOMPARE(msg.infos.size(), 1);
        QVERIFY2(msg.infos.first().startsWith(QStringLiteral("１年２組の人数に数字でない文字があります。")),
                 qPrintable(msg.infos.first()));
        QVERIFY(t.settingsDialog().isVisible());
        QCOMPARE(m.doc.classTable(), before.table);
    }

    // A column beyond the class count is no class: its entry is never named
    // in a message and never stored as typed.
    void beyondTheClassCountNeverNamed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << "abc";
        QTest::newRow("too many") << "60";
    }
    void beyondTheClassCountNeverNamed()
    {
        QFETCH(QString, typed);
        School m; // grade 3 has 4 classes
        FakeMessenger msg;
        SettingsTransaction t(m.doc, m.files, m.settings, nullptr, msg);
        t.load();
        t.settingsDialog().show();
        whenModal([&] {
            ClassSizesDialog &room = t.classSizesDialog();
            // Tab 2 is grade 3. Column 6 lies past its 4 classes.
            QTest::mouseClick(room.tabBar(), Qt::LeftButton, {}, room.tabBar()->tabRect(2).center());
            typeInCell(room.grid(), 6, BoysRow, typed);
            room.accept();
        });
        QTest::mouseClick(t.settingsDialog().classSizesButton(), Qt::LeftButton);
        QTest::mouseClick(t.settingsDialog().okButton(), Qt::LeftButton);
        // No message at all is posted, and the dialog closes accepted.
        QVERIFY2(msg.infos.isEmpty(), qPrintable(msg.infos.join(u'|')));
        QCOMPARE(t.settingsDialog().result(), int(QDialog::Accepted));
        t.commit();
        const ClassRecord &r = m.doc.classRecord(3, 6);
        // The slot is stored as zeros, neither the typed text nor 60, replacing the 10, 10, 20
        // that schoolData gave it.
        QCOMPARE((QList<int>{r.Boys, r.Girls, r.Total}), (QList<int>{0, 0, 0}));
    }

    // A count typed out of range is put right when the field is left, and
    // when Return confirms the dialog at once.
    void typedCountCorrected_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("returnConfirms");
        QTest::addColumn<int>("count");
        // Counts run from 0 to 20 here: 25 is corrected to 20, and -3 and 1.5 both end as 0. With
        // Return, the corrected value is the one committed.
        QTest::newRow("25, Tab") << "25" << false << 20;
        QTest::newRow("-3, Tab") << "-3" << false << 0;
        QTest::newRow("1.5, Tab") << "1.5" << false << 0;
        QTest::newRow("25, Return") << "25" << true << 20;
        QTest::newRow("1.5, Return") << "1.5" << true << 0;
    }
    void typedCountCorrected()
    {
        QFETCH(QString, typed);
        QFETCH(bool, returnConfirms);
        QFETCH(int, count);
        School m;
        FakeMessenger msg;
        SettingsTransaction t(m.doc, m.files, m.settings, nullptr, msg);
        t.load();
        InitialSettingsDialog &init = t.settingsDialog();
        init.show();
        // Waiting for activation lets the key clicks reach the focused spin box.
        QVERIFY(QTest::qWaitForWindowActive(&init));
        QSpinBox *field = init.classCountField(1);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, typed);
        if (returnConfirms) {
            QTest::keyClick(field, Qt::Key_Return);
            QCOMPARE(init.result(), int(QDialog::Accepted));
            t.commit();
            QCOMPARE(m.doc.classCount(1), count);
        } else {
            // Tab leaves the field. By then the roster dialog's work counts must already hold the
            // corrected value for grade 1 (index 0).
            QTest::keyClick(field, Qt::Key_Tab);
            QCOMPARE(field->value(), count);
            QCOMPARE(t.rosterDialog().workClassCounts()[0], count);
        }
    }

    // Counts at the ends of the range the document holds: twenty classes
    // numbered in full, none at all.
    void countsAtTheEndsOfTheRange()
    {
        test::YearData data = schoolData();
        data.ClassCounts = {20, 0, 3};
        School m(data);
        FakeMessenger msg;
        SettingsTransaction t(m.doc, m.files, m.settings, nullptr, msg);
        t.load();
        t.settingsDialog().show();
        // 20 and 0 are the ends of the range. Column 20's heading and roster row 19 both read 20,
        // so the last class is numbered.
        QCOMPARE(t.settingsDialog().classCountField(1)->value(), 20);
        QCOMPARE(t.settingsDialog().classCountField(2)->value(), 0);
        whenModal([&] {
            QCOMPARE(t.classSizesDialog().grid()->text(20, 0), QStringLiteral("20"));
            t.classSizesDialog().accept();
        });
        QTest::mouseClick(t.settingsDialog().classSizesButton(), Qt::LeftButton);
        whenModal([&] {
            QCOMPARE(t.rosterDialog().grid()->item(19, 0)->text(), QStringLiteral("20"));
            t.rosterDialog().reject();
        });
        QTest::mouseClick(t.settingsDialog().teachersButton(), Qt::LeftButton);
        // Cancel leaves the counts as loaded.
        QTest::mouseClick(t.settingsDialog().cancelButton(), Qt::LeftButton);
        QCOMPARE(m.doc.classCounts(), (ClassCounts{20, 0, 3}));

        QWidget mainWindow;
        // The roster also opens outside a transaction, as a picker parented to a window. The
        // QPointer becomes null if the dialog is deleted, which the check below catches.
        QPointer<RosterDialog> picker = RosterDialog::openPicker(m.doc, &mainWindow, msg);
        QVERIFY(picker && picker->isVisible());
        QCOMPARE(picker->grid()->item(19, 0)->text(), QStringLiteral("20"));
        picker->close();
    }

    void runSettingsTransactionCommitsOnce()
    {
        School m;
        FakeMessenger msg;
        QWidget mainWindow;
        mainWindow.show();
        bool placed = false;
        // Queued before runSettingsTransaction, which shows the settings dialog modally over
        // mainWindow and returns once it closes.
        whenModal([&] {
            auto *init = mainWindow.findChild<InitialSettingsDialog *>();
            QVERIFY(init && init->isModal() && init->isVisible());
            // placed becomes true when the dialog's frame does not sit at the main window's
            // top-left corner.
            placed = init->frameGeometry().topLeft() != mainWindow.frameGeometry().topLeft();
            setSpin(init->classCountField(2), 9);
            QTest::mouseClick(init->okButton(), Qt::LeftButton);
        });
        // A true return follows the OK click. The counts then show grade 2 set to 9 and the other
        // grades kept.
        QVERIFY(runSettingsTransaction(m.doc, m.files, m.settings, &mainWindow, msg));
        QVERIFY(placed);
        QCOMPARE(m.doc.classCounts(), (ClassCounts{18, 9, 4}));
        QVERIFY(!m.doc.isModified(DocumentFile::Roster)); // the roster was never confirmed
        // All three dialogs are released with the transaction.
        QVERIFY(mainWindow.findChildren<QDialog *>().isEmpty());
    }
};

QTEST_MAIN(SettingsTransactionTest)
#include "SettingsTransactionTest.moc"
