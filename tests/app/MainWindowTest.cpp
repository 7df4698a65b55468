#include "store/files/Cp932.h"
#include "store/files/DataFiles.h"
#include "FakeMessenger.h"
#include "MainWindowFixture.h"
#include "widgets/GridWidget.h"
#include "YearData.h"
#include "store/model/SchoolYearDocument.h"
#include "editor/EditHistory.h"
#include "editor/PageEditor.h"
#include "store/files/Settings.h"
#include "app/AboutDialog.h"
#include "app/HelpWindow.h"
#include "editor/NumberPalette.h"
#include "app/MainWindow.h"
#include "app/WelcomePanel.h"
#include "app/CoverageCheckWindow.h"
#include "editor/PageNameDialog.h"
#include "masterdata/InitialSettingsDialog.h"
#include "masterdata/RosterDialog.h"
#include "printing/SheetPrintDialog.h"
#include "printing/TimetablePreview.h"
#include "Typing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QWidgetAction>
#include <QKeySequence>
#include <QMenuBar>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QUndoStack>
#include <QToolButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QTemporaryDir>
#include <QCloseEvent>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <functional>

#include <memory>

using namespace vigilo;

namespace {

using test::kBase;
using test::kToday;

// A data folder in a temporary directory, and a main window started on it.
struct Fixture : test::MainWindowFixture {
    // Page file of one grade in the fixture's folder: grade 3 gives the base name followed by
    // ".da3".
    QString pageFile(int grade) const { return file(kBase + QStringLiteral(".da%1").arg(grade)); }

    // Writes the bytes exactly as given, so tests hand over settings text with the CRLF lines it
    // is meant to have. A failed open fails the test and ends only this helper, not the calling
    // test function.
    void writeSettings(const QByteArray &bytes) const
    {
        QFile f(paths().settingsPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Page file of a grade with the given page names; cell (1, 2) of page p
    // holds "p<p>" so that pages can be told apart.
    void writePages(int grade, const QStringList &names) const
    {
        // Starts from the fixture's folder model so the pages carry the folder's other data; only
        // the page names and three cells per page are set here, and SavePages writes just this
        // grade's file.
        test::YearData m = folderModel();
        m.PageNames = names;
        for (int p = 0; p < names.size(); ++p) {
            // Row 0, column 0 gets the header corner text, and row 2, column 0 a teacher name that
            // carries the grade, so a page shown from the wrong grade shows the wrong name.
            m.cell(p, 0, 0) = QStringLiteral("教師＼校時");
            m.cell(p, 2, 0) = QStringLiteral("先生%1").arg(grade);
            // Marker read back as grid text(1, 2): the stored cell is (page, row, column) while
            // the grid takes (column, row), so page 2 shows "p2" at text(1, 2).
            m.cell(p, 2, 1) = QStringLiteral("p%1").arg(p);
        }
        SavePages(m, grade);
    }
};

// Gives an empty array for a file that cannot be opened, so a missing file compares equal to an
// empty QByteArray and a contains() check on it fails.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startWithoutFiles_data();
    void startWithoutFiles();
    void welcomeLeadsThroughTheSteps_data();
    void welcomeLeadsThroughTheSteps();
    void closeAskedDuringStartUpWaits();
    void settingsKeepTheHistory();
    void startsOnStoredGradeAtLastPage();
    void rosterFromSettingsReachesPages_data();
    void rosterFromSettingsReachesPages();
    void gradeButtonAlreadyDownWritesNothing();
    void gradeSwitchShowsAndAutosaveWrites();
    void failedAutosaveIsToldOnceAndTriedAgain();
    void undoAfterAutosaveIsSavedInTurn();
    void addPageAndReturnKeepsEverything();
    void deletePages_data();
    void deletePages();
    void blankOnlyPage();
    void twelvePageLimit();
    void renameCutsName();
    void duplicatesHighlighted();
    void daySeparators();
    void widthRule_data();
    void widthRule();
    void unreadablePageFileIsNotOverwritten();
    void toolButtonsSayWhatTheyDo();
    void pageNameDialogTakesTypedText_data();
    void pageNameDialogTakesTypedText();
    void helpAndVersionBox();
    void sheetsCommandListsThePageAsShown();
    void paletteSurvivesRestart();
    void captionFromSettingsFollowsTypingRules();
    void textEditingEndsWhenThePageChanges();
    void gradeSwitchRefitsAutomaticPalette();
    void teacherPopUpDeletesName();
    void closeSavesAndRetriesFailedFiles_data();
    void closeSavesAndRetriesFailedFiles();
    void explicitSaveWritesWhatCloseWrites();
    void explicitSaveReportsFailureOnce();
    void sessionEndSaves_data();
    void sessionEndSaves();
    void readOnlyFolderOffersCopyAtClose_data();
    void readOnlyFolderOffersCopyAtClose();
    void copyElsewhereAsksAndTakesTheFolder_data();
    void copyElsewhereAsksAndTakesTheFolder();
    void timetablePreviewOfTheShownPage();
    void startAndCloseLeaveTheSubjectsFile_data();
    void startAndCloseLeaveTheSubjectsFile();
    void damagedSubjectLinesSurviveASave();
};

void MainWindowTest::startWithoutFiles_data()
{
    QTest::addColumn<QStringList>("there");   // files in the folder before the start
    QTest::addColumn<QByteArray>("settings"); // the settings file, when "vigilo.ini" is there
    QTest::addColumn<bool>("welcome");
    const QString notFound = kBase + QStringLiteral(".da1 が見つかりません。\n\n       新規作成します。");
    // Four starts: an empty folder, only a settings file, only grade 2's page file, and a settings
    // file still saying the welcome was open beside an existing grade-1 file.
    QTest::newRow("first start") << QStringList() << QByteArray() << true;
    QTest::newRow("settings there") << QStringList{"vigilo.ini"} << QByteArray("[Window]\r\nInit=1\r\n") << false;
    QTest::newRow("another grade's file there") << QStringList{kBase + ".da2"} << QByteArray() << false;
    QTest::newRow("welcome not closed last time")
        << QStringList{"vigilo.ini", kBase + ".da1"} << QByteArray("[Window]\r\nWelcome=1\r\n") << true;
}

// A first start greets the teacher in the window, without a box; a grade
// file missing beside the year's other files is still said.
void MainWindowTest::startWithoutFiles()
{
    QFETCH(QStringList, there);
    QFETCH(QByteArray, settings);
    QFETCH(bool, welcome);
    Fixture fx;
    // Builds the folder from the row: the settings name gets the row's bytes, a grade-1 file gets
    // one named page, and any other name takes its grade from its last character, so ".da2" gives
    // grade 2.
    for (const QString &name : there) {
        if (name == QLatin1String("vigilo.ini"))
            fx.writeSettings(settings);
        else if (name.endsWith(QLatin1String(".da1")))
            fx.writePages(1, {QStringLiteral("一学期中間")});
        else
            fx.writePages(name.right(1).toInt(), {QStringLiteral("新規")});
    }
    MainWindow &w = fx.start();
    const bool da1There = there.contains(kBase + ".da1");
    // The not-found box is expected only when neither the welcome shows nor the grade-1 file
    // exists; the settings-only row and the grade-2-only row each expect exactly one box.
    const QStringList boxes = welcome || da1There
        ? QStringList()
        : QStringList{kBase + QStringLiteral(".da1 が見つかりません。\n\n       新規作成します。")};
    QCOMPARE(fx.msg.infos, boxes);
    QVERIFY(fx.msg.errors.isEmpty());
    // The panel's presence must match the row's flag, and its label shows the folder in the
    // platform's own separators.
    QCOMPARE(w.welcomePanel() != nullptr, welcome);
    if (welcome)
        QVERIFY(w.welcomePanel()->folderLabel()->text().contains(QDir::toNativeSeparators(fx.dir.path())));
    // Whatever the folder held, grade 1 opens with a single tab; a page made new has the corner
    // text at column 0, row 0 and the subject header at column 0, row 1.
    QCOMPARE(w.tabs().count(), 1);
    if (!da1There) {
        QCOMPARE(fx.grid().text(0, 0), QStringLiteral("教師＼校時"));
        QCOMPARE(fx.grid().text(0, 1), QStringLiteral("教　科"));
    }
    QVERIFY(w.gradeButton(1)->isChecked());
    QCOMPARE(w.windowTitle(), QStringLiteral("Vigilo"));
    QCOMPARE(fx.doc().baseName(), kBase);
    // Nor is the box said later, on the first visit of another grade.
    if (welcome && !da1There) {
        // Grade 3 has no file in any row, so its first visit is where a delayed not-found box
        // would appear.
        w.gradeButton(3)->click();
        QCOMPARE(fx.msg.infos, QStringList());
    }
}

void MainWindowTest::welcomeLeadsThroughTheSteps_data()
{
    QTest::addColumn<bool>("printed");
    QTest::newRow("closed by the teacher") << false;
    QTest::newRow("first sheets printed") << true;
}

// The welcome ticks each step as its work shows, opens each step's window,
// and once closed (or the first sheets out) stays away.
void MainWindowTest::welcomeLeadsThroughTheSteps()
{
    Fixture fx;
    MainWindow &w = fx.start();
    WelcomePanel *welcome = w.welcomePanel();
    QVERIFY(welcome);
    // Every step index below kFirstStepCount, cast to FirstStep, must start undone on an empty
    // folder.
    for (int s = 0; s < kFirstStepCount; ++s)
        QVERIFY(!welcome->isDone(static_cast<FirstStep>(s)));

    // The welcome follows the document once per turn of the event loop.
    fx.doc().setClasses({4, 0, 0}, fx.doc().classTable());
    // QTRY is needed here: the panel reads the document only on a later turn of the event loop, so
    // a plain check straight after setClasses would look too early.
    QTRY_VERIFY(welcome->isDone(FirstStep::Classes));
    fx.grid().setText(0, 2, QStringLiteral("佐藤"));
    // One turn of the loop lets the panel look; a name typed in the grid's teacher column still
    // leaves the roster step open, as that step is judged from the roster.
    QCoreApplication::processEvents();
    QVERIFY(!welcome->isDone(FirstStep::Roster)); // the roster, not the grid
    fx.grid().setText(1, 1, QStringLiteral("国"));
    QTRY_VERIFY(welcome->isDone(FirstStep::Subjects));

    // A step's button opens its window; the exam days' step asks for the
    // test's name first while the page is still "新規".
    QStringList opened;
    // Polls every 20 ms for a modal dialog, logs its title and closes it; the timer keeps firing
    // inside each dialog's own event loop, which is what lets the clicks below return.
    QTimer closer;
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            opened << dialog->windowTitle();
            dialog->close();
        }
    });
    closer.start();
    welcome->stepButton(FirstStep::ExamDays)->click();
    welcome->stepButton(FirstStep::Absences)->click();
    closer.stop();
    // Two clicks give three titles: the exam days' step opened the page-name dialog before its
    // date dialog, because the page was still named "新規".
    QCOMPARE(opened, (QStringList{"ページ名の変更", "月日入力", "不在・出張"}));

    // The check step counts as done on its click alone, and it shows the coverage window, which is
    // closed again so it does not linger over the later checks.
    welcome->stepButton(FirstStep::Check)->click();
    QVERIFY(welcome->isDone(FirstStep::Check));
    QVERIFY(w.coverageCheckWindow() && w.coverageCheckWindow()->isVisible());
    w.coverageCheckWindow()->close();

    // Layout before the panel goes, to check that closing it lowers the maximum height, gives the
    // grid at least its old height and leaves the grid's corner at the same screen point.
    const int heightBefore = w.maximumHeight();
    const int gridBefore = fx.grid().height();
    const QPoint gridAt = fx.grid().mapToGlobal(QPoint(0, 0));
    QFETCH(bool, printed);
    if (printed) {
        fx.grid().setText(1, 2, QStringLiteral("1"));
        // Leaving the sheet window without printing keeps the welcome.
        QTimer::singleShot(0, [&] {
            if (auto *d = qobject_cast<SheetPrintDialog *>(QApplication::activeModalWidget()))
                d->closeButton()->click();
        });
        welcome->stepButton(FirstStep::Print)->click();
        QCOMPARE(w.welcomePanel(), welcome);
        // The first sheets saved as a PDF: the welcome is done.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<SheetPrintDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->setPdfPathChooser([&](QWidget *, const QString &) { return fx.file(QStringLiteral("sheets.pdf")); });
            d->periodList()->item(0)->setSelected(true);
            d->savePdf();
        });
        welcome->stepButton(FirstStep::Print)->click();
        // The failure text carries everything the messenger recorded, so a save that did not
        // happen shows its reason.
        QVERIFY2(QFileInfo::exists(fx.file(QStringLiteral("sheets.pdf"))), qPrintable(fx.msg.infos.join("/") + fx.msg.errors.join("/")));
    } else {
        welcome->closeButton()->click();
    }
    // Both branches must end with the panel gone: closed by hand, or done by the first PDF.
    QCOMPARE(w.welcomePanel(), nullptr);
    QVERIFY(w.maximumHeight() < heightBefore);
    QVERIFY(fx.grid().height() >= gridBefore);
    // The cells stay where they were on the screen, under the mouse.
    QCOMPARE(fx.grid().mapToGlobal(QPoint(0, 0)), gridAt);
    // ヘルプ → はじめに brings it back.
    auto *reopen = w.findChild<QAction *>(QStringLiteral("welcomeAction"));
    QVERIFY(reopen);
    // Reopening from the help menu restores the maximum height exactly, so the panel's space is
    // added and removed by the same amount.
    reopen->trigger();
    QVERIFY(w.welcomePanel() && w.welcomePanel()->isVisible());
    QCOMPARE(w.maximumHeight(), heightBefore);
    w.welcomePanel()->closeButton()->click();
    QCOMPARE(w.welcomePanel(), nullptr);
    w.close();
    // Closing the panel is remembered: the settings written at close no longer ask for the
    // welcome, so the restart below shows none.
    QVERIFY(!readAll(fx.paths().settingsPath).contains("Welcome=1"));
    // Resetting the window first makes start() build a new MainWindow on the same folder; the
    // messenger is cleared so start-up boxes are counted afresh.
    fx.window.reset();
    fx.msg.clear();
    MainWindow &again = fx.start();
    QCOMPARE(again.welcomePanel(), nullptr);
}

