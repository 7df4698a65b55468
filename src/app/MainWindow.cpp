#include "app/MainWindow.h"

#include "app/AppIcons.h"
#include "store/DataFiles.h"
#include "masterdata/DayLabels.h"
#include "editor/GridInput.h"
#include "widgets/GridWidget.h"
#include "store/ModelReset.h"
#include "store/SchoolYear.h"
#include "store/TextFields.h"
#include "widgets/Messenger.h"
#include "editor/PageEditor.h"
#include "masterdata/SettingsTransaction.h"
#include "app/AboutDialog.h"
#include "masterdata/ExamDaysDialog.h"
#include "editor/SubjectPalette.h"
#include "editor/NumberPalette.h"
#include "editor/PageNameDialog.h"
#include "masterdata/RosterDialog.h"
#include "widgets/UiFont.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vigilo {

MainWindow::MainWindow(Model &model, const AppPaths &paths, Messenger &messenger, const QDate &today,
               QWidget *parent)
    : QMainWindow(parent), m(model), msg(messenger), m_helpPath(paths.helpPath)
{
    setWindowTitle(QStringLiteral("Vigilo"));
    setWindowIcon(AppIcons::program());
    setFont(pGothic(12));
    createActions();
    createMenus();
    createToolBar();
    createCentral();
    startUp(paths, today);

    // The number palette reads the palette place and captions that start-up
    // has just loaded, so it comes after it.
    m_number = new NumberPalette(*m_pages, this);
    m_input = new GridInput(*m_pages, *m_number, this);
    connect(m_input, &GridInput::teacherMenuRequested, this,
            [this](const QPoint &globalPos) { m_gridMenu->popup(globalPos); });
    connect(m_pages, &PageEditor::gradeChanged, this, [this](int grade) {
        if (QAbstractButton *b = gradeButton(grade))
            b->setChecked(true);
        m_number->gradeChanged();
    });
}

MainWindow::~MainWindow() = default;

QAbstractButton *MainWindow::gradeButton(int grade) const
{
    return m_gradeGroup->button(grade - 1);
}

QAction *MainWindow::action(const QString &name) const
{
    return findChild<QAction *>(name);
}

void MainWindow::createActions()
{
    struct Def {
        const char *name;
        QString caption, hint, category;
        QIcon icon;
        std::function<void()> run;
    };
    const Def defs[] = {
        {"option", QStringLiteral("設定(&O)"), QStringLiteral("初期設定"), QStringLiteral("ファイル"),
         AppIcons::settings(), [this] { optionExecute(); }},
        {"Exit0", QStringLiteral("終了(&E)"), QStringLiteral("終了"), QStringLiteral("ファイル"),
         AppIcons::exit(), [this] { close(); }},
        {"TabAdd", QStringLiteral("追加(&A)"), QStringLiteral("ページ追加"), QStringLiteral("ページ"),
         AppIcons::addPage(), [this] { m_pages->addPage(); }},
        {"TabDel", QStringLiteral("削除(&D)"), QStringLiteral("ページ削除"), QStringLiteral("ページ"),
         AppIcons::deletePage(), [this] { m_pages->deletePage(); }},
        {"TabName", QStringLiteral("ページ名(&N)"), QStringLiteral("ページ名入力"), QStringLiteral("ページ"),
         AppIcons::pageName(), [this] { tabNameExecute(); }},
        {"TestDate", QStringLiteral("考査日時　入力(&D)"), QStringLiteral("考査日付入力"),
         QStringLiteral("データ"), AppIcons::dates(), [this] { testDateExecute(); }},
        {"TestSub", QStringLiteral("考査教科名　入力(&S)"), QStringLiteral("考査教科入力"),
         QStringLiteral("データ"), AppIcons::subjects(), [this] { testSubExecute(); }},
        {"Jikanwari", QStringLiteral("考査時間割(&P)"), QStringLiteral("考査時間割 印刷"),
         QStringLiteral("印刷"), AppIcons::timetable(), [] {}},
        {"Kantoku", QStringLiteral("監督表(&K)"), QStringLiteral("監督表 印刷"), QStringLiteral("印刷"),
         AppIcons::sheets(), [] {}},
        {"delete", QStringLiteral("削除"), QStringLiteral("教師名削除"), QStringLiteral("ポップアップ"),
         AppIcons::deleteName(), [this] { m_input->deleteTeacherName(); }},
        {"tName", QStringLiteral("教師名"), QStringLiteral("教師名 入力"), QStringLiteral("ポップアップ"),
         AppIcons::pickName(), [this] { tNameExecute(); }},
    };
    for (const Def &d : defs) {
        auto *a = new QAction(d.icon, d.caption, this);
        a->setObjectName(QString::fromLatin1(d.name));
        a->setStatusTip(d.hint);
        a->setToolTip(d.hint);
        a->setProperty("category", d.category);
        auto run = d.run;
        connect(a, &QAction::triggered, this, [this, run] { guarded(run); });
    }
    // The printouts come with their own windows; until then the commands
    // are shown but cannot be used.
    action(QStringLiteral("Jikanwari"))->setEnabled(false);
    action(QStringLiteral("Kantoku"))->setEnabled(false);
}

