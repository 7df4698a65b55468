#include "app/MainWindow.h"

// The main window's commands: its actions, menus and tool bar.

#include "app/AppIcons.h"
#include "editor/GridInput.h"
#include "editor/PageEditor.h"
#include "widgets/Fonts.h"
#include "widgets/Messenger.h"
#include "widgets/UiFont.h"

#include <QAction>
#include <QButtonGroup>
#include <QMenu>
#include <QKeySequence>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace vigilo {

QAction *MainWindow::makeAction(const QIcon &icon, const QString &caption, const QString &hint,
                               std::function<void()> run)
{
    auto *action = new QAction(icon, caption, this);
    action->setStatusTip(hint);
    action->setToolTip(hint);
    connect(action, &QAction::triggered, this,
            [this, run = std::move(run)] { runShowingErrors(&m_messenger, this, run); });
    return action;
}

void MainWindow::createActions()
{
    m_actions.settings = makeAction(AppIcons::settings(), QStringLiteral("設定(&O)"),
                                    QStringLiteral("初期設定"), [this] { editSettings(); });
    m_actions.save = makeAction(AppIcons::save(), QStringLiteral("上書き保存(&S)"),
                                QStringLiteral("上書き保存"), [this] { saveAll(); });
    m_actions.save->setShortcut(QKeySequence::Save);
    m_actions.exit = makeAction(AppIcons::exit(), QStringLiteral("終了(&E)"), QStringLiteral("終了"),
                                [this] { close(); });
    m_actions.addPage = makeAction(AppIcons::addPage(), QStringLiteral("追加(&A)"),
                                   QStringLiteral("ページ追加"), [this] { m_pages->addPage(); });
    m_actions.deletePage = makeAction(AppIcons::deletePage(), QStringLiteral("削除(&D)"),
                                      QStringLiteral("ページ削除"), [this] { m_pages->deletePage(); });
    m_actions.renamePage = makeAction(AppIcons::pageName(), QStringLiteral("ページ名(&N)"),
                                      QStringLiteral("ページ名入力"), [this] { renamePage(); });
    m_actions.examDays = makeAction(AppIcons::dates(), QStringLiteral("考査日時　入力(&D)"),
                                    QStringLiteral("考査日付入力"), [this] { editExamDays(); });
    m_actions.subjects = makeAction(AppIcons::subjects(), QStringLiteral("考査教科名　入力(&S)"),
                                    QStringLiteral("考査教科入力"), [this] { enterSubjects(); });
    m_actions.printTimetable = makeAction(AppIcons::timetable(), QStringLiteral("考査時間割(&P)"),
                                          QStringLiteral("考査時間割 印刷"), [this] { printTimetable(); });
    m_actions.printSheets = makeAction(AppIcons::sheets(), QStringLiteral("監督表(&K)"),
                                       QStringLiteral("監督表 印刷"), [this] { printSheets(); });
    m_actions.deleteName = makeAction(AppIcons::deleteName(), QStringLiteral("削除"),
                                      QStringLiteral("教師名削除"), [this] { m_input->deleteTeacherName(); });
    m_actions.pickName = makeAction(AppIcons::pickName(), QStringLiteral("教師名"),
                                    QStringLiteral("教師名 入力"), [this] { pickTeacherName(); });
    m_actions.checkCoverage = makeAction(AppIcons::coverageCheck(), QStringLiteral("配置点検(&C)"),
                                         QStringLiteral("未配置・重複・学級数を超える番号を点検"), [this] { checkCoverage(); });
    m_actions.dutyCounts = makeAction(AppIcons::dutyCounts(), QStringLiteral("監督回数(&K)"),
                                      QStringLiteral("先生ごとの監督回数"), [this] { showDutyCounts(); });
    m_actions.printDutySlips = makeAction(AppIcons::dutySlips(), QStringLiteral("個人別監督表(&I)"),
                                          QStringLiteral("先生ごとの監督表 印刷・PDF"), [this] { printDutySlips(); });
    m_actions.exportCsv = makeAction(AppIcons::exportCsv(), QStringLiteral("CSV に書き出す(&V)…"),
                                     QStringLiteral("監督表を表計算ソフト用の CSV ファイルに書き出す"),
                                     [this] { exportCsv(); });
    m_actions.helpContents = makeAction(QIcon(), QStringLiteral("目次(&C)"), QString(),
                                        [this] { showHelpContents(); });
    m_actions.helpContents->setShortcut(QKeySequence::HelpContents);
    m_actions.helpContents->setShortcutContext(Qt::ApplicationShortcut);
    m_actions.about = makeAction(QIcon(), QStringLiteral("バージョン情報(&A)"), QString(),
                                 [this] { showAbout(); });
    createEditActions();
}

