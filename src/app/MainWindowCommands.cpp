/*
 * Builds the main window's command actions, its menus, its pop-up for the name column and its tool
 * bars, and moves tool-bar buttons between one row and two when captions are turned on. Every
 * command made through makeAction runs its work inside runShowingErrors with the window's
 * messenger. createActions, which also calls createEditActions, has to run before createMenus and
 * createToolBar, because those only place the actions already stored in m_actions. The three grade
 * buttons form an exclusive group whose clicks switch the page editor's grade. showToolCaptions
 * moves every tool-bar action from addPage onward into a second bar and back, and passes the
 * chrome height measured beforehand to refitAboveGrid.
 */
#include "app/MainWindow.h"

// The main window's commands: its actions, menus and tool bar.

#include "app/AppIcons.h"
#include "editor/GridInput.h"
#include "editor/PageEditor.h"
#include "printing/PatrolListWindow.h"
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

// The window is the parent of the action, so the action lives as long as the window does. The hint
// serves as both status tip and tool tip, and the moved-in command runs through runShowingErrors,
// so a failure reaches m_messenger and does not escape the slot.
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
    // Each hint says what the command does, as the tool tip and in the status
    // bar; the short caption goes under the icon when the teacher asks for it.
    const auto act = [this](const QIcon &icon, const QString &caption, const QString &shortCaption,
                            const QString &hint, std::function<void()> run) {
        // The caption keeps its mnemonic for the menus; only the text under the icon is shortened.
        QAction *a = makeAction(icon, caption, hint, std::move(run));
        // When the short caption is empty, the icon text stays Qt's default, which is derived from
        // the caption.
        if (!shortCaption.isEmpty())
            a->setIconText(shortCaption);
        return a;
    };
    m_actions.settings = act(AppIcons::settings(), QStringLiteral("設定(&O)"), QStringLiteral("設定"),
                             QStringLiteral("設定：学年ごとの学級数、各クラスの人数、教師名簿を入れます。"),
                             [this] { editSettings(); });
    m_actions.save = act(AppIcons::save(), QStringLiteral("上書き保存(&S)"), QStringLiteral("保存"),
                         QStringLiteral("上書き保存：監督表・名簿・設定を、いまファイルに保存します"
                                        "（終了するときにも保存されます）。"),
                         [this] { saveAll(); });
    // QKeySequence::Save lets the platform choose the key, which is Ctrl+S on Windows.
    m_actions.save->setShortcut(QKeySequence::Save);
    m_actions.exit = act(AppIcons::exit(), QStringLiteral("終了(&E)"), QStringLiteral("終了"),
                         QStringLiteral("終了：すべてを保存して、Vigilo を閉じます。"), [this] { close(); });
    m_actions.addPage = act(AppIcons::addPage(), QStringLiteral("追加(&A)"), QStringLiteral("追加"),
                            QStringLiteral("ページ追加：この学年に、別の考査のための新しいページを作ります。"),
                            [this] { m_pages->addPage(); });
    m_actions.deletePage = act(AppIcons::deletePage(), QStringLiteral("削除(&D)"), QStringLiteral("削除"),
                               QStringLiteral("ページ削除：表示しているページを削除します（確認があります）。"),
                               [this] { m_pages->deletePage(); });
    m_actions.renamePage = act(AppIcons::pageName(), QStringLiteral("ページ名(&N)"), QStringLiteral("ページ名"),
                               QStringLiteral("ページ名：表示しているページに、考査の名前（例：2学期期末）を付けます。"),
                               [this] { renamePage(); });
    m_actions.examDays = act(AppIcons::dates(), QStringLiteral("考査日時　入力(&D)"), QStringLiteral("考査日"),
                             QStringLiteral("考査日時：このページの考査日と、各日の時限の数を入れます。"),
                             [this] { editExamDays(); });
    m_actions.subjects = act(AppIcons::subjects(), QStringLiteral("考査教科名　入力(&S)"), QStringLiteral("教科"),
                             QStringLiteral("考査教科：教科パレットを開いて、時限ごとの教科を入れます。"),
                             [this] { enterSubjects(); });
    m_actions.printTimetable = act(AppIcons::timetable(), QStringLiteral("考査時間割(&P)"), QStringLiteral("時間割"),
                                   QStringLiteral("考査時間割：このページの考査時間割を、プレビューで確かめてから"
                                                  "印刷するか、PDF に保存します。"),
                                   [this] { printTimetable(); });
    m_actions.printSheets = act(AppIcons::sheets(), QStringLiteral("監督票(&K)"), QStringLiteral("監督票"),
                                QStringLiteral("監督票：教室に置く、クラスと時限ごとの監督票を印刷するか、"
                                               "PDF に保存します。"),
                                [this] { printSheets(); });
    // The delete-name and pick-name actions have no short caption and sit only in the name-column
    // pop-up, m_gridMenu, so their captions carry no mnemonic.
    m_actions.deleteName = act(AppIcons::deleteName(), QStringLiteral("削除"), QString(),
                               QStringLiteral("教師名削除：この行の先生の名前を消します。"),
                               [this] { m_input->deleteTeacherName(); });
    m_actions.pickName = act(AppIcons::pickName(), QStringLiteral("教師名"), QString(),
                             QStringLiteral("教師名：教師名簿から選んだ先生の名前を、この行に入れます。"),
                             [this] { pickTeacherName(); });
    m_actions.checkCoverage = act(AppIcons::coverageCheck(), QStringLiteral("配置点検(&C)"), QStringLiteral("点検"),
                                  QStringLiteral("配置点検：監督のいないクラス、同じ時間の重なり、"
                                                 "学級数を超える番号を一覧にします。"),
                                  [this] { checkCoverage(); });
    m_actions.dutyCounts = act(AppIcons::dutyCounts(), QStringLiteral("監督回数(&K)"), QStringLiteral("回数"),
                               QStringLiteral("監督回数：先生ごとの監督の回数を、ページ・学年・全学年で数えます。"),
                               [this] { showDutyCounts(); });
    m_actions.printDutySlips = act(AppIcons::dutySlips(), QStringLiteral("個人別監督表(&I)"), QStringLiteral("個人別"),
                                   QStringLiteral("個人別監督表：先生一人ひとりに渡す、その先生の監督だけの表を"
                                                  "印刷するか、PDF に保存します。"),
                                   [this] { printDutySlips(); });
    m_actions.printPatrolList = act(AppIcons::patrolList(), QStringLiteral("巡回表(&J)"), QStringLiteral("巡回表"),
                                    QStringLiteral("巡回表：考査の時間ごとに、その教科の先生で教室を巡回する人の一覧を"
                                                   "印刷するか、PDF に保存します。"),
                                    [this] { printPatrolList(); });
    m_actions.printLastNotice = act(QIcon(), QStringLiteral("変更のお知らせ(&N)…"), QString(),
                                    QStringLiteral("変更のお知らせ：最後の当日欠勤で替えた監督のお知らせを、"
                                                   "もう一度印刷するか、PDF に保存します。"),
                                    [this] { printLastNotice(); });
    // Disabled until a 当日欠勤 replacement yields a notice; followEditHistory enables it once
    // m_lastNotice is set.
    m_actions.printLastNotice->setEnabled(false);
    m_actions.exportCsv = act(AppIcons::exportCsv(), QStringLiteral("Excel・CSV に書き出す(&V)…"), QStringLiteral("Excel"),
                              QStringLiteral("Excel・CSV に書き出す：監督表を、Excel ブック（.xlsx）か CSV ファイルにします。"),
                              [this] { exportCsv(); });
    m_actions.helpContents = act(QIcon(), QStringLiteral("目次(&C)"), QString(),
                                 QStringLiteral("目次：使い方の説明を開きます。"), [this] { showHelpContents(); });
    m_actions.helpContents->setShortcut(QKeySequence::HelpContents);
    // With an application-wide context, the help key works in whichever of the program's windows
    // is active, not only in the main window.
    m_actions.helpContents->setShortcutContext(Qt::ApplicationShortcut);
    m_actions.about = act(QIcon(), QStringLiteral("バージョン情報(&A)"), QString(),
                          QStringLiteral("バージョン情報：Vigilo の版と、使っているライブラリを表示します。"),
                          [this] { showAbout(); });
    // Built without makeAction: it is checkable, has no tool tip, and its toggled signal goes
    // straight to showToolCaptions rather than through runShowingErrors.
    m_actions.toolCaptions = new QAction(QStringLiteral("ボタンの下に名前を表示(&B)"), this);
    m_actions.toolCaptions->setCheckable(true);
    m_actions.toolCaptions->setStatusTip(
        QStringLiteral("ボタンの下に名前を表示：ツールバーのボタンに名前を付け、二段に並べます。"));
    connect(m_actions.toolCaptions, &QAction::toggled, this, &MainWindow::showToolCaptions);
    // Fills undo, redo, cut, copy, paste and autoFill, which createMenus and createToolBar then
    // place.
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
    // Kept so that followEditHistory can later append 不在・出張 and 当日欠勤 to this menu.
    m_editMenu = edit;
    edit->addAction(m_actions.undo);
    edit->addAction(m_actions.redo);
    edit->addSeparator();
    edit->addActions({m_actions.cut, m_actions.copy, m_actions.paste});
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
    // The menu bar orders menus by their addMenu calls, so 表示 comes after 印刷 even though 印刷's
    // items are added below.
    QMenu *view = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    view->addAction(m_actions.toolCaptions);
    print->addAction(m_actions.printTimetable);
    print->addAction(m_actions.printSheets);
    print->addAction(m_actions.printDutySlips);
    print->addAction(m_actions.printPatrolList);
    print->addSeparator();
    print->addAction(m_actions.printLastNotice);
    QMenu *help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->addAction(m_actions.helpContents);
    // The welcome again, after the teacher closed it or it went with the
    // first sheets.
    auto *welcome = help->addAction(QStringLiteral("はじめに(&W)"));
    welcome->setObjectName(QStringLiteral("welcomeAction"));
    welcome->setStatusTip(QStringLiteral("はじめに：監督表ができあがるまでの順番を、表の上にもう一度表示します。"));
    connect(welcome, &QAction::triggered, this, [this] {
        // This is the height taken by everything other than the grid, measured before the welcome
        // appears, so that refitAboveGrid can compare it with the height afterwards.
        const int chromeBefore = height() - m_grid->height();
        m_settings.welcome = true; // until the teacher closes it again
        showWelcome();
        refitAboveGrid(chromeBefore);
    });
    help->addAction(m_actions.about);

    // This menu has no title and is used as a pop-up; followEditHistory adds the absence commands
    // to it.
    m_gridMenu = new QMenu(this);
    m_gridMenu->addAction(m_actions.deleteName);
    m_gridMenu->addAction(m_actions.pickName);
}