void MainWindow::createMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(action(QStringLiteral("option")));
    file->addSeparator();
    file->addAction(action(QStringLiteral("Exit0")));
    QMenu *page = menuBar()->addMenu(QStringLiteral("ページ(&T)"));
    page->addAction(action(QStringLiteral("TabAdd")));
    page->addAction(action(QStringLiteral("TabDel")));
    page->addAction(action(QStringLiteral("TabName")));
    QMenu *data = menuBar()->addMenu(QStringLiteral("データ(&D)"));
    data->addAction(action(QStringLiteral("TestDate")));
    data->addAction(action(QStringLiteral("TestSub")));
    QMenu *print = menuBar()->addMenu(QStringLiteral("印刷(&P)"));
    print->addAction(action(QStringLiteral("Jikanwari")));
    print->addAction(action(QStringLiteral("Kantoku")));
    QMenu *help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    QAction *contents = help->addAction(QStringLiteral("目次(&C)"));
    contents->setObjectName(QStringLiteral("HelpContents"));
    connect(contents, &QAction::triggered, this, [this] { guarded([this] { helpContents(); }); });
    QAction *about = help->addAction(QStringLiteral("バージョン情報(&A)"));
    about->setObjectName(QStringLiteral("HelpAbout"));
    connect(about, &QAction::triggered, this, [this] { guarded([this] { aboutBox(); }); });

    m_gridMenu = new QMenu(this);
    m_gridMenu->addAction(action(QStringLiteral("delete")));
    m_gridMenu->addAction(action(QStringLiteral("tName")));
}

void MainWindow::createToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("tools"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolBar->toggleViewAction()->setVisible(false);
    m_toolBar->addAction(action(QStringLiteral("Exit0")));
    m_toolBar->addAction(action(QStringLiteral("option")));
    m_toolBar->addSeparator();

    m_gradeGroup = new QButtonGroup(this);
    m_gradeGroup->setExclusive(true);
    const QString captions[] = {QStringLiteral("１年"), QStringLiteral("２年"), QStringLiteral("３年")};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QToolButton(m_toolBar);
        b->setText(captions[i]);
        b->setCheckable(true);
        b->setFixedSize(40, 22);
        b->setFont(pGothic(12, true));
        b->setObjectName(QStringLiteral("Grade%1").arg(i + 1));
        b->setToolTip(QStringLiteral("%1年の監督表").arg(i + 1));
        m_gradeGroup->addButton(b, i);
        m_toolBar->addWidget(b);
    }
    m_gradeGroup->button(0)->setChecked(true);
    connect(m_gradeGroup, &QButtonGroup::idClicked, this, [this](int id) {
        guarded([this, id] {
            if (!m_pages->selectGrade(id + 1))
                gradeButton(m.CurrentGrade)->setChecked(true);
        });
    });
    m_toolBar->addSeparator();
    m_toolBar->addAction(action(QStringLiteral("TabAdd")));
    m_toolBar->addAction(action(QStringLiteral("TabDel")));
    m_toolBar->addAction(action(QStringLiteral("TabName")));
    m_toolBar->addSeparator();
    m_toolBar->addAction(action(QStringLiteral("TestDate")));
    m_toolBar->addAction(action(QStringLiteral("TestSub")));
    m_toolBar->addSeparator();
    m_toolBar->addAction(action(QStringLiteral("Jikanwari")));
    m_toolBar->addAction(action(QStringLiteral("Kantoku")));
}

void MainWindow::createCentral()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_tabs = new QTabBar(central);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(true);
    m_tabs->addTab(QStringLiteral("新規"));
    layout->addWidget(m_tabs);

    m_labelStrip = new QWidget(central);
    m_labelStrip->setFixedHeight(16);
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(m_labelStrip);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        l->setAlignment(Qt::AlignCenter);
        l->move(65 + 90 * i, 1);
        m_labels[i] = l;
    }
    layout->addWidget(m_labelStrip);

    m_grid = new GridWidget(kCols, kRows, central);
    m_grid->setObjectName(QStringLiteral("StrColGrid1"));
    m_grid->setDefaultColWidth(30);
    m_grid->setDefaultRowHeight(18);
    m_grid->setFixedCols(1);
    m_grid->setFixedRows(2);
    m_grid->setRangeSelect(true);
    m_grid->setPlainCellVAlign(Qt::AlignTop);
    m_grid->setMessenger(&msg);
    layout->addWidget(m_grid, 1);
    setCentralWidget(central);

    m_pages = new PageEditor(m, *m_grid, *m_tabs, m_labels, msg, this);
    m_pages->setPlaceDayLabels([this] { PlaceDayLabels(); });
}