// A first start: pages exist before the roster is typed in the settings.
void MainWindowTest::rosterFromSettingsReachesPages_data()
{
    QTest::addColumn<bool>("rosterConfirmed");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("firstPage");  // names of rows 2 and 3
    QTest::addColumn<QStringList>("secondPage");
    // The one question asked after the roster dialog's OK; when the roster is cancelled it is
    // never asked.
    const QStringList asked{QStringLiteral("名簿の先生を監督表に入れますか？")};
    // A yes fills only empty name cells: page 1's hand-typed 山本 stays in its second row while 佐藤
    // fills the first, and page 0 gets both roster names.
    QTest::newRow("yes fills the empty names of every page")
        << true << true << asked << QStringList{"佐藤", "鈴木"} << QStringList{"佐藤", "山本"};
    QTest::newRow("no leaves the pages") << true << false << asked << QStringList{"", ""}
                                         << QStringList{"", "山本"};
    QTest::newRow("roster cancelled: nothing asked") << false << true << QStringList{} << QStringList{"", ""}
                                                     << QStringList{"", "山本"};
}

void MainWindowTest::rosterFromSettingsReachesPages()
{
    QFETCH(bool, rosterConfirmed);
    QFETCH(bool, answer);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, firstPage);
    QFETCH(QStringList, secondPage);
    Fixture fx;
    MainWindow &w = fx.start();
    // A second page is added and given a name by hand in its second teacher row; the tab then
    // returns to page 0, which must stay shown through the whole dialog.
    w.actions().addPage->trigger();
    fx.doc().setCell(1, 1, kFirstTeacherRow + 1, kNameCol, QStringLiteral("山本")); // typed before the roster
    w.tabs().setCurrentIndex(0);
    // A copy of grade 2's first page, to prove afterwards that filling from the roster touches
    // grade 1 only.
    const Page untouchedGrade2 = fx.doc().page(2, 0);
    fx.msg.clear();
    fx.msg.answers = {answer};

    // Nested single shots: the outer one runs in the settings dialog's loop, and the inner one,
    // queued before the teachers button is clicked, runs in the roster dialog's loop that the
    // click opens.
    QTimer::singleShot(0, [&] {
        auto *settings = qobject_cast<InitialSettingsDialog *>(QApplication::activeModalWidget());
        QVERIFY(settings);
        QTimer::singleShot(0, [&] {
            auto *roster = qobject_cast<RosterDialog *>(QApplication::activeModalWidget());
            QVERIFY(roster);
            QTableWidget *table = roster->grid();
            const QStringList names{QStringLiteral("佐藤"), QStringLiteral("鈴木")};
            // Each name goes through the cell editor of column 1 as typed keys, and Return commits
            // it before the next row is edited.
            for (int r = 0; r < names.size(); ++r) {
                table->setCurrentCell(r, 1);
                table->editItem(table->item(r, 1));
                QWidget *editor = table->indexWidget(table->currentIndex());
                QVERIFY(editor);
                typeText(editor, names[r]);
                QTest::keyClick(editor, Qt::Key_Return);
            }
            QTest::mouseClick(rosterConfirmed ? roster->okButton() : roster->cancelButton(), Qt::LeftButton);
        });
        QTest::mouseClick(settings->teachersButton(), Qt::LeftButton);
        // OK on the settings dialog comes only after the roster dialog's own loop has ended, since
        // that click returns only then.
        QTest::mouseClick(settings->okButton(), Qt::LeftButton);
    });
    w.actions().settings->trigger();

    QCOMPARE(fx.msg.questions, questions);
    // The roster is kept only when its own dialog is confirmed; a cancelled roster leaves the
    // first teacher empty even though the settings dialog got OK.
    QCOMPARE(fx.doc().teacher(1, 1), rosterConfirmed ? QStringLiteral("佐藤") : QString());
    const auto names = [&](int p) {
        return QStringList{fx.cell(p, kFirstTeacherRow, kNameCol), fx.cell(p, kFirstTeacherRow + 1, kNameCol)};
    };
    QCOMPARE(names(0), firstPage);
    QCOMPARE(names(1), secondPage);
    // The shown page must agree with the document; the grid takes (column, row), hence kNameCol
    // first.
    QCOMPARE(fx.grid().text(kNameCol, kFirstTeacherRow), firstPage[0]); // the page shown shows them
    QCOMPARE(fx.pageShown(), 0);
    QVERIFY(fx.doc().page(2, 0) == untouchedGrade2);
    QUndoStack &stack = w.history().stack();
    // Without both a confirmed roster and a yes, no fill step may sit on top of the undo stack.
    if (!(rosterConfirmed && answer)) {
        QVERIFY(stack.undoText() != QStringLiteral("名簿の先生の記入"));
        return;
    }
    // One step takes the names back from both pages, and brings them again.
    QVERIFY(w.actions().undo->isEnabled());
    w.actions().undo->trigger();
    QCOMPARE(names(0), (QStringList{"", ""}));
    QCOMPARE(names(1), (QStringList{"", "山本"}));
    QCOMPARE(fx.grid().text(kNameCol, kFirstTeacherRow), QString());
    QCOMPARE(fx.pageShown(), 0);
    QCOMPARE(stack.undoText(), QStringLiteral("初期設定")); // the roster itself, a step of its own
    w.actions().redo->trigger();
    QCOMPARE(names(0), firstPage);
    QCOMPARE(names(1), secondPage);
    QCOMPARE(fx.pageShown(), 0);
}