void MainWindow::createMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(m_actions.settings);
    file->addSeparator();
    file->addAction(m_actions.save);
    file->addAction(m_actions.exportCsv);
    file->addSeparator();
    file->addAction(m_actions.exit);
    QMenu *edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    edit->addAction(m_actions.undo);
    edit->addAction(m_actions.redo);
    QMenu *page = menuBar()->addMenu(QStringLiteral("ページ(&T)"));
    page->addAction(m_actions.addPage);
    page->addAction(m_actions.deletePage);
    page->addAction(m_actions.renamePage);
    QMenu *data = menuBar()->addMenu(QStringLiteral("データ(&D)"));
    data->addAction(m_actions.examDays);
    data->addAction(m_actions.subjects);
    data->addSeparator();
    data->addAction(m_actions.checkCoverage);
    data->addAction(m_actions.dutyCounts);
    data->addSeparator();
    data->addAction(m_actions.autoFill);
    QMenu *print = menuBar()->addMenu(QStringLiteral("印刷(&P)"));
    print->addAction(m_actions.printTimetable);
    print->addAction(m_actions.printSheets);
    print->addAction(m_actions.printDutySlips);
    QMenu *help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->addAction(m_actions.helpContents);
    help->addAction(m_actions.about);

    m_gridMenu = new QMenu(this);
    m_gridMenu->addAction(m_actions.deleteName);
    m_gridMenu->addAction(m_actions.pickName);
}

void MainWindow::createToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("tools"));
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolBar->toggleViewAction()->setVisible(false);
    m_toolBar->addAction(m_actions.exit);
    m_toolBar->addAction(m_actions.settings);
    m_toolBar->addAction(m_actions.save);
    m_toolBar->addAction(m_actions.undo);
    m_toolBar->addAction(m_actions.redo);
    m_toolBar->addSeparator();

    m_gradeGroup = new QButtonGroup(this);
    m_gradeGroup->setExclusive(true);
    const QString captions[] = {QStringLiteral("１年"), QStringLiteral("２年"), QStringLiteral("３年")};
    for (int i = 0; i < kGrades; ++i) {
        auto *b = new QToolButton(m_toolBar);
        b->setText(captions[i]);
        b->setCheckable(true);
        b->setFixedSize(34, 22);
        b->setFont(pGothic(12, true));
        b->setObjectName(QStringLiteral("grade%1Button").arg(i + 1));
        b->setToolTip(QStringLiteral("%1年の監督表").arg(i + 1));
        m_gradeGroup->addButton(b, i);
        m_toolBar->addWidget(b);
    }
    m_gradeGroup->button(0)->setChecked(true);
    connect(m_gradeGroup, &QButtonGroup::idClicked, this, [this](int id) {
        runShowingErrors(&m_messenger, this, [this, id] { m_pages->selectGrade(id + 1); });
    });
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_actions.addPage);
    m_toolBar->addAction(m_actions.deletePage);
    m_toolBar->addAction(m_actions.renamePage);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_actions.examDays);
    m_toolBar->addAction(m_actions.subjects);
    m_toolBar->addAction(m_actions.checkCoverage);
    m_toolBar->addAction(m_actions.autoFill);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_actions.printTimetable);
    m_toolBar->addAction(m_actions.printSheets);
    // The slips stay in the menu: the bar must fit the window's fixed width
    // without hiding buttons behind its overflow arrow.
}

} // namespace vigilo