void MainWindow::PlaceDayLabels()
{
    for (QLabel *l : m_labels)
        l->adjustSize();
    vigilo::PlaceDayLabels(m, *m_grid, m_labels);
}

void MainWindow::startUp(const AppPaths &paths, const QDate &today)
{
    m_grid->setColWidth(0, 65);
    m_pages->InitCellHighlights();
    LoadSettings(m, paths, 539);
    move(m.WindowLeft, m.WindowTop);
    ClearRosterAndClasses(m);
    for (QLabel *l : m_labels)
        l->clear();
    SetSchoolYear(m, today);

    const auto readReporting = [this](const std::function<void()> &read, const QString &file) {
        try {
            read();
        } catch (const VigiloError &e) {
            msg.error(this, e.message());
            msg.info(this, PageEditor::notSavedNotice(file));
        }
    };
    readReporting([this] { LoadRoster(m); }, QFileInfo(m.rosterPath()).fileName());
    readReporting([this] { LoadClasses(m); }, QFileInfo(m.classPath()).fileName());
    m.RosterChanged = false;
    if (m.CurrentGrade < 1 || m.CurrentGrade > kGrades)
        m.CurrentGrade = 1;
    gradeButton(m.CurrentGrade)->setChecked(true);
    m_pages->loadPages(m.CurrentGrade);
    m_pages->showLastPage();
    fitToGrid();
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
    resize(m_fullWidth, std::min(m.WindowHeight, m_fullHeight));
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

void MainWindow::guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const VigiloError &e) {
        msg.error(this, e.message());
    } catch (const std::exception &e) {
        msg.error(this, QString::fromLocal8Bit(e.what()));
    }
}

void MainWindow::optionExecute()
{
    vigilo::optionExecute(m, this, msg);
    // The class count of the grade may have changed under the palette.
    m_number->gradeChanged();
}

void MainWindow::tabNameExecute()
{
    PageNameDialog dialog(m.PageNames.value(m.CurrentPage), msg, this);
    if (dialog.exec() == QDialog::Accepted)
        m_pages->renamePage(dialog.name());
}

void MainWindow::testDateExecute()
{
    {
        ExamDaysDialog dialog(m, *m_grid, m_labels, this, this);
        dialog.exec();
    }
    PlaceDayLabels();
    m_grid->viewport()->update();
}

void MainWindow::testSubExecute()
{
    m_input->openSubjectPalette();
}

void MainWindow::tNameExecute()
{
    RosterDialog *picker = RosterDialog::openPicker(m, this, msg);
    connect(picker, &RosterDialog::namePicked, m_input, &GridInput::setTeacherName);
}

void MainWindow::helpContents()
{
    if (!QFileInfo::exists(m_helpPath)) {
        msg.info(this, QStringLiteral("ヘルプファイル %1 が見つかりません。").arg(m_helpPath));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(m_helpPath)))
        msg.info(this, QStringLiteral("ヘルプファイル %1 を開けませんでした。").arg(m_helpPath));
}

void MainWindow::aboutBox()
{
    AboutDialog box(this);
    box.exec();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    m_pages->StoreGrid();
    struct Step {
        QString what;
        std::function<void()> run;
        bool done = false;
    };
    std::vector<Step> steps;
    steps.push_back({QStringLiteral("クラス"), [this] { SaveClasses(m); }});
    if (m.RosterChanged)
        steps.push_back({QStringLiteral("教師名簿"), [this] { SaveRoster(m); }});
    m_number->closePalette();
    m.WindowLeft = pos().x();
    m.WindowTop = pos().y();
    m.WindowHeight = height();
    steps.push_back({QStringLiteral("設定"), [this] { SaveSettings(m); }});
    const int grade = m.CurrentGrade;
    steps.push_back({QStringLiteral("ページ"), [this, grade] { SavePages(m, grade); }});

    for (;;) {
        QStringList failures;
        for (Step &s : steps) {
            if (s.done)
                continue;
            try {
                s.run();
                s.done = true;
            } catch (const VigiloError &e) {
                failures << e.message();
            } catch (const std::exception &e) {
                failures << QString::fromLocal8Bit(e.what());
            }
        }
        if (failures.isEmpty())
            break;
        const QString text = QStringLiteral("次のファイルを保存できませんでした。\n\n%1\n\n"
                                            "もう一度保存しますか？ 終了すると、これらの変更は失われます。")
                                 .arg(failures.join(QLatin1Char('\n')));
        if (!msg.choose(this, text, QStringLiteral("もう一度保存"), QStringLiteral("保存せずに終了")))
            break;
    }
    m_closing = true;
    event->accept();
}

} // namespace vigilo