void MainWindowTest::startsOnStoredGradeAtLastPage()
{
    Fixture fx;
    // Init=2 starts on grade 2 and on its last page, index 2 of three, whose marker cell reads
    // "p2"; no box is said since the file exists.
    fx.writeSettings("[Window]\r\nInit=2\r\n");
    fx.writePages(2, {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
    MainWindow &w = fx.start();
    QVERIFY(fx.msg.infos.isEmpty());
    QVERIFY(w.gradeButton(2)->isChecked());
    QVERIFY(!w.gradeButton(1)->isChecked());
    QCOMPARE(w.tabs().count(), 3);
    QCOMPARE(w.tabs().currentIndex(), 2);
    QCOMPARE(fx.pageShown(), 2);
    QCOMPARE(fx.grid().text(1, 2), QStringLiteral("p2"));
}

void MainWindowTest::gradeButtonAlreadyDownWritesNothing()
{
    Fixture fx;
    MainWindow &w = fx.start();
    // Typed into the grid only; a click on the grade already shown must neither save nor reload
    // the page, so no file appears and the text survives.
    fx.grid().setText(5, 5, QStringLiteral("7"));
    w.gradeButton(1)->click();
    QVERIFY(w.gradeButton(1)->isChecked());
    QVERIFY(!QFileInfo::exists(fx.pageFile(1)));
    QCOMPARE(fx.grid().text(5, 5), QStringLiteral("7"));
}

void MainWindowTest::gradeSwitchShowsAndAutosaveWrites()
{
    Fixture fx;
    fx.writePages(2, {QStringLiteral("二年A"), QStringLiteral("二年B")});
    MainWindow &w = fx.start();
    // writeCell takes (column, row) and records an undo step, which the later checks rely on.
    w.pages().writeCell(3, 4, QStringLiteral("5"));
    w.gradeButton(2)->click();
    QVERIFY(w.gradeButton(2)->isChecked());
    QCOMPARE(fx.gradeShown(), 2);
    QCOMPARE(w.tabs().tabText(1), QStringLiteral("二年B"));
    QCOMPARE(w.tabs().currentIndex(), 1);
    QCOMPARE(fx.grid().text(1, 2), QStringLiteral("p1"));
    QCOMPARE(fx.grid().text(3, 4), QString());
    // The switch is a change of view: nothing written, the step kept.
    QVERIFY(!QFileInfo::exists(fx.pageFile(1)));
    QVERIFY(w.actions().undo->isEnabled());

    // The autosave writes the grade-1 page, typed cell included, within
    // its wait, and the status bar says so.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(fx.pageFile(1)), 2 * MainWindow::kAutoSaveDelayMs);
    const test::DiskPages back = test::ReadPagesBack(fx.dir.path() + QLatin1Char('/'), 1);
    QVERIFY(back.loaded);
    // writeCell(3, 4) is column 3, row 4, so it reads back as cell(page 0, row 4, column 3).
    QCOMPARE(back.cell(0, 4, 3), QStringLiteral("5"));
    QCOMPARE(back.cell(0, 1, 0), QStringLiteral("教　科"));
    QVERIFY2(w.saveStatus()->text().startsWith(QStringLiteral("保存しました")), qPrintable(w.saveStatus()->text()));
    // Grade 2 was only looked at: its file is as it was written.
    QCOMPARE(test::ReadPagesBack(fx.dir.path() + QLatin1Char('/'), 2).PageNames,
             (QStringList{QStringLiteral("二年A"), QStringLiteral("二年B")}));
}

// A file that cannot be written keeps its changes in memory: the failure is
// told once, every later autosave tries again without a word, the status bar
// says it, and once the file can be written the next edit's save writes it.
void MainWindowTest::failedAutosaveIsToldOnceAndTriedAgain()
{
    Fixture fx;
    MainWindow &w = fx.start();
    // A folder where the page file should go: the save cannot replace it.
    QVERIFY(QDir().mkpath(fx.pageFile(1)));
    fx.msg.clear();
    w.pages().writeCell(2, 6, QStringLiteral("3"));
    // Exactly one error arrives within the wait, naming the grade-1 file and saying the changes
    // are still held.
    QTRY_COMPARE_WITH_TIMEOUT(fx.msg.errors.size(), 1, 2 * MainWindow::kAutoSaveDelayMs);
    QVERIFY2(fx.msg.errors[0].contains(kBase + QStringLiteral(".da1"))
                 && fx.msg.errors[0].contains(QStringLiteral("変更は消えていません")),
             qPrintable(fx.msg.errors[0]));
    QVERIFY2(w.saveStatus()->text().startsWith(QStringLiteral("保存できませんでした")),
             qPrintable(w.saveStatus()->text()));
    // Grade 3's file appearing shows a later autosave ran; the error count staying at one shows
    // grade 1's renewed failure was not said again.
    w.gradeButton(3)->click();
    w.pages().writeCell(3, 2, QStringLiteral("2"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(fx.pageFile(3)), 2 * MainWindow::kAutoSaveDelayMs);
    QCOMPARE(fx.msg.errors.size(), 1); // tried again, quietly

    // Once the directory is gone, the save started by the next edit also writes grade 1's held
    // change, and its path must now be a regular file.
    QVERIFY(QDir(fx.pageFile(1)).removeRecursively());
    w.pages().writeCell(4, 2, QStringLiteral("1"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(fx.pageFile(1)).isFile(), 2 * MainWindow::kAutoSaveDelayMs);
    QCOMPARE(fx.msg.errors.size(), 1);
    QCOMPARE(test::ReadPagesBack(fx.dir.path(), 1, kBase).cell(0, 6, 2), QStringLiteral("3"));
    QCOMPARE(test::ReadPagesBack(fx.dir.path(), 3, kBase).cell(0, 2, 4), QStringLiteral("1"));
    QVERIFY(w.saveStatus()->text().startsWith(QStringLiteral("保存しました")));
}

// Undo works on after an autosave, and what it takes back is saved in turn.
void MainWindowTest::undoAfterAutosaveIsSavedInTurn()
{
    Fixture fx;
    MainWindow &w = fx.start();
    w.pages().writeCell(2, 6, QStringLiteral("3"));
    // saveNow writes at once, so the undone value can only reach the file through a later
    // autosave, and the redone one through another.
    QVERIFY(w.saveNow());
    QCOMPARE(test::ReadPagesBack(fx.dir.path(), 1, kBase).cell(0, 6, 2), QStringLiteral("3"));
    w.actions().undo->trigger();
    QCOMPARE(fx.cell(0, 6, 2), QString());
    QTRY_COMPARE_WITH_TIMEOUT(test::ReadPagesBack(fx.dir.path(), 1, kBase).cell(0, 6, 2), QString(),
                              2 * MainWindow::kAutoSaveDelayMs);
    w.actions().redo->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(test::ReadPagesBack(fx.dir.path(), 1, kBase).cell(0, 6, 2), QStringLiteral("3"),
                              2 * MainWindow::kAutoSaveDelayMs);
}

void MainWindowTest::addPageAndReturnKeepsEverything()
{
    Fixture fx;
    MainWindow &w = fx.start();
    GridWidget &g = fx.grid();
    // Four kinds of entry that must survive a round trip to another page: period number, subject,
    // a replaced teacher name and a class cell.
    g.setText(1, 0, QStringLiteral("１"));     // period number from the date dialog
    g.setText(1, 1, QStringLiteral("国"));
    g.setText(0, 5, QStringLiteral("代わりの先生")); // teacher column change
    g.setText(1, 5, QStringLiteral("補"));     // typed text
    // A new page is shown at once as tab 1, named 新規, with headers but no subjects.
    w.actions().addPage->trigger();
    QCOMPARE(w.tabs().count(), 2);
    QCOMPARE(w.tabs().currentIndex(), 1);
    QCOMPARE(w.tabs().tabText(1), QStringLiteral("新規"));
    QCOMPARE(g.text(1, 1), QString());
    QCOMPARE(g.text(0, 1), QStringLiteral("教　科"));
    g.setText(2, 3, QStringLiteral("4"));

    w.tabs().setCurrentIndex(0);
    QCOMPARE(fx.pageShown(), 0);
    QCOMPARE(g.text(1, 0), QStringLiteral("１"));
    QCOMPARE(g.text(1, 1), QStringLiteral("国"));
    QCOMPARE(g.text(0, 5), QStringLiteral("代わりの先生"));
    QCOMPARE(g.text(1, 5), QStringLiteral("補"));
    w.tabs().setCurrentIndex(1);
    QCOMPARE(g.text(2, 3), QStringLiteral("4"));
}

void MainWindowTest::deletePages_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("namesAfter");
    QTest::addColumn<int>("shownAfter");
    QTest::addColumn<QString>("shownCell");
    // Which page shows after a delete: the next one when the first goes, the previous one
    // otherwise; shownCell is that page's marker.
    QTest::newRow("first of three") << 0 << QStringList{"B", "C"} << 0 << "p1";
    QTest::newRow("last of three") << 2 << QStringList{"A", "B"} << 1 << "p1";
    QTest::newRow("middle of three") << 1 << QStringList{"A", "C"} << 0 << "p0";
}

void MainWindowTest::deletePages()
{
    QFETCH(int, current);
    QFETCH(QStringList, namesAfter);
    QFETCH(int, shownAfter);
    QFETCH(QString, shownCell);
    Fixture fx;
    fx.writePages(1, {"A", "B", "C"});
    MainWindow &w = fx.start();
    {
        Page third = fx.doc().page(1, 2);
        third.captions[0] = QStringLiteral("6/13(木)");
        fx.doc().setPage(1, 2, third);
    }
    w.tabs().setCurrentIndex(current);
    // The first request is answered no and changes nothing; the second is carried out, as the
    // counts below show.
    fx.msg.answers = {false};
    w.actions().deletePage->trigger();
    QCOMPARE(fx.msg.questions, QStringList{QStringLiteral("このページを削除してもいいですか？")});
    QCOMPARE(w.tabs().count(), 3);

    w.actions().deletePage->trigger();
    QCOMPARE(fx.pageNames(), namesAfter);
    QCOMPARE(w.tabs().count(), 2);
    QCOMPARE(w.tabs().currentIndex(), shownAfter);
    QCOMPARE(fx.pageShown(), shownAfter);
    QCOMPARE(fx.grid().text(1, 2), shownCell);
    // The page is gone from the document, not only from the tabs.
    QCOMPARE(fx.doc().pageCount(1), 2);
    // With the first page gone the old third page is index 1, so its caption is found at extra(1,
    // 0).
    if (current == 0)
        QCOMPARE(fx.extra(1, 0), QStringLiteral("6/13(木)"));
}

void MainWindowTest::blankOnlyPage()
{
    Fixture fx;
    {
        // The roster names 山田 as grade 1's teacher before the start, so the page's name column is
        // filled from it.
        test::YearData m = fx.folderModel();
        m.teacher(1, 1) = QStringLiteral("山田");
        SaveRoster(m);
    }
    MainWindow &w = fx.start();
    GridWidget &g = fx.grid();
    w.pages().renamePage(QStringLiteral("期末"));
    g.setText(1, 0, QStringLiteral("１"));
    g.setText(1, 1, QStringLiteral("国"));
    g.setText(1, 2, QStringLiteral("2"));
    g.setText(1, 3, QStringLiteral("2"));
    {
        Page first = fx.doc().page(1, 0);
        first.captions[0] = QStringLiteral("6/13(木)");
        fx.doc().setPage(1, 0, first);
    }
    QCOMPARE(w.dayLabels()[0]->text(), QStringLiteral("6/13(木)"));
    // Column 1 holds 2 on rows 2 and 3, so both cells are flagged before the page is blanked.
    w.pages().checkDuplicates();
    QVERIFY(g.highlight(1, 2));

    fx.msg.answers = {true};
    // Deleting the only page is refused, and the yes answer blanks it instead.
    w.actions().deletePage->trigger();
    QCOMPARE(fx.msg.questions, QStringList{QStringLiteral("このページは、削除できません。\n\nこのページを白紙にしますか？")});
    QCOMPARE(w.tabs().count(), 1);
    QCOMPARE(w.tabs().tabText(0), QStringLiteral("新規"));
    QCOMPARE(g.text(1, 0), QString());
    QCOMPARE(g.text(1, 1), QString());
    QCOMPARE(g.text(1, 2), QString());
    // Blanking keeps the roster's teacher in the name column while clearing periods, subjects and
    // class numbers, and drops the page name to 新規.
    QCOMPARE(g.text(0, 2), QStringLiteral("山田"));
    QVERIFY(!g.highlight(1, 2) && !g.highlight(1, 3));
    QCOMPARE(w.dayLabels()[0]->text(), QString());
    QCOMPARE(fx.extra(0, 0), QString());
    // Shown again: no dates come back for a page without periods.
    w.pages().showPage();
    QCOMPARE(w.dayLabels()[0]->text(), QString());
}

void MainWindowTest::twelvePageLimit()
{
    Fixture fx;
    MainWindow &w = fx.start();
    fx.msg.clear();
    // Eleven additions on top of the start page make twelve; the thirteenth is refused with one
    // box.
    for (int i = 1; i < 12; ++i)
        w.actions().addPage->trigger();
    QCOMPARE(w.tabs().count(), 12);
    QVERIFY(fx.msg.infos.isEmpty());
    w.actions().addPage->trigger();
    QCOMPARE(w.tabs().count(), 12);
    QCOMPARE(fx.doc().pageCount(fx.gradeShown()), 12);
    QCOMPARE(fx.msg.infos, QStringList{QStringLiteral("ページ数は、最大12ページです。\nこれ以上、ページをふやすことはできません。")});
}

void MainWindowTest::renameCutsName()
{
    Fixture fx;
    MainWindow &w = fx.start();
    // The name is cut to the length the program stores, and the same cut shows in the tab, the
    // document and the file.
    w.pages().renamePage(QStringLiteral("a一学期中間"));
    QCOMPARE(w.tabs().tabText(0), QStringLiteral("a一学期中"));
    QCOMPARE(fx.pageNames()[0], QStringLiteral("a一学期中"));
    w.close();
    const test::DiskPages back = test::ReadPagesBack(fx.dir.path() + QLatin1Char('/'), 1);
    QCOMPARE(back.PageNames, QStringList{QStringLiteral("a一学期中")});
}

void MainWindowTest::duplicatesHighlighted()
{
    Fixture fx;
    MainWindow &w = fx.start();
    GridWidget &g = fx.grid();
    // A column is a period and rows from 2 on are teachers: column 3 has 2 on rows 4 and 9, a
    // clash, while row 4's 2 in column 4 is another period.
    g.setText(3, 4, QStringLiteral("2"));
    g.setText(3, 9, QStringLiteral("2"));
    g.setText(4, 4, QStringLiteral("2"));   // same class, another period
    // 0 and ☆ repeated in one period are never flagged; 3 and 03 count as the same number, so all
    // three cells of column 7 are flagged.
    g.setText(5, 2, QStringLiteral("0"));
    g.setText(5, 3, QStringLiteral("0"));
    g.setText(6, 2, QStringLiteral("☆"));
    g.setText(6, 3, QStringLiteral("☆"));
    g.setText(7, 2, QStringLiteral("3"));
    g.setText(7, 3, QStringLiteral("03"));
    g.setText(7, 4, QStringLiteral("3"));
    w.pages().checkDuplicates();
    QVERIFY(g.highlight(3, 4) && g.highlight(3, 9));
    QVERIFY(!g.highlight(4, 4));
    QVERIFY(!g.highlight(5, 2) && !g.highlight(5, 3));
    QVERIFY(!g.highlight(6, 2) && !g.highlight(6, 3));
    QVERIFY(g.highlight(7, 2) && g.highlight(7, 3) && g.highlight(7, 4));

    // Emptying one cell of the pair clears the other at once.
    g.setCurrentCell(3, 9);
    w.pages().clearSelection();
    QCOMPARE(fx.cell(0, 9, 3), QString());
    QVERIFY(!g.highlight(3, 4));
}

void MainWindowTest::daySeparators()
{
    Fixture fx;
    // Taller than the grid's full height, so every row, row 31 included, is painted in the grab.
    fx.writeSettings("[Window]\r\nHeight=2000\r\n");
    MainWindow &w = fx.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    GridWidget &g = fx.grid();
    // Period numbers in columns 1 to 5: numbering starts again in column 3, so a day ends after
    // column 2, and column 5 ends the next day.
    const QStringList header{"１", "２", "１", "２", "３"};
    for (int i = 0; i < header.size(); ++i)
        g.setText(1 + i, 0, header[i]);
    g.setCurrentCell(10, 20); // keep the selection colours away
    const QImage img = g.viewport()->grab().toImage();
    const auto lineAfter = [&](int col, int row) {
        const QRect r = g.cellRect(col, row);
        // A separator shows as a black pixel just right of the cell's right edge, at its vertical
        // centre.
        return img.pixelColor(r.right() + 1, r.center().y()) == QColor(Qt::black);
    };
    // Columns 1 to 14 are checked at rows 5 and 31; the two header rows never get the line.
    for (int col = 1; col <= 14; ++col) {
        const bool expected = col == 2 || col == 5;
        QVERIFY2(lineAfter(col, 5) == expected, qPrintable(QString::number(col)));
        QVERIFY2(lineAfter(col, 31) == expected, qPrintable(QString::number(col)));
        QVERIFY2(!lineAfter(col, 0) && !lineAfter(col, 1), qPrintable(QString::number(col)));
    }
}

void MainWindowTest::widthRule_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("default height scrolls") << QByteArray("[Window]\r\nInit=1\r\n") << true;
    QTest::newRow("above the whole grid") << QByteArray("[Window]\r\nHeight=3000\r\n") << false;
}

void MainWindowTest::widthRule()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, scrolls);
    Fixture fx;
    if (!settings.isEmpty())
        fx.writeSettings(settings);
    MainWindow &w = fx.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The grid's full size is pinned, so any change to cell sizes shows here first.
    QCOMPARE(fx.grid().fullGridWidth(), 503);
    QCOMPARE(fx.grid().fullGridHeight(), 611);
    const int bar = w.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The width is the grid's full width, plus the scroll bar's width only while rows are hidden;
    // the default height of 400 is below the full height, so it scrolls.
    QCOMPARE(w.width(), w.fullWidth() + (scrolls ? bar : 0));
    QCOMPARE(w.maximumHeight(), w.fullHeight());
    QCOMPARE(w.height(), scrolls ? 400 : w.fullHeight());
    QCOMPARE(fx.grid().hasVerticalScrollRange(), scrolls);
    QVERIFY(!fx.grid().hasHorizontalScrollRange());
    // The tool bar fits the fixed width: no button hides behind its arrow.
    const auto *toolBar = w.findChild<QToolBar *>(QStringLiteral("mainToolBar"));
    QVERIFY(toolBar);
    for (QAction *action : toolBar->actions()) {
        if (!action->isSeparator())
            QVERIFY2(toolBar->widgetForAction(action)->isVisible(), qPrintable(action->text()));
    }

    // Only the height changes; the width follows the scroll bar.
    w.resize(w.width() + 200, w.fullHeight());
    QCOMPARE(w.width(), w.fullWidth());
    QVERIFY(!fx.grid().hasVerticalScrollRange());
    // Shrinking to 300 brings the bar back, and the width grows by its extent.
    w.resize(w.width(), 300);
    QCOMPARE(w.height(), 300);
    QCOMPARE(w.width(), w.fullWidth() + bar);
}

