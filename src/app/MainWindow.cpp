#include "app/MainWindow.h"

#include "app/AppIcons.h"
#include "app/CoverageCheckWindow.h"
#include "app/DutyCountWindow.h"
#include "editor/CoverageMarker.h"
#include "editor/EditHistory.h"
#include "store/files/DataFiles.h"
#include "store/rules/ExamDays.h"
#include "store/files/FileAccess.h"
#include "editor/GridInput.h"
#include "widgets/GridWidget.h"
#include "store/model/SchoolYear.h"
#include "store/files/SubjectsFile.h"
#include "store/model/TextFields.h"
#include "widgets/Messenger.h"
#include "editor/PageEditor.h"
#include "masterdata/SettingsTransaction.h"
#include "app/AboutDialog.h"
#include "app/HelpWindow.h"
#include "app/WelcomePanel.h"
#include "app/WindowZoom.h"
#include "masterdata/ExamDaysDialog.h"
#include "editor/SubjectPalette.h"
#include "editor/NumberPalette.h"
#include "editor/PageNameDialog.h"
#include "masterdata/RosterDialog.h"
#include "printing/SheetPrintDialog.h"
#include "widgets/TabListButton.h"
#include "widgets/UiFont.h"
#include "widgets/WindowFrame.h"
#include "printing/TimetablePreview.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vigilo {

namespace {

constexpr int kMainGridRowHeight = 18;
constexpr int kDayLabelTop = 1;
constexpr int kDayLabelStripHeight = 16;

} // namespace

MainWindow::MainWindow(const AppPaths &paths, Messenger &messenger, const QDate &today, QWidget *parent)
    : QMainWindow(parent), m_messenger(messenger), m_doc(std::make_unique<SchoolYearDocument>(SchoolYearFor(today))),
      m_saver(*m_doc, m_files, m_settings), m_helpPath(paths.helpPath), m_paths(paths)
{
    m_history = new EditHistory(*m_doc, this);
    setWindowTitle(QStringLiteral("Vigilo"));
    setWindowIcon(AppIcons::program());
    setFont(pGothic(12));
    createActions();
    createMenus();
    createToolBar();
    createCentral();
    followEditHistory();
    startUp(paths);

    // The number palette reads the palette place and captions that start-up
    // has just loaded, so it comes after it.
    m_numberPalette = new NumberPalette(*m_pages, this);
    m_input = new GridInput(*m_pages, *m_numberPalette, this);
    connect(m_input, &GridInput::teacherMenuRequested, this,
            [this](const QPoint &globalPos) { m_gridMenu->popup(globalPos); });
    // Placed by start-up, at the kept place unless that is off the screens
    // of today; from here on, maximising is the program's.
    KeepTitleBarOnScreen(*this);
    new WindowZoom(*this);
    connect(m_pages, &PageEditor::gradeChanged, this, [this](int grade) {
        if (QAbstractButton *b = gradeButton(grade))
            b->setChecked(true);
        m_numberPalette->gradeChanged();
    });

    // What was printed before: a missing or damaged record only means that
    // no sheet has been printed yet.
    m_printRecord = LoadPrintRecord(m_files);
    m_printStatus = new QLabel(this);
    m_printStatus->setObjectName(QStringLiteral("printStatus"));
    statusBar()->addPermanentWidget(m_printStatus);
    connect(m_pages, &PageEditor::yearChanged, m_printStatus, [this] { showPrintStatus(); });
    connect(m_tabs, &QTabBar::currentChanged, m_printStatus, [this] { showPrintStatus(); });
    showPrintStatus();

    // The files follow the document: every edit is written within a second
    // or two, so that a frozen PC or a power cut loses at most that.
    m_saveStatus = new QLabel(this);
    m_saveStatus->setObjectName(QStringLiteral("saveStatus"));
    statusBar()->addPermanentWidget(m_saveStatus);
    m_autoSave.setSingleShot(true);
    connect(&m_autoSave, &QTimer::timeout, this, [this] { saveNow(); });
    connect(m_doc.get(), &SchoolYearDocument::changed, this, &MainWindow::scheduleAutoSave);
}