void MainWindow::createToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("tools"));
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    // The bar cannot be moved, floated or hidden. With no context menu and its toggle action
    // invisible, the teacher is offered no way to switch it off.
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
    // There are only three captions, so the loop is correct only while kGrades is at most 3.
    const QString captions[] = {QStringLiteral("１年"), QStringLiteral("２年"), QStringLiteral("３年")};
    for (int i = 0; i < kGrades; ++i) {
        auto *b = new QToolButton(m_toolBar);
        b->setText(captions[i]);
        b->setCheckable(true);
        b->setFixedSize(34, 22);
        b->setFont(pGothic(12, true));
        b->setObjectName(QStringLiteral("grade%1Button").arg(i + 1));
        b->setToolTip(QStringLiteral("%1年：%1年の監督表を表示します（いまの学年は保存されます）。").arg(i + 1));
        b->setStatusTip(b->toolTip());
        // The button id is the zero-based index. idClicked passes it on, and the grade is id + 1;
        // for example, clicking ２年 sends id 1, which becomes selectGrade(2).
        m_gradeGroup->addButton(b, i);
        m_toolBar->addWidget(b);
    }
    // The first grade starts checked.
    m_gradeGroup->button(0)->setChecked(true);
    connect(m_gradeGroup, &QButtonGroup::idClicked, this, [this](int id) {
        // Clicking a grade goes through runShowingErrors, as the commands do, so an error from
        // selectGrade is shown through m_messenger.
        runShowingErrors(&m_messenger, this, [this, id] { m_pages->selectGrade(id + 1); });
    });
    // This separator comes before addPage, so it stays on the first row when the bar splits.
    m_toolBar->addSeparator();
    // The second bar is created hidden and is not yet placed in the window; showToolCaptions adds
    // it and removes it. It takes the first bar's icon size, so the rows match.
    m_toolBar2 = new QToolBar(QStringLiteral("tools2"), this);
    m_toolBar2->setObjectName(QStringLiteral("secondToolBar"));
    m_toolBar2->setMovable(false);
    m_toolBar2->setFloatable(false);
    m_toolBar2->setIconSize(m_toolBar->iconSize());
    m_toolBar2->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolBar2->toggleViewAction()->setVisible(false);
    m_toolBar2->hide();
    // From here on, every action is one that showToolCaptions moves, and it finds them by addPage,
    // so addPage must stay the first of them.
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
    // The slips and the patrol list stay in the menu: the bar must fit the
    // window's fixed width without hiding buttons behind its overflow arrow.
}