// Every tool button says in a sentence what it does; with names under the
// buttons (表示 menu) they go on two rows, all of them still visible, and
// the grid keeps its rows.
void MainWindowTest::toolButtonsSayWhatTheyDo()
{
    Fixture fx;
    fx.writeSettings("[Window]\r\nInit=1\r\n");
    MainWindow &w = fx.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *first = w.findChild<QToolBar *>(QStringLiteral("mainToolBar"));
    auto *second = w.findChild<QToolBar *>(QStringLiteral("secondToolBar"));
    QVERIFY(first && second);
    const QList<QAction *> all = first->actions();
    for (QAction *a : all) {
        if (a->isSeparator())
            continue;
        QWidget *button = first->widgetForAction(a);
        // The tip comes from the action, or from its button when the action has none; it must
        // contain the full-width colon and end with 。.
        const QString tip = a->toolTip().isEmpty() && button ? button->toolTip() : a->toolTip();
        QVERIFY2(tip.contains(QStringLiteral("：")) && tip.endsWith(QStringLiteral("。")), qPrintable(tip));
        // Widget actions are left out of the status tip check; every other action's status tip
        // must equal its tool tip.
        if (!qobject_cast<QWidgetAction *>(a))
            QCOMPARE(a->statusTip(), tip);
    }

    const int gridHeight = fx.grid().height();
    const int maxBefore = w.maximumHeight();
    // Names under the buttons move some actions to a second bar; the window's maximum height grows
    // while the grid keeps its height.
    w.actions().toolCaptions->setChecked(true);
    QVERIFY(second->isVisible());
    QVERIFY(second->actions().contains(w.actions().addPage));
    QVERIFY(second->actions().contains(w.actions().printSheets));
    QVERIFY(w.maximumHeight() > maxBefore);
    QCOMPARE(fx.grid().height(), gridHeight);
    for (QToolBar *bar : {first, second}) {
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        for (QAction *a : bar->actions()) {
            if (!a->isSeparator())
                QVERIFY2(bar->widgetForAction(a)->isVisible(), qPrintable(a->text()));
        }
    }
    // With captions on, the window is still no wider than the grid plus a scroll bar.
    QVERIFY(w.width() <= w.fullWidth() + w.style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    // Kept for the next start.
    w.close();
    // The setting reaches the settings file at close and is read back at the next start.
    QVERIFY(readAll(fx.paths().settingsPath).contains("ToolCaptions=1"));
    fx.window.reset();
    MainWindow &again = fx.start();
    QVERIFY(again.actions().toolCaptions->isChecked());
    // Turning captions off empties the second bar and hands all its actions back, so the first bar
    // again has as many as it had at the start.
    again.actions().toolCaptions->setChecked(false);
    auto *secondAgain = again.findChild<QToolBar *>(QStringLiteral("secondToolBar"));
    QVERIFY(secondAgain->actions().isEmpty());
    QVERIFY(!secondAgain->isVisible());
    QCOMPARE(again.findChild<QToolBar *>(QStringLiteral("mainToolBar"))->actions().size(), all.size());
}

void MainWindowTest::unreadablePageFileIsNotOverwritten()
{
    Fixture fx;
    QStringList thirteen;
    for (int i = 0; i < 13; ++i)
        thirteen << QStringLiteral("P%1").arg(i);
    // Thirteen pages cannot be written by the program; build the bytes.
    QByteArray bytes;
    // Each page is a name line followed by 32 lines of 14 commas, written by hand since the
    // program itself refuses a thirteenth page.
    for (int p = 0; p < 13; ++p) {
        bytes += "P" + QByteArray::number(p) + ",,,\r\n";
        for (int r = 0; r < 32; ++r)
            bytes += QByteArray(14, ',') + "\r\n";
    }
    QFile f(fx.pageFile(1));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    MainWindow &w = fx.start();
    QCOMPARE(fx.msg.errors, QStringList{QStringLiteral("監督2025.da1 の 397 行目: ページは 12 ページまでです。ここから後は読み込んでいません")});
    QCOMPARE(fx.msg.infos.size(), 1);
    QVERIFY(fx.msg.infos[0].contains(kBase + QStringLiteral(".da1")));
    QVERIFY(w.tabs().count() >= 1);
    // An edit and a close on a file that was only partly read must leave its bytes as they were.
    fx.grid().setText(1, 2, QStringLiteral("x"));
    w.close();
    QCOMPARE(readAll(fx.pageFile(1)), bytes);
}

void MainWindowTest::pageNameDialogTakesTypedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    // A comma typed after 新規 becomes full-width, the wave dash look-alike becomes the full-width
    // tilde, and text with an emoji is refused whole with one beep.
    QTest::newRow("comma becomes full-width") << QStringLiteral(",2") << QStringLiteral("新規，2") << 0;
    QTest::newRow("wave dash look-alike") << QStringLiteral("1〜2") << QStringLiteral("新規1～2") << 0;
    QTest::newRow("emoji refused") << QStringLiteral("期末😀") << QStringLiteral("新規") << 1;
}