void MainWindow::showPrintStatus()
{
    const int changed =
        m_printRecord.changedSinceLastPrint(*m_doc, m_pages->grade(), m_pages->page(), m_settings.print);
    m_printStatus->setText(changed > 0 ? QStringLiteral("印刷後に変わった監督票: %1枚").arg(changed) : QString());
    m_printStatus->setVisible(changed > 0);
}

MainWindow::~MainWindow()
{
    // These view the document and the settings, which are members: they go
    // before them; the widgets left read nothing from them.
    delete m_coverageCheck;
    delete m_dutyCounts;
    delete m_input;
    delete m_numberPalette;
    delete m_coverage;
    delete m_pages;
    // The history last of the views: clearing its stack still tells the
    // undo and redo actions, which must meet a whole main window.
    delete m_history;
    m_history = nullptr;
}

QAbstractButton *MainWindow::gradeButton(int grade) const
{
    return m_gradeGroup->button(grade - 1);
}

void MainWindow::createCentral()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_tabs = new QTabBar(central);
    m_tabs->setObjectName(QStringLiteral("pageTabs"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(true);
    m_tabs->addTab(kNewPageName);
    // Twelve pages do not all fit into the strip: the list button reaches
    // every page at a glance.
    auto *tabRow = new QHBoxLayout;
    tabRow->setSpacing(0);
    tabRow->addWidget(m_tabs, 1);
    tabRow->addWidget(new TabListButton(*m_tabs, central));
    layout->addLayout(tabRow);

    m_labelStrip = new QWidget(central);
    m_labelStrip->setFixedHeight(kDayLabelStripHeight);
    for (int i = 0; i < kDays; ++i) {
        auto *label = new QLabel(m_labelStrip);
        label->setObjectName(QStringLiteral("dayLabel%1").arg(i + 1));
        label->setAlignment(Qt::AlignCenter);
        label->move(kFirstPeriodLeft + kDefaultPeriodsPerDay * kPeriodPitch * i, kDayLabelTop);
        m_dayLabels[i] = label;
    }
    layout->addWidget(m_labelStrip);

    m_grid = new GridWidget(kCols, kRows, central);
    m_grid->setObjectName(QStringLiteral("proctorGrid"));
    m_grid->setDefaultColWidth(kPeriodColWidth);
    m_grid->setDefaultRowHeight(kMainGridRowHeight);
    m_grid->setFixedCols(kFirstPeriodCol);
    m_grid->setFixedRows(kHeaderRows);
    m_grid->setRangeSelect(true);
    m_grid->setPlainCellVAlign(Qt::AlignTop);
    m_grid->setMessenger(&m_messenger);
    layout->addWidget(m_grid, 1);
    setCentralWidget(central);

    m_pages = new PageEditor(*m_doc, *m_history, m_files, m_settings, *m_grid, *m_tabs, m_dayLabels, m_messenger,
                             this);

    m_coverage = new CoverageMarker(*m_pages);
    m_coverageStatus = new QLabel(this);
    m_coverageStatus->setObjectName(QStringLiteral("coverageStatus"));
    statusBar()->addWidget(m_coverageStatus, 1);
    connect(m_coverage, &CoverageMarker::statusTextChanged, m_coverageStatus, &QLabel::setText);
}

void MainWindow::startUp(const AppPaths &paths)
{
    m_grid->setColWidth(kNameCol, kNameColWidth);
    m_pages->initCellHighlights();
    const ProgramSettings asRead = LoadSettings(paths.settingsPath, kMainWindowDesignedWidth);
    const int shownGrade = asRead.grade;
    m_settings = asRead;
    m_settings.grade = 1; // the grade's pages come first; it is shown below
    move(m_settings.windowLeft, m_settings.windowTop);
    if (paths.readOnlyError != 0)
        m_messenger.info(this, ReadOnlyFolderNotice(paths));
    for (QLabel *label : m_dayLabels)
        label->clear();
    m_files = YearFiles(paths.dataDir, m_doc->baseName());
    m_files.setFolderReadOnly(paths.readOnlyError != 0);
    // A first start: no settings and nothing of the school year yet. The
    // welcome above the grid says where the data go and what comes first,
    // instead of a box for each file not found.
    bool firstStart = true;
    for (const QString &name : DataFileNames(m_doc->baseName(), paths))
        firstStart = firstStart && !QFileInfo::exists(paths.dataDir + name);
    if (firstStart)
        m_settings.welcome = true;

    // A file read only in part is never written back, and the teacher is
    // told so; the subjects' file keeps the lines it could not read and is
    // still saved, so it is only named.
    const auto report = [this](const std::optional<ReadError> &error, DataFile file) {
        if (!error)
            return;
        m_messenger.error(this, error->message());
        if (m_files.isUnwritable(file))
            m_messenger.info(this, PageEditor::notSavedNotice(m_files.fileName(file)));
    };
    report(LoadRoster(*m_doc, m_files), DataFile::Roster);
    report(LoadClasses(*m_doc, m_files), DataFile::Classes);
    report(LoadTeacherSubjects(*m_doc, m_files), DataFile::Subjects);
    // Every grade is read now; what went wrong with one is told when it is shown.
    for (int g = 1; g <= kGrades; ++g) {
        const PagesLoadResult loaded = LoadPages(*m_doc, m_files, g);
        if (!(firstStart && loaded.outcome == PagesLoad::NotFound))
            m_pages->setLoadResult(g, loaded);
    }
    // What was read is what the files hold; only edits make them due.
    m_doc->setAllSaved();
    if (QFileInfo(paths.settingsPath).isFile())
        m_saver.setSettingsSaved(asRead);
    m_settings.grade = shownGrade;
    gradeButton(shownGrade)->setChecked(true);
    m_pages->selectGrade(shownGrade); // tells what the reading of its file found
    m_pages->showLastPage();
    if (m_settings.welcome)
        showWelcome();
    fitToGrid();
    if (m_settings.toolCaptions)
        m_actions.toolCaptions->setChecked(true);
}

void MainWindow::showWelcome()
{
    if (m_welcome)
        return;
    m_welcome = new WelcomePanel(m_paths.dataDir, centralWidget());
    m_welcome->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    static_cast<QBoxLayout *>(centralWidget()->layout())->insertWidget(0, m_welcome);
    m_welcome->show(); // at once when opened again from ヘルプ, so that the window can fit it
    connect(m_welcome, &WelcomePanel::stepRequested, this, [this](FirstStep step) {
        runShowingErrors(&m_messenger, this, [this, step] { runFirstStep(static_cast<int>(step)); });
    });
    connect(m_welcome, &WelcomePanel::closeRequested, this, &MainWindow::closeWelcome);
    connect(m_pages, &PageEditor::yearChanged, m_welcome, [this] { updateWelcome(); });
    connect(m_tabs, &QTabBar::currentChanged, m_welcome, [this] { updateWelcome(); });
    updateWelcome();
}

void MainWindow::updateWelcome()
{
    if (!m_welcome)
        return;
    FirstStepsDone done = FirstStepsDoneIn(*m_doc, m_pages->grade(), m_pages->page());
    done[static_cast<int>(FirstStep::Check)] = m_checked;
    m_welcome->setDone(done);
}

void MainWindow::closeWelcome()
{
    if (!m_welcome)
        return;
    // The grid stays where it is on the screen, under the mouse: the window
    // gives up the panel's room at its top.
    const int chromeBefore = height() - m_grid->height();
    const QPoint gridBefore = m_grid->mapToGlobal(QPoint(0, 0));
    m_welcome->hide();
    m_welcome->deleteLater();
    m_welcome = nullptr;
    m_settings.welcome = false;
    refitAboveGrid(chromeBefore);
    const int shift = gridBefore.y() - m_grid->mapToGlobal(QPoint(0, 0)).y();
    if (shift > 0 && isVisible()) {
        move(pos() + QPoint(0, shift));
        resize(width(), height() - shift);
    }
}

void MainWindow::refitAboveGrid(int chromeBefore)
{
    if (m_fullHeight == 0)
        return;
    layout()->activate();
    centralWidget()->layout()->activate();
    const int delta = (height() - m_grid->height()) - chromeBefore;
    m_fullHeight += delta;
    setMaximumHeight(m_fullHeight);
    resize(width(), std::min(height() + std::max(delta, 0), m_fullHeight));
    applyWidthRule();
}

void MainWindow::runFirstStep(int step)
{
    switch (static_cast<FirstStep>(step)) {
    case FirstStep::Classes:
        editSettings();
        break;
    case FirstStep::Roster:
        editSettings(true);
        break;
    case FirstStep::ExamDays:
        // The outputs are headed by the test's name: asked first while the
        // page is still "新規".
        if (m_pages->shownPage().name == kNewPageName)
            renamePage();
        editExamDays();
        break;
    case FirstStep::Subjects:
        enterSubjects();
        break;
    case FirstStep::Absences:
        m_actions.plannedAbsence->trigger();
        break;
    case FirstStep::Duties:
        m_actions.autoFill->trigger();
        break;
    case FirstStep::Check:
        checkCoverage();
        break;
    case FirstStep::Print:
        printSheets();
        break;
    }
}

void MainWindow::fitToGrid()
{
    // Lay the window out once so that the space around the grid is known.
    ensurePolished();
    resize(800, 600);
    layout()->activate();
    centralWidget()->layout()->activate();
    const int chromeWidth = width() - m_grid->width();
    const int chromeHeight = height() - m_grid->height();
    m_fullWidth = chromeWidth + m_grid->fullGridWidth();
    m_fullHeight = chromeHeight + m_grid->fullGridHeight();
    setMaximumHeight(m_fullHeight);
    m_widthLocked = true;
    // On a first start the welcome does not take the grid's rows.
    const int welcomeRoom = m_welcome && !QFileInfo::exists(m_settings.path) ? m_welcome->sizeHint().height() : 0;
    resize(m_fullWidth, std::min(m_settings.windowHeight + welcomeRoom, m_fullHeight));
    applyWidthRule();
}

void MainWindow::applyWidthRule()
{
    if (m_fullWidth == 0)
        return;
    // The grid scrolls exactly when the window is lower than the whole grid.
    const bool scrolls = height() < m_fullHeight;
    const int w = m_fullWidth + (scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0);
    if (minimumWidth() != w || maximumWidth() != w)
        setFixedWidth(w);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_widthLocked)
        applyWidthRule();
}