void MainWindow::printPatrolList()
{
    // Any text being typed in a cell is committed first, so that it reaches the document before
    // saving and printing.
    m_pages->endTextEditing();
    saveNow(); // what goes on paper is in the files too
    // The window is modal: exec returns only after the teacher closes it.
    PatrolListWindow window(*m_doc, m_pages->grade(), m_pages->page(), m_messenger, this);
    window.exec();
}

void MainWindow::showToolCaptions(bool on)
{
    // With names the buttons need about twice the room: from the page
    // commands on they go to a second row.
    const Qt::ToolButtonStyle style = on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
    m_toolBar->setToolButtonStyle(style);
    m_toolBar2->setToolButtonStyle(style);
    // The second bar holds actions exactly when captions are on. If the state already matches, for
    // example when on is true and the bar is already filled, only the button style changes.
    if (on == (m_toolBar2->actions().size() > 0))
        return;
    const int chromeBefore = height() - m_grid->height();
    // Turning captions on moves actions from the first bar to the second; turning them off moves
    // them back.
    QToolBar *from = on ? m_toolBar : m_toolBar2;
    QToolBar *to = on ? m_toolBar2 : m_toolBar;
    // The actions are collected first and moved afterwards, so that the list being walked is not
    // changed during the walk.
    QList<QAction *> moving;
    // When captions are turned off, found starts true, so every action of the second bar moves
    // back. When they are turned on, it becomes true at addPage and stays true for the rest.
    bool found = !on;
    for (QAction *a : from->actions()) {
        found = found || a == m_actions.addPage;
        if (found)
            moving << a;
    }
    for (QAction *a : moving) {
        from->removeAction(a);
        // Each action is appended to the end of the target bar, so the original order is kept in
        // both directions: on the way back the actions follow the separator after the grade
        // buttons.
        to->addAction(a); // a separator is an action too
    }
    if (on) {
        // The break goes before the bar is added, so the second bar starts a new row in the top
        // area instead of sitting beside the first.
        addToolBarBreak();
        addToolBar(m_toolBar2);
        m_toolBar2->show();
    } else {
        // The break before the second bar is removed together with the bar, so no empty row is
        // left behind.
        removeToolBarBreak(m_toolBar2);
        removeToolBar(m_toolBar2);
    }
    // The choice is stored in the settings, together with the other values in m_settings.
    m_settings.toolCaptions = on;
    // Passes the non-grid height taken before the row was added or removed.
    refitAboveGrid(chromeBefore);
}

} // namespace vigilo
