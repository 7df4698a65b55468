#pragma once

#include "store/files/DataFiles.h"
#include "store/files/PrintRecord.h"
#include "store/model/SchoolYearDocument.h"
#include "store/files/SaveSequence.h"
#include "store/files/Settings.h"
#include "store/planning/Absence.h"

#include <QDate>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <optional>
#include <functional>
#include <memory>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QIcon;
class QLabel;
class QMenu;
class QPrinter;
class QTabBar;
class QToolBar;

namespace vigilo {

class CoverageCheckWindow;
class CoverageMarker;
class DutyCountWindow;
class EditHistory;
class GridInput;
class HelpWindow;
class GridWidget;
class Messenger;
class PageEditor;
class NumberPalette;
class WelcomePanel;

// The commands of the menus, the tool bar and the teacher column's pop-up.
struct MainWindowActions {
    QAction *settings = nullptr;
    QAction *save = nullptr;
    QAction *exit = nullptr;
    QAction *undo = nullptr;
    QAction *redo = nullptr;
    QAction *cut = nullptr;
    QAction *copy = nullptr;
    QAction *paste = nullptr;
    QAction *autoFill = nullptr;
    QAction *plannedAbsence = nullptr;
    QAction *addPage = nullptr;
    QAction *deletePage = nullptr;
    QAction *renamePage = nullptr;
    QAction *examDays = nullptr;
    QAction *subjects = nullptr;
    QAction *printTimetable = nullptr;
    QAction *printSheets = nullptr;
    QAction *deleteName = nullptr;
    QAction *pickName = nullptr;
    QAction *checkCoverage = nullptr;
    QAction *dutyCounts = nullptr;
    QAction *helpContents = nullptr;
    QAction *about = nullptr;
    QAction *printDutySlips = nullptr;
    QAction *printPatrolList = nullptr;
    QAction *printLastNotice = nullptr;
    QAction *exportCsv = nullptr;
    QAction *toolCaptions = nullptr; // 表示: names under the tool buttons
};

// The main window: menus, tool bar, page tabs, the day labels and the
// proctor grid. It owns the school-year document, the settings and the
// state of the year's files; its construction loads them, closing it saves.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(const AppPaths &paths, Messenger &messenger, const QDate &today = QDate::currentDate(),
               QWidget *parent = nullptr);
    ~MainWindow() override;

    // Parts the tests and the dialogs reach.
    SchoolYearDocument &document() const { return *m_doc; }
    YearFiles &files() { return m_files; }
    ProgramSettings &settings() { return m_settings; }
    GridWidget &grid() const { return *m_grid; }
    QTabBar &tabs() const { return *m_tabs; }
    PageEditor &pages() const { return *m_pages; }
    GridInput &input() const { return *m_input; }
    NumberPalette &numberPalette() const { return *m_numberPalette; }
    const std::array<QLabel *, kDays> &dayLabels() const { return m_dayLabels; }
    QAbstractButton *gradeButton(int grade) const;
    const MainWindowActions &actions() const { return m_actions; }
    CoverageMarker &coverage() const { return *m_coverage; }
    QLabel *coverageStatus() const { return m_coverageStatus; }
    // What was printed of the year, and the status bar's count of the shown
    // page's sheets that changed since.
    PrintRecord &printRecord() { return m_printRecord; }
    QLabel *printStatus() const { return m_printStatus; }
    CoverageCheckWindow *coverageCheckWindow() const { return m_coverageCheck; }
    DutyCountWindow *dutyCountWindow() const { return m_dutyCounts; }
    // The first steps above the grid; null when they are not shown.
    WelcomePanel *welcomePanel() const { return m_welcome; }
    // Shows column col (1..14) of page p of the current grade.
    void showPeriod(int page, int col);
    QToolBar *toolBar() const { return m_toolBar; }
    // The printer of the printouts, kept for the run so that its set-up stays.
    QPrinter &printer();
    // The manual's window once help has been asked for without a help file.
    HelpWindow *helpWindow() const { return m_help; }

    int fullWidth() const { return m_fullWidth; }   // client width without scroll bar
    int fullHeight() const { return m_fullHeight; } // client height of the whole grid

    // "上書き保存": writes everything the close writes, now. False when a
    // file could not be written (the teacher has been told).
    bool saveAll();
    // What the files do not hold yet goes into them now, without a
    // question (the autosave; before a print; when the window loses the
    // focus). A failure is told once and tried again quietly; the status
    // bar says what happened. False when something could not be written.
    bool saveNow();
    // The undo history of the school year and the save that follows the document.
    EditHistory &history() const { return *m_history; }
    SaveSequence &saver() { return m_saver; }
    QLabel *saveStatus() const { return m_saveStatus; }
    // The autosave's wait after an edit: it writes when the edits pause for
    // this long, and at the latest this long and half again after the first
    // edit not yet written.
    static constexpr int kAutoSaveDelayMs = 700;
    // A close asked for by the system (a signal): open dialogs are cancelled
    // and the closing sequence runs as for the close box. True when the
    // window closed.
    bool closeForSystem();
    // Log-out or shut-down: everything is saved; failures are shown when
    // the session allows it.
    void saveForSession(bool mayAsk);
    // Takes over the folder of the paths given, for a save into another
    // folder: its lock and what brings this window to the front. False when
    // another copy of the program works there.
    using FolderMover = std::function<bool(const AppPaths &)>;
    void setFolderMover(FolderMover mover) { m_moveFolder = std::move(mover); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createActions();
    void createEditActions();
    void followEditHistory();
    void createMenus();
    void createToolBar();
    void createCentral();
    void startUp(const AppPaths &paths);
    void fitToGrid();
    void applyWidthRule();
    void placeOverGrid(QWidget &dialog) const;
    SaveSequence::Hooks saveHooks(bool closing);
    void scheduleAutoSave();
    void showSaveStatus(bool failed);
    bool saveIntoChosenFolder(const QString &question, const QString &declineCaption);

    // action handlers
    QAction *makeAction(const QIcon &icon, const QString &caption, const QString &hint,
                        std::function<void()> run);
    void editSettings(bool rosterFirst = false);
    void showWelcome();
    void showToolCaptions(bool on);
    // After the room above the grid changed (it was chromeBefore): the
    // window's height limit follows, and the grid keeps its rows.
    void refitAboveGrid(int chromeBefore);
    void updateWelcome();
    void closeWelcome();
    void runFirstStep(int step);
    void renamePage();
    void editExamDays();
    void enterSubjects();
    void printTimetable();
    void pickTeacherName();
    void printSheets();
    void showHelpContents();
    void showAbout();
    void checkCoverage();
    void showDutyCounts();
    void printDutySlips();
    void printPatrolList();
    // The 変更のお知らせ of the last absence, again (until the next absence).
    void printLastNotice();
    void exportCsv();

    Messenger &m_messenger;
    // What the windows view; the destructor removes the windows first.
    std::unique_ptr<SchoolYearDocument> m_doc;
    YearFiles m_files;
    ProgramSettings m_settings;
    SaveSequence m_saver;
    EditHistory *m_history = nullptr;
    QTimer m_autoSave;
    QElapsedTimer m_unsavedSince;
    bool m_toldSaveFailure = false;
    QLabel *m_saveStatus = nullptr;
    QString m_helpPath;
    AppPaths m_paths;
    FolderMover m_moveFolder;

    GridWidget *m_grid = nullptr;
    QTabBar *m_tabs = nullptr;
    std::array<QLabel *, kDays> m_dayLabels{};
    QWidget *m_labelStrip = nullptr;
    QToolBar *m_toolBar = nullptr;
    QToolBar *m_toolBar2 = nullptr; // the second row, with names under the buttons
    QButtonGroup *m_gradeGroup = nullptr;
    QMenu *m_gridMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    MainWindowActions m_actions;
    PageEditor *m_pages = nullptr;
    GridInput *m_input = nullptr;
    NumberPalette *m_numberPalette = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    std::optional<AbsenceNotice> m_lastNotice; // of the last absence in this run
    HelpWindow *m_help = nullptr;
    CoverageMarker *m_coverage = nullptr;
    QLabel *m_coverageStatus = nullptr;
    PrintRecord m_printRecord;
    QLabel *m_printStatus = nullptr;
    void showPrintStatus();
    CoverageCheckWindow *m_coverageCheck = nullptr;
    DutyCountWindow *m_dutyCounts = nullptr;
    WelcomePanel *m_welcome = nullptr;
    bool m_checked = false; // 配置点検 has been opened in this run

    bool m_widthLocked = false;
    int m_fullWidth = 0;
    int m_fullHeight = 0;
    bool m_closing = false;       // the close has run; the window may go
    bool m_inCloseSequence = false;
};

} // namespace vigilo