void MainWindow::editSettings(bool rosterFirst)
{
    const Roster rosterBefore = m_doc->roster();
    bool confirmed = false;
    {
        // The roster, the classes and the subjects as confirmed: one step.
        const EditHistory::Step step(*m_history, QStringLiteral("初期設定"));
        confirmed = runSettingsTransaction(*m_doc, m_files, m_settings, this, m_messenger, rosterFirst);
    }
    if (!confirmed)
        return;
    // The class count of the grade may have changed under the palette's
    // counter. (The grid's flags follow the document by themselves.)
    m_numberPalette->gradeChanged();
    // A step of its own, so that the names can be taken back alone.
    if (m_doc->roster() != rosterBefore)
        m_pages->offerRosterNames();
}

void MainWindow::renamePage()
{
    PageNameDialog dialog(m_pages->shownPage().name, m_messenger, this);
    if (dialog.exec() == QDialog::Accepted)
        m_pages->renamePage(dialog.name());
}

void MainWindow::editExamDays()
{
    m_pages->endTextEditing();
    {
        ExamDaysDialog dialog(m_pages->shownPage(), this);
        placeOverGrid(dialog);
        connect(&dialog, &ExamDaysDialog::examDaysChanged, m_pages, &PageEditor::applyExamDays);
        const EditHistory::Step step(m_pages->history(), QStringLiteral("考査日時の入力"));
        dialog.exec();
    }
    m_pages->placeDayLabels();
    m_grid->viewport()->update();
    m_coverage->refresh(); // days and periods are named after row 0
}