void MainWindowTest::pageNameDialogTakesTypedText()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    FakeMessenger msg;
    PageNameDialog dialog(QStringLiteral("新規"), msg);
    dialog.show();
    QLineEdit *edit = dialog.edit();
    edit->setFocus();
    // The cursor goes to the end, so typed text follows 新規 as each row's expected text shows.
    edit->end(false);
    typeText(edit, typed);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(msg.beeps, beeps);
}

void MainWindowTest::helpAndVersionBox()
{
    Fixture fx;
    MainWindow &w = fx.start();
    fx.msg.clear();
    // Without a help file beside the program, F1 opens the manual that
    // comes with it, once however often it is pressed.
    QVERIFY(!w.helpWindow());
    // F1 is sent to the grid, so the window must be active before the key counts.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w.grid(), Qt::Key_F1);
    QVERIFY(w.helpWindow());
    QVERIFY(w.helpWindow()->isVisible());
    HelpWindow *help = w.helpWindow();
    help->close();
    w.actions().helpContents->trigger();
    // The help window closed earlier is shown again, not built anew.
    QCOMPARE(w.helpWindow(), help);
    QVERIFY(help->isVisible());
    QVERIFY(fx.msg.infos.isEmpty());

    AboutDialog box(&w);
    QCOMPARE(box.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    QCOMPARE(box.versionLabel()->text(), QStringLiteral("Ver. 1.21"));
    // The about box has a fixed size, pinned here.
    QCOMPARE(box.size(), QSize(352, 161));
}

void MainWindowTest::sheetsCommandListsThePageAsShown()
{
    Fixture fx;
    fx.writePages(1, {"一", "二"});
    MainWindow &w = fx.start();
    QVERIFY(w.actions().printSheets->isEnabled());
    // Entered in the grid only: the dialog must see the page as shown.
    fx.grid().setText(3, 0, QStringLiteral("１"));
    fx.grid().setText(3, 1, QStringLiteral("英"));
    QStringList listed;
    QString title;
    QPoint offset;
    // Queued before the trigger, so it runs inside the sheet dialog's modal loop and reads its
    // title, place and period list.
    QTimer::singleShot(0, [&] {
        if (auto *d = qobject_cast<SheetPrintDialog *>(QApplication::activeModalWidget())) {
            title = d->windowTitle();
            offset = d->pos() - w.pos();
            for (int i = 0; i < d->periodList()->count(); ++i)
                listed << d->periodList()->item(i)->text();
            d->closeButton()->click();
        }
    });
    w.actions().printSheets->trigger();
    QCOMPARE(title, QStringLiteral("監督票 印刷"));
    // Only the period with a subject is listed, its text being two spaces and the subject typed in
    // the grid.
    QCOMPARE(listed, QStringList{QStringLiteral("  英")});
    // The dialog opens 50 pixels right of and below the main window's corner.
    QCOMPARE(offset, QPoint(50, 50));
    // Opening the dialog stored the grid's entries: the subject at grid (3, 1) is now page cell
    // (row 1, column 3).
    QCOMPARE(fx.cell(fx.pageShown(), 1, 3), QStringLiteral("英"));
}

void MainWindowTest::paletteSurvivesRestart()
{
    Fixture fx;
    {
        test::YearData m = fx.folderModel();
        // Four classes in every grade give the palette its buttons before the start.
        m.ClassCounts = {4, 4, 4};
        SaveClasses(m);
    }
    {
        MainWindow &w = fx.start();
        NumberPalette &palette = w.numberPalette();
        palette.show();
        palette.move(700, 120);
        // A user caption typed in place: 文字列 from the button's pop-up.
        QToolButton *user = palette.markButton(4);
        // A right press and release on the fifth mark button opens its pop-up for user captions.
        QTest::mousePress(user, Qt::RightButton);
        QTest::mouseRelease(user, Qt::RightButton);
        QMenu *menu = palette.userMarkMenu();
        QVERIFY(menu->isVisible());
        QCoreApplication::processEvents();
        // One Down key lands on the 文字列 entry, which opens the caption editor in place.
        QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction()->text(), QStringLiteral("文字列"));
        QTest::keyClick(menu, Qt::Key_Return);
        QLineEdit *edit = palette.captionEditor();
        QVERIFY(edit->isVisible());
        typeText(edit, QStringLiteral("補"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(user->text(), QStringLiteral("補"));
        // Command button 9 turns automatic mode on; the close turns it off, so the next start
        // comes up manual.
        palette.commandButton(9)->click(); // 自動
        QVERIFY(palette.isAutomatic());
        w.close();
        QVERIFY(!palette.isAutomatic());
    }
    // The caption is kept as the raw bytes the settings file holds on its Button4 line.
    QVERIFY(readAll(fx.paths().settingsPath).contains(QByteArray("Button4=\x95\xe2\r\n")));

    FakeMessenger msg;
    // A second window on the same paths, never shown: the palette's captions, place and mode are
    // set from the settings at construction.
    MainWindow w(fx.paths(), msg, kToday);
    NumberPalette &palette = w.numberPalette();
    QCOMPARE(palette.markButton(4)->text(), QStringLiteral("補"));
    QCOMPARE(palette.markButton(3)->text(), QString());
    QCOMPARE(palette.pos(), QPoint(700, 120));
    QVERIFY(!palette.isAutomatic());
    QCOMPARE(palette.windowTitle(), QStringLiteral("手動"));
}

void MainWindowTest::captionFromSettingsFollowsTypingRules()
{
    Fixture fx;
    // A caption read from the settings follows the same rule as typing: its comma becomes
    // full-width.
    fx.writeSettings("[Window]\r\nButton3=A,B\r\n");
    MainWindow &w = fx.start();
    QCOMPARE(w.numberPalette().markButton(3)->text(), QStringLiteral("A，B"));
}

void MainWindowTest::textEditingEndsWhenThePageChanges()
{
    Fixture fx;
    fx.writePages(1, {"A", "B"});
    MainWindow &w = fx.start();
    GridWidget &g = fx.grid();
    const QPoint cell = g.cellRect(1, 2).center();
    // A click then a double-click put cell (1, 2) in the always-shown editor.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cell);
    QVERIFY(g.alwaysShowEditor());
    QLineEdit *editor = g.editor();
    QVERIFY(editor);
    editor->end(false);
    typeText(editor, QStringLiteral("補"));

    // Clicking tab 0 ends editing and stores the typed text on page 1 before the switch, so Escape
    // afterwards has nothing to take back on page 0.
    QTest::mouseClick(&w.tabs(), Qt::LeftButton, {}, w.tabs().tabRect(0).center());
    QCOMPARE(fx.pageShown(), 0);
    QVERIFY(!g.alwaysShowEditor());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &g, Qt::Key_Escape);
    QCOMPARE(g.text(1, 2), QStringLiteral("p0"));
    // Stored as page 1, row 2, column 1, which the grid shows at text(1, 2) once page 1 is back.
    QCOMPARE(fx.cell(1, 2, 1), QStringLiteral("p1補"));
    w.tabs().setCurrentIndex(1);
    QCOMPARE(g.text(1, 2), QStringLiteral("p1補"));
}

void MainWindowTest::gradeSwitchRefitsAutomaticPalette()
{
    Fixture fx;
    {
        test::YearData m = fx.folderModel();
        // Five classes in grade 1 and three in grade 2, so the palette must change its range on
        // the switch.
        m.ClassCounts = {5, 3, 3};
        SaveClasses(m);
    }
    MainWindow &w = fx.start();
    NumberPalette &palette = w.numberPalette();
    palette.commandButton(9)->click(); // 自動
    // Command buttons count from 0, so button 4 is ５; grade 2's three classes restart the count at
    // 1, keep ３ (button 2) and disable ４ (button 3).
    palette.commandButton(4)->click(); // ５ is the next number
    QCOMPARE(palette.autoNumber(), 5);
    w.gradeButton(2)->click();
    QCOMPARE(fx.gradeShown(), 2);
    QVERIFY(palette.isAutomatic());
    QCOMPARE(palette.autoNumber(), 1);
    QVERIFY(palette.commandButton(2)->isEnabled());
    QVERIFY(!palette.commandButton(3)->isEnabled());
}

void MainWindowTest::teacherPopUpDeletesName()
{
    Fixture fx;
    fx.start();
    GridWidget &g = fx.grid();
    g.setText(0, 7, QStringLiteral("佐藤"));
    // Right button on a data cell or a header opens nothing.
    for (const QPoint &c : {QPoint(3, 7), QPoint(0, 1), QPoint(2, 0)}) {
        QTest::mousePress(g.viewport(), Qt::RightButton, {}, g.cellRect(c.x(), c.y()).center());
        QTest::mouseRelease(g.viewport(), Qt::RightButton, {}, g.cellRect(c.x(), c.y()).center());
        QVERIFY(!qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    }
    QTest::mousePress(g.viewport(), Qt::RightButton, {}, g.cellRect(0, 7).center());
    QTest::mouseRelease(g.viewport(), Qt::RightButton, {}, g.cellRect(0, 7).center());
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // Only a name cell opens the five-entry menu, whose first entry deletes the name.
    QCOMPARE(menu->actions().size(), 5);
    QCOMPARE(menu->actions()[0]->text(), QStringLiteral("削除"));
    QCOMPARE(menu->actions()[1]->text(), QStringLiteral("教師名"));
    QVERIFY(menu->actions()[2]->isSeparator());
    QCOMPARE(menu->actions()[3]->text(), QStringLiteral("不在・出張..."));
    QCOMPARE(menu->actions()[4]->text(), QStringLiteral("当日欠勤..."));
    QVERIFY(menu->actions()[4]->isEnabled());
    menu->actions()[0]->trigger();
    menu->close();
    QCOMPARE(g.text(0, 7), QString());
}

void MainWindowTest::closeSavesAndRetriesFailedFiles_data()
{
    QTest::addColumn<bool>("retry");
    QTest::newRow("try again") << true;
    QTest::newRow("quit without them") << false;
}

void MainWindowTest::closeSavesAndRetriesFailedFiles()
{
    QFETCH(bool, retry);
    // Removes the obstacle before answering, as a teacher would after
    // reading the message.
    struct Answering : FakeMessenger {
        std::function<void()> beforeAnswer;
        // Runs the obstacle's removal just before answering, so a retry finds the file writable.
        bool choose(QWidget *parent, const QString &text, const QString &a, const QString &b) override
        {
            if (beforeAnswer)
                beforeAnswer();
            return FakeMessenger::choose(parent, text, a, b);
        }
    };
    QTemporaryDir dir;
    Answering msg;
    // Built without the fixture so the messenger can be this subclass; the data folder keeps its
    // trailing slash.
    const AppPaths paths{dir.path() + QLatin1Char('/'), dir.path() + QStringLiteral("/vigilo.ini"),
                         dir.path() + QStringLiteral("/vigilo.hlp")};
    MainWindow w(paths, msg, kToday);
    w.show();
    w.grid().setText(1, 3, QStringLiteral("8"));
    const QString classFile = dir.path() + QLatin1Char('/') + kBase + QStringLiteral(".cls");
    // A directory at the class file's path makes only that file fail on close.
    QVERIFY(QDir().mkpath(classFile));
    msg.clear();
    msg.answers = {retry};
    msg.beforeAnswer = [&] { QDir(classFile).removeRecursively(); };
    w.close();

    // One question names the class file; the window closes whichever way it is answered, and the
    // file exists only after a retry.
    QCOMPARE(msg.questions.size(), 1);
    QVERIFY(msg.questions[0].contains(kBase + QStringLiteral(".cls")));
    QVERIFY(!w.isVisible());
    QCOMPARE(QFileInfo(classFile).isFile(), retry);
    // The other files were written in the first round.
    QVERIFY(QFileInfo(paths.settingsPath).isFile());
    const test::DiskPages back = test::ReadPagesBack(paths.dataDir, 1);
    QVERIFY(back.loaded);
    QCOMPARE(back.cell(0, 3, 1), QStringLiteral("8"));
}

void MainWindowTest::explicitSaveWritesWhatCloseWrites()
{
    Fixture fx;
    MainWindow &w = fx.start();
    QAction *save = w.actions().save;
    QCOMPARE(save->text(), QStringLiteral("上書き保存(&S)"));
    QCOMPARE(save->shortcut(), QKeySequence(QKeySequence::Save));
    // The save action sits in the first menu and on the tool bar, with an icon.
    QVERIFY(w.menuBar()->actions().value(0)->menu()->actions().contains(save));
    QVERIFY(w.toolBar()->actions().contains(save));
    QVERIFY(!save->icon().isNull());

    // The typed value exists only in the grid and the roster change only in the document; Ctrl+S
    // must write both.
    fx.grid().setText(1, 3, QStringLiteral("8")); // in the grid only, as typed text is
    Roster roster = fx.doc().roster();
    roster[0] = QStringLiteral("山田");
    fx.doc().setRoster(roster);
    fx.msg.clear();
    // The window must be active for the Ctrl+S shortcut to reach it.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fx.msg.errors, QStringList());
    QVERIFY(w.isVisible());
    QVERIFY(readAll(fx.pageFile(1)).contains(",8,"));
    QVERIFY(QFileInfo::exists(fx.file(kBase + QStringLiteral(".cls"))));
    QVERIFY(QFileInfo::exists(fx.file(kBase + QStringLiteral(".dat"))));
    QVERIFY(readAll(fx.paths().settingsPath).contains("Init=1"));

    // The program goes on as before: more work, and the close saves it too.
    fx.grid().setText(2, 3, QStringLiteral("9"));
    w.close();
    // Grid cells (1, 3) and (2, 3) are columns 1 and 2 of row 3, so they lie next to each other in
    // the saved line.
    QVERIFY(readAll(fx.pageFile(1)).contains(",8,9,"));
}

void MainWindowTest::explicitSaveReportsFailureOnce()
{
    Fixture fx;
    MainWindow &w = fx.start();
    const QString classFile = fx.file(kBase + QStringLiteral(".cls"));
    QVERIFY(QDir().mkdir(classFile));
    fx.msg.clear();
    w.actions().save->trigger();
    // One error with the native path and no question: an explicit save offers no retry, unlike a
    // close, and the other files are still written.
    QCOMPARE(fx.msg.errors.size(), 1);
    QVERIFY(fx.msg.errors[0].contains(QDir::toNativeSeparators(classFile)));
    QVERIFY(fx.msg.questions.isEmpty());
    QVERIFY(QFileInfo::exists(fx.pageFile(1))); // the rest was written
    QVERIFY(QDir(classFile).removeRecursively());
}

void MainWindowTest::sessionEndSaves_data()
{
    QTest::addColumn<bool>("mayAsk");
    QTest::newRow("session allows a message") << true;
    QTest::newRow("no interaction allowed") << false;
}

// Log-out saves everything and leaves the window open (the session manager
// ends the program, or the log-out is cancelled and the work goes on).
void MainWindowTest::sessionEndSaves()
{
    QFETCH(bool, mayAsk);
    Fixture fx;
    MainWindow &w = fx.start();
    fx.grid().setText(1, 3, QStringLiteral("7"));
    const QString classFile = fx.file(kBase + QStringLiteral(".cls"));
    QVERIFY(QDir().mkdir(classFile));
    fx.msg.clear();
    // Every file is saved and the window stays open; the class file's failure is said only when
    // the session lets the program ask.
    w.saveForSession(mayAsk);
    QVERIFY(w.isVisible());
    QVERIFY(readAll(fx.pageFile(1)).contains(",7,"));
    QVERIFY(QFileInfo::exists(fx.paths().settingsPath));
    QVERIFY(fx.msg.questions.isEmpty());
    QCOMPARE(fx.msg.errors.size(), mayAsk ? 1 : 0);
    QVERIFY(QDir(classFile).removeRecursively());
}

void MainWindowTest::readOnlyFolderOffersCopyAtClose_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("copy");
    QTest::newRow("save elsewhere") << true << true;
    QTest::newRow("quit without saving") << true << false;
    QTest::newRow("nothing to save") << false << false;
}

// The folder is writable here; the window is told otherwise, as the start
// tells it when the probe fails.
void MainWindowTest::readOnlyFolderOffersCopyAtClose()
{
    QFETCH(bool, edited);
    QFETCH(bool, copy);
    Fixture fx;
    fx.writePages(1, {QStringLiteral("一")});
    fx.writePages(3, {QStringLiteral("三")});
    const QByteArray grade1 = readAll(fx.pageFile(1));
    AppPaths paths = fx.paths();
    // Marks the folder read-only as a failed start-up probe would, while the folder itself stays
    // writable.
    paths.readOnlyError = EROFS;
    fx.window = std::make_unique<MainWindow>(paths, fx.msg, kToday);
    MainWindow &w = *fx.window;
    w.show();
    // One box at the start says nothing can be saved here, yet the page data are read.
    QCOMPARE(fx.msg.infos.size(), 1);
    QVERIFY2(fx.msg.infos[0].contains(QStringLiteral("保存できません")), qPrintable(fx.msg.infos[0]));
    QCOMPARE(fx.grid().text(1, 2), QStringLiteral("p0")); // the data were read

    QTemporaryDir elsewhere;
    if (edited) {
        fx.grid().setText(2, 2, QStringLiteral("new"));
        // The autosave cannot write here and says so where the teacher looks.
        QVERIFY(!w.saveNow());
        QVERIFY(w.saveStatus()->text().contains(QStringLiteral("保存できません")));
    }
    fx.msg.clear();
    fx.msg.answers = {copy};
    fx.msg.folder = elsewhere.path();
    w.close();
    QVERIFY(!w.isVisible());
    // The copy question comes only when there is something unsaved, and a folder is asked for only
    // after a yes.
    QCOMPARE(fx.msg.questions.size(), edited ? 1 : 0);
    QCOMPARE(fx.msg.folderRequests, copy ? 1 : 0);
    // The original grade-1 file is never touched, whichever way the question is answered.
    QCOMPARE(readAll(fx.pageFile(1)), grade1);
    if (copy) {
        // The copy holds the edited grade 1, grade 3 byte for byte and a settings file.
        QVERIFY(readAll(elsewhere.filePath(kBase + QStringLiteral(".da1"))).contains(",p0,new,"));
        QCOMPARE(readAll(elsewhere.filePath(kBase + QStringLiteral(".da3"))), readAll(fx.pageFile(3)));
        QVERIFY(QFileInfo::exists(elsewhere.filePath(QStringLiteral("vigilo.ini"))));
    } else {
        // Declining writes nothing anywhere, not even settings in the original folder.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList());
        QVERIFY(!QFileInfo::exists(fx.paths().settingsPath));
    }
}

void MainWindowTest::copyElsewhereAsksAndTakesTheFolder_data()
{
    QTest::addColumn<QStringList>("there");      // files in the chosen folder
    QTest::addColumn<bool>("heldByOther");       // another copy works there at first
    QTest::addColumn<QStringList>("replaced");   // named in the question, empty: none asked
    QTest::addColumn<QString>("otherYear");      // said in the question
    const QString settings = QStringLiteral("vigilo.ini");
    QTest::newRow("empty folder") << QStringList() << false << QStringList() << QString();
    QTest::newRow("settings of another setup") << QStringList{settings} << false << QStringList{settings}
                                               << QString();
    QTest::newRow("another year's plans")
        << QStringList{settings, QStringLiteral("監督2019.da1"), QStringLiteral("監督2019.dat")} << false
        << QStringList{settings} << QStringLiteral("2019年度");
    QTest::newRow("this year's file") << QStringList{kBase + QStringLiteral(".da2")} << false
                                      << QStringList{kBase + QStringLiteral(".da2")} << QString();
    QTest::newRow("another copy works there") << QStringList() << true << QStringList() << QString();
}

// A save into another folder asks before it replaces anything there, and
// the program then works in that folder: its lock and beacon go along.
void MainWindowTest::copyElsewhereAsksAndTakesTheFolder()
{
    QFETCH(QStringList, there);
    QFETCH(bool, heldByOther);
    QFETCH(QStringList, replaced);
    QFETCH(QString, otherYear);
    Fixture fx;
    fx.writePages(1, {QStringLiteral("一")});
    AppPaths paths = fx.paths();
    paths.readOnlyError = EROFS;
    fx.window = std::make_unique<MainWindow>(paths, fx.msg, kToday);
    MainWindow &w = *fx.window;
    QStringList moves;
    // Records each folder the window moves to and refuses the first move when another copy is said
    // to hold it; the window then asks for a folder again.
    w.setFolderMover([&](const AppPaths &to) {
        moves << to.dataDir + QLatin1Char('|') + to.settingsPath;
        return !(heldByOther && moves.size() == 1);
    });
    w.show();

    QTemporaryDir elsewhere;
    const QByteArray foreign("not this program's");
    for (const QString &name : there) {
        QFile f(elsewhere.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(foreign);
    }
    fx.grid().setText(2, 2, QStringLiteral("new"));
    fx.msg.clear();
    fx.msg.folder = elsewhere.path();
    QVERIFY(w.saveAll());

    const QString dir = elsewhere.path() + QLatin1Char('/');
    const QString taken = dir + QLatin1Char('|') + dir + QStringLiteral("vigilo.ini");
    // A refused first move is followed by a second request for the same folder, so the target is
    // recorded twice.
    const QStringList expectedMoves = heldByOther ? QStringList{taken, taken} : QStringList{taken};
    QCOMPARE(moves, expectedMoves);
    QCOMPARE(fx.msg.errors.size(), heldByOther ? 1 : 0);
    if (heldByOther)
        QVERIFY2(fx.msg.errors[0].contains(QStringLiteral("もうひとつの Vigilo が使っています")),
                 qPrintable(fx.msg.errors[0]));
    // The read-only question (again after a folder in use), then maybe the
    // one about replacing.
    QCOMPARE(fx.msg.questions.size(), (heldByOther ? 2 : 1) + (replaced.isEmpty() ? 0 : 1));
    if (!replaced.isEmpty()) {
        const QString &q = fx.msg.questions.last();
        // Replaced files are named joined by 、, and another year's plans make the question name
        // that year.
        QVERIFY2(q.contains(replaced.join(QStringLiteral("、"))), qPrintable(q));
        QCOMPARE(q.contains(QStringLiteral("年度")), !otherYear.isEmpty());
        if (!otherYear.isEmpty())
            QVERIFY2(q.contains(otherYear), qPrintable(q));
    }
    // The settings now live in the new folder, so later writes go there as well.
    QCOMPARE(w.settings().path, dir + QStringLiteral("vigilo.ini"));
    QVERIFY(readAll(dir + kBase + QStringLiteral(".da1")).contains(",p0,new,"));
    // Another year's plans stay as they were.
    for (const QString &name : there) {
        if (name.startsWith(QStringLiteral("監督2019")))
            QCOMPARE(readAll(dir + name), foreign);
    }
    // Later saves go to the new folder.
    fx.grid().setText(3, 2, QStringLiteral("later"));
    fx.msg.clear();
    QVERIFY(w.saveAll());
    // A save after the move asks nothing, as the program now works in the new folder.
    QCOMPARE(fx.msg.questions, QStringList());
    QVERIFY(readAll(dir + kBase + QStringLiteral(".da1")).contains(",p0,new,later,"));
}

void MainWindowTest::timetablePreviewOfTheShownPage()
{
    Fixture fx;
    MainWindow &w = fx.start();
    QVERIFY(w.actions().printTimetable->isEnabled());
    // Typed into the grid but not yet stored: the preview still shows it.
    fx.grid().setText(1, 0, QStringLiteral("１"));
    fx.grid().setText(0, 5, QStringLiteral("山田"));
    // Output to a PDF in the temporary folder, so a print would leave a file; the check below
    // shows the cancel made none.
    w.printer().setOutputFormat(QPrinter::PdfFormat);
    w.printer().setOutputFileName(fx.file(QStringLiteral("timetable.pdf")));

    QString seen;
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<TimetablePreview *>(QApplication::activeModalWidget());
        QVERIFY(preview);
        // Title, grid size and the name at preview cell (0, 5), gathered into one string to
        // compare at once.
        seen = QStringLiteral("%1 %2x%3 %4").arg(preview->titleEdit()->text())
                   .arg(preview->grid().colCount())
                   .arg(preview->grid().rowCount())
                   .arg(preview->grid().text(0, 5));
        preview->fontSizeBox()->setValue(14);
        preview->cancelButton()->click();
    });
    w.actions().printTimetable->trigger();
    // The title names the grade and the page; the name typed only in the grid is in the preview
    // and, after it, in the document.
    QCOMPARE(seen, QStringLiteral("1年 新規 時間割 2x6 山田")); // the title names the grade shown
    QCOMPARE(fx.cell(fx.pageShown(), 5, 0), QStringLiteral("山田"));
    // The font size set in the preview is kept even though it was cancelled.
    QCOMPARE(fx.window->settings().print.FontSize, 14);
    QVERIFY(!QFile::exists(fx.file(QStringLiteral("timetable.pdf"))));

    // The print settings reach the settings file when the program ends.
    w.close();
    // The print settings are written only when the program ends.
    QVERIFY(readAll(fx.paths().settingsPath).contains("\r\nFontSize=14\r\n"));
}