void MainWindow::placeOverGrid(QWidget &dialog) const
{
    const QRect frame = frameGeometry();
    const int gridTop = m_grid->mapTo(this, QPoint(0, 0)).y();
    const int dialogFrameWidth = frame::around(dialog.rect(), frame::expectedMargins(&dialog, this)).width();
    placeFrame(&dialog, QPoint((frame.width() - dialogFrameWidth) / 2, (frame.height() - height()) + gridTop), this);
}

void MainWindow::checkCoverage()
{
    m_checked = true;
    updateWelcome();
    if (!m_coverageCheck) {
        m_coverageCheck = new CoverageCheckWindow(*m_pages, this);
        connect(m_coverageCheck, &CoverageCheckWindow::periodChosen, this, &MainWindow::showPeriod);
    }
    m_coverageCheck->show();
    m_coverageCheck->raise();
    m_coverageCheck->activateWindow();
}

void MainWindow::showDutyCounts()
{
    if (!m_dutyCounts)
        m_dutyCounts = new DutyCountWindow(*m_pages, this);
    m_dutyCounts->show();
    m_dutyCounts->raise();
    m_dutyCounts->activateWindow();
}

void MainWindow::showPeriod(int page, int col)
{
    if (page < 0 || page >= m_tabs->count() || col < kFirstPeriodCol || col >= kCols)
        return;
    if (m_tabs->currentIndex() != page)
        m_tabs->setCurrentIndex(page);
    m_grid->setCurrentCell(col, kFirstTeacherRow);
    m_coverage->refresh();
    activateWindow();
    m_grid->setFocus();
}