// The system may ask the window to close while start-up still shows its
// messages (Windows sends it to the top-level window): the request waits
// for a window that is whole, and nothing is saved half-made.
void MainWindowTest::closeAskedDuringStartUpWaits()
{
    struct Closing : FakeMessenger {
        int closes = 0;
        void info(QWidget *parent, const QString &text) override
        {
            FakeMessenger::info(parent, text);
            // Each info box with a widget parent sends that window a close request at once; it
            // must be refused while the window is still being built.
            if (auto *window = qobject_cast<QWidget *>(parent)) {
                ++closes;
                QCloseEvent request;
                QCoreApplication::sendEvent(window, &request);
                QVERIFY(!request.isAccepted());
            }
        }
    };
    QTemporaryDir dir;
    Closing msg;
    const AppPaths paths{dir.path() + QLatin1Char('/'), dir.path() + QStringLiteral("/vigilo.ini"),
                         dir.path() + QStringLiteral("/vigilo.hlp")};
    {
        // Not a first start, which would show no box.
        QFile f(paths.settingsPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Window]\r\nInit=1\r\n");
    }
    MainWindow w(paths, msg, kToday);
    // The one box is for grade 1's missing page file, and its close request changed nothing.
    QCOMPARE(msg.closes, 1); // the page file of grade 1 is missing
    // The refused close saved nothing: the folder still holds only the settings file, byte for
    // byte.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("vigilo.ini")});
    QCOMPARE(readAll(paths.settingsPath), QByteArray("[Window]\r\nInit=1\r\n"));
    w.show();
    // Once whole and shown, the window closes normally.
    QVERIFY(w.close());
}