void MainWindow::enterSubjects()
{
    m_input->openSubjectPalette();
}

void MainWindow::pickTeacherName()
{
    RosterDialog *picker = RosterDialog::openPicker(*m_doc, this, m_messenger);
    connect(picker, &RosterDialog::namePicked, m_input, &GridInput::setTeacherName);
}

void MainWindow::printSheets()
{
    m_pages->endTextEditing();
    saveNow(); // what goes on paper is in the files too
    SheetPrintDialog dialog(*m_doc, m_settings.print, m_pages->grade(), m_pages->page(), m_printRecord, m_files,
                            m_messenger, this);
    dialog.exec();
    showPrintStatus();
    // The first sheets are out: the welcome has led the way.
    if (dialog.sheetsWentOut())
        closeWelcome();
}

QPrinter &MainWindow::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void MainWindow::printTimetable()
{
    m_pages->endTextEditing();
    saveNow(); // what goes on paper is in the files too
    TimetablePreview preview(m_pages->shownPage(), m_settings.print, *m_grid, printer(), m_messenger, this);
    preview.setGrade(m_pages->grade());
    preview.exec();
}

void MainWindow::showHelpContents()
{
    // A help file of the school's own beside the program still wins.
    if (QFileInfo::exists(m_helpPath)) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(m_helpPath)))
            m_messenger.info(this, QStringLiteral("ヘルプファイル %1 を開けませんでした。").arg(m_helpPath));
        return;
    }
    if (!m_help)
        m_help = new HelpWindow(this);
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void MainWindow::showAbout()
{
    AboutDialog box(this);
    box.exec();
}

} // namespace vigilo