// Nothing changes when 初期設定 is cancelled, so the steps made before stay
// undoable; OK clears them, as the class counts may have changed under them.
void MainWindowTest::settingsKeepTheHistory()
{
    Fixture fx;
    MainWindow &w = fx.start();
    w.pages().writeCell(1, kSubjectRow, QStringLiteral("国"));
    QVERIFY(w.actions().undo->isEnabled());
    // Cancel first, then OK: the subject step must remain the bottom of the stack both times.
    for (const bool confirm : {false, true}) {
        QTimer::singleShot(0, [&] {
            auto *settings = qobject_cast<InitialSettingsDialog *>(QApplication::activeModalWidget());
            QVERIFY(settings);
            QTest::mouseClick(confirm ? settings->okButton() : settings->cancelButton(), Qt::LeftButton);
        });
        w.actions().settings->trigger();
        QVERIFY(w.actions().undo->isEnabled());
        QCOMPARE(w.history().stack().text(0), QStringLiteral("教科の入力"));
    }
    QCOMPARE(fx.cell(0, kSubjectRow, 1), QStringLiteral("国"));
    // Whatever the OK changed is a step of its own above it.
    while (w.history().stack().canUndo())
        w.actions().undo->trigger();
    QCOMPARE(fx.cell(0, kSubjectRow, 1), QString());
}

namespace {

QByteArray sjis(const QString &text)
{
    // Text turned into the code page 932 bytes the subject file tests write and compare.
    return cp932().encode(text).value();
}

// The subjects' file of the fixture's folder, written with a time long past
// so that any write shows in its time as well as in its bytes.
void writeOldFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // An old time, so any rewrite of the file would change its time as well as its bytes.
    QVERIFY(f.setFileTime(QDateTime(QDate(2020, 4, 1), QTime(8, 0), Qt::UTC),
                          QFileDevice::FileModificationTime));
}

} // namespace

void MainWindowTest::startAndCloseLeaveTheSubjectsFile_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file
    QTest::addColumn<QString>("error");    // said at the start, empty for none
    QTest::addColumn<QString>("teacher");
    QTest::addColumn<QStringList>("subjects"); // the teacher's, as read
    QTest::newRow("no subjects, no file") << QByteArray() << QString() << QStringLiteral("山田") << QStringList();
    QTest::newRow("as written") << sjis(QStringLiteral("山田　太郎,数,理\r\n佐藤,技,家\r\n")) << QString()
                                << QStringLiteral("佐藤") << QStringList{"技", "家"};
    QTest::newRow("lines it cannot read")
        << sjis(QStringLiteral("山田,数\r\n,国\r\n山田,英\r\n"))
        << kBase + QStringLiteral(".sub の 2 行目: 教師名がありません。この行は読まずにそのまま残します")
        << QStringLiteral("山田") << QStringList{"数"};
}

// The subjects are read at the start, and a start and a close leave their
// file exactly as it was (its time too), or make none where there was none.
void MainWindowTest::startAndCloseLeaveTheSubjectsFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(QString, teacher);
    QFETCH(QStringList, subjects);
    Fixture fx;
    fx.writePages(1, {QStringLiteral("一")});
    const QString path = fx.file(kBase + QStringLiteral(".sub"));
    if (!bytes.isEmpty())
        writeOldFile(path, bytes);
    // For a missing file this is an invalid time and is not compared.
    const QDateTime written = QFileInfo(path).lastModified();
    MainWindow &w = fx.start();
    QVERIFY(w.isVisible());
    QCOMPARE(fx.msg.errors, error.isEmpty() ? QStringList() : QStringList{error});
    // The damaged lines are kept, so the file is not given up.
    QCOMPARE(fx.msg.infos, QStringList());
    QCOMPARE(fx.doc().teacherSubjects().subjectsOf(teacher), subjects);
    w.close();
    QVERIFY(!w.isVisible());
    // The class file shows the close did save, yet the subjects file kept its bytes and time.
    QVERIFY(QFileInfo::exists(fx.file(kBase + QStringLiteral(".cls")))); // the close did save
    if (bytes.isEmpty()) {
        QVERIFY(!QFileInfo::exists(path));
    } else {
        QCOMPARE(readAll(path), bytes);
        QCOMPARE(QFileInfo(path).lastModified(), written);
    }
}

// A damaged subjects' file does not stop the start, and the lines it could
// not read are written back with the teachers' changed subjects.
void MainWindowTest::damagedSubjectLinesSurviveASave()
{
    Fixture fx;
    const QString path = fx.file(kBase + QStringLiteral(".sub"));
    // The second line has no teacher name; 佐藤's line with empty fields is read without an error.
    writeOldFile(path, sjis(QStringLiteral("山田,数\r\n,国\r\n佐藤,,\r\n")));
    MainWindow &w = fx.start();
    QCOMPARE(fx.msg.errors.size(), 1);
    QVERIFY2(fx.msg.errors[0].contains(kBase + QStringLiteral(".sub の 2 行目")), qPrintable(fx.msg.errors[0]));
    TeacherSubjects subjects = fx.doc().teacherSubjects();
    subjects.setSubjects(QStringLiteral("山田"), {QStringLiteral("数"), QStringLiteral("理")});
    subjects.setSubjects(QStringLiteral("鈴木"), {QStringLiteral("英")});
    fx.doc().setTeacherSubjects(subjects);
    fx.msg.clear();
    w.actions().save->trigger();
    QCOMPARE(fx.msg.errors, QStringList());
    // 山田's line is rewritten with both subjects, the damaged line keeps its place, 佐藤's line stays
    // as it was, and 鈴木 is added at the end.
    QCOMPARE(readAll(path), sjis(QStringLiteral("山田,数,理\r\n,国\r\n佐藤,,\r\n鈴木,英\r\n")));
    w.close();
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
