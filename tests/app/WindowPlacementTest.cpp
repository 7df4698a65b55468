// Every window the program opens, opened as the teacher opens it (through
// the main window's commands), on a 1366 × 768 screen: it lies wholly on the
// screen's available area and its buttons can be seen and reached. CTest
// runs it at 100 %, 125 % and 150 % (QT_SCALE_FACTOR on the offscreen
// platform's 1366 × 768 screen, see CMakeLists.txt).
//
// With VIGILO_SCREENSHOTS=<folder> every window is also drawn where it
// stands on a picture of the screen, one PNG per window, to look at.

#include "FakeMessenger.h"
#include "MainWindowFixture.h"
#include "YearData.h"
#include "app/DutyCountWindow.h"
#include "app/MainWindow.h"
#include "app/VigiloApplication.h"
#include "editor/NumberPalette.h"
#include "masterdata/InitialSettingsDialog.h"
#include "widgets/GridWidget.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

using namespace vigilo;

namespace {

// Grade 1, three classes, twelve teachers, a page of four periods and a
// second page lacking a proctor: the windows have something to show.
struct Fixture : test::MainWindowFixture {
    Fixture()
    {
        test::YearData m = folderModel();
        m.ClassCounts = {3, 3, 3};
        m.PageNames = QStringList{QStringLiteral("中間"), QStringLiteral("期末")};
        const QString names[] = {QStringLiteral("佐藤"), QStringLiteral("鈴木"), QStringLiteral("高橋"), QStringLiteral("田中"), QStringLiteral("伊藤"), QStringLiteral("渡辺"),
                                 QStringLiteral("山本"), QStringLiteral("中村"), QStringLiteral("小林"), QStringLiteral("加藤"), QStringLiteral("吉田"), QStringLiteral("山田")};
        for (int i = 0; i < 12; ++i) {
            m.teacher(1, i + 1) = names[i];
            m.cell(0, kFirstTeacherRow + i, kNameCol) = names[i];
            m.cell(1, kFirstTeacherRow + i, kNameCol) = names[i];
        }
        for (int c = 0; c < 4; ++c) {
            m.cell(0, kPeriodRow, kFirstPeriodCol + c) = QString(QChar(0xFF11 + c));
            m.cell(0, kSubjectRow, kFirstPeriodCol + c) = QStringLiteral("国");
            for (int k = 0; k < 3; ++k)
                m.cell(0, kFirstTeacherRow + (c * 3 + k) % 12, kFirstPeriodCol + c) = QString::number(k + 1);
        }
        // 期末: one period, one class without a proctor, for 自動配置.
        m.cell(1, kPeriodRow, kFirstPeriodCol) = QStringLiteral("１");
        m.cell(1, kSubjectRow, kFirstPeriodCol) = QStringLiteral("数");
        m.cell(1, kFirstTeacherRow, kFirstPeriodCol) = QStringLiteral("1");
        m.cell(1, kFirstTeacherRow + 1, kFirstPeriodCol) = QStringLiteral("2");
        SaveRoster(m);
        SaveClasses(m);
        SavePages(m, 1);
    }
};

QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

bool insideScrollArea(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    }
    return false;
}

// What is wrong with the window as it stands: empty when nothing.
QStringList problemsOf(QWidget *window)
{
    QStringList problems;
    const QRect area = availableArea();
    const QRect frame = window->frameGeometry();
    if (!area.contains(frame))
        problems << QStringLiteral("frame %1,%2 %3×%4 not inside the screen's %5×%6")
                        .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                        .arg(area.width()).arg(area.height());
    // Buttons outside a scrolled list (OK, キャンセル, 閉じる, 印刷...) are
    // wholly in sight.
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (!button->isVisibleTo(window) || insideScrollArea(button, window))
            continue;
        const QRect inWindow(button->mapTo(window, QPoint()), button->size());
        if (!window->rect().contains(inWindow) || button->visibleRegion().boundingRect() != button->rect())
            problems << QStringLiteral("button 「%1」 cut off").arg(button->text());
    }
    return problems;
}

// Draws the window where it stands on a picture of the screen.
void screenshot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("VIGILO_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QImage picture(screen.size(), QImage::Format_RGB32);
    picture.fill(QColor(0x3a, 0x6e, 0xa5));
    QPainter painter(&picture);
    painter.drawPixmap(window->geometry().topLeft() - screen.topLeft(), window->grab());
    painter.end();
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    picture.save(QStringLiteral("%1/%2-%3.png").arg(dir, scale, name));
}

// Looks at every window that appears while a command runs, modal ones
// included (their exec() runs its own loop), then closes it.
class Watcher : public QObject {
public:
    explicit Watcher(QWidget *mainWindow) : m_main(mainWindow)
    {
        connect(&m_timer, &QTimer::timeout, this, &Watcher::look);
        m_timer.start(20);
    }

    // Buttons of a window clicked, one after the other, before it is
    // closed: the windows opened from it.
    void openFrom(const QString &title, std::function<std::vector<QPushButton *>(QWidget *)> buttons)
    {
        m_openers[title] = std::move(buttons);
    }

    // Windows closed with their OK rather than cancelled.
    void acceptTitled(const QString &title) { m_accepted << title; }

    QStringList seen; // titles, in order
    QStringList problems;

    void look()
    {
        if (m_busy)
            return;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w == m_main || !w->isVisible() || !w->isWindow() || m_checked.contains(w)
                || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
                continue;
            m_checked.insert(w);
            const QString title = w->windowTitle();
            seen << title;
            const QSize logical = w->frameGeometry().size();
            const QStringList wrong = problemsOf(w);
            qInfo("window 「%s」 %d×%d at %d,%d: %s", qUtf8Printable(title), logical.width(), logical.height(),
                  w->frameGeometry().x(), w->frameGeometry().y(),
                  wrong.isEmpty() ? "on the screen" : qUtf8Printable(wrong.join(QStringLiteral("; "))));
            for (const QString &p : wrong)
                problems << QStringLiteral("「%1」: %2").arg(title, p);
            screenshot(w, QString(title).replace(QLatin1Char(' '), QLatin1Char('_')));
            if (auto it = m_openers.find(title); it != m_openers.end()) {
                for (QPushButton *b : it->second(w))
                    m_pending[w].push_back(b);
            }
        }
        // The window in front: its next button, or closed.
        QWidget *front = QApplication::activeModalWidget();
        if (!front)
            return;
        auto &pending = m_pending[front];
        m_busy = true;
        if (!pending.empty()) {
            QPushButton *next = pending.front();
            pending.pop_front();
            QTimer::singleShot(0, next, &QPushButton::click);
        } else if (auto *dialog = qobject_cast<QDialog *>(front)) {
            QTimer::singleShot(0, dialog, m_accepted.contains(dialog->windowTitle()) ? &QDialog::accept
                                                                                  : &QDialog::reject);
        } else {
            QTimer::singleShot(0, front, &QWidget::close);
        }
        QTimer::singleShot(10, this, [this] { m_busy = false; });
    }

private:
    QWidget *m_main;
    QTimer m_timer;
    bool m_busy = false;
    QSet<QWidget *> m_checked;
    QStringList m_accepted;
    std::map<QString, std::function<std::vector<QPushButton *>(QWidget *)>> m_openers;
    std::map<QWidget *, std::deque<QPushButton *>> m_pending;
};

} // namespace

class WindowPlacementTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyWindowOnTheScreen();
    void mainWindowAtTheLeftEdge();
};

void WindowPlacementTest::everyWindowOnTheScreen()
{
    // Each command on a main window of its own, as a teacher starts it: what
    // one command leaves behind (a remembered choice, a filled gap) does not
    // keep the next from opening its window.
    using Command = QAction *(*)(MainWindow &);
    const Command commands[] = {
        [](MainWindow &w) { return w.actions().printSheets; },
        [](MainWindow &w) { return w.actions().settings; },
        [](MainWindow &w) { return w.actions().renamePage; },
        [](MainWindow &w) { return w.actions().examDays; },
        [](MainWindow &w) { return w.actions().autoFill; },
        [](MainWindow &w) { return w.findChild<QAction *>(QStringLiteral("absenceAction")); },
        [](MainWindow &w) { return w.actions().printTimetable; },
        [](MainWindow &w) { return w.actions().printDutySlips; },
        [](MainWindow &w) { return w.actions().printPatrolList; },
        [](MainWindow &w) { return w.actions().exportCsv; },
        [](MainWindow &w) { return w.actions().pickName; },
        [](MainWindow &w) { return w.actions().about; },
        [](MainWindow &w) { return w.actions().checkCoverage; },
        [](MainWindow &w) { return w.actions().dutyCounts; },
        [](MainWindow &w) { return w.actions().helpContents; },
        [](MainWindow &w) { return w.actions().subjects; },
        nullptr, // the number palette
    };
    QStringList problems;
    QStringList seen;
    QStringList said;
    bool first = true;
    for (Command command : commands) {
        Fixture fx;
        MainWindow &w = fx.start();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (first) {
            screenshot(&w, QStringLiteral("Vigilo"));
            problems += problemsOf(&w);
            first = false;
        }
        Watcher watcher(&w);
        watcher.openFrom(QStringLiteral("初期設定"), [](QWidget *settings) {
            auto *dialog = qobject_cast<InitialSettingsDialog *>(settings);
            return dialog ? std::vector<QPushButton *>{dialog->classSizesButton(), dialog->teachersButton()}
                          : std::vector<QPushButton *>{};
        });
        fx.grid().setCurrentCell(kFirstPeriodCol, kFirstTeacherRow);
        if (command) {
            QAction *action = command(w);
            QVERIFY(action);
            action->trigger();
        } else {
            w.numberPalette().show();
        }
        QTest::qWait(100);
        watcher.look(); // the windows that stay open, however busy the machine
        problems += watcher.problems;
        seen += watcher.seen;
        said += fx.msg.infos + fx.msg.errors;
    }

    const QStringList expected{
        QStringLiteral("初期設定"),      QStringLiteral("クラス人数 一覧"), QStringLiteral("教師名簿"), QStringLiteral("ページ名の変更"),    QStringLiteral("月日入力"),
        QStringLiteral("自動配置"),      QStringLiteral("当日欠勤"),        QStringLiteral("考査時間割 印刷プレビュー"), QStringLiteral("監督票 印刷"),
        QStringLiteral("巡回表 印刷プレビュー"), QStringLiteral("Excel・CSV に書き出す"), QStringLiteral("配置点検"), QStringLiteral("監督回数"), QStringLiteral("Vigilo ヘルプ")};
    for (const QString &title : expected)
        QVERIFY2(seen.contains(title), qPrintable(QStringLiteral("not opened: ") + title + QStringLiteral("; seen: ")
                                                          + seen.join(QStringLiteral(", "))
                                                          + QStringLiteral("; said: ") + said.join(QStringLiteral(" / "))));
    QVERIFY2(seen.size() >= expected.size() + 4, qPrintable(seen.join(QStringLiteral(", "))));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

// The windows centred on the main window do not follow it off the screen
// when it stands at the screen's left edge; 監督回数 shows all twelve
// teachers without scrolling.
void WindowPlacementTest::mainWindowAtTheLeftEdge()
{
    Fixture fx;
    MainWindow &w = fx.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.move(availableArea().topLeft());
    w.actions().dutyCounts->trigger();
    w.actions().checkCoverage->trigger();
    QTest::qWait(50);
    for (QWidget *open : QApplication::topLevelWidgets()) {
        if (open == &w || !open->isVisible())
            continue;
        const QStringList problems = problemsOf(open);
        QVERIFY2(problems.isEmpty(), qPrintable(open->windowTitle() + QStringLiteral(": ") + problems.join(QStringLiteral("; "))));
    }
    DutyCountWindow *counts = w.dutyCountWindow();
    QVERIFY(counts && counts->isVisible());
    QTableWidget *table = counts->table();
    QCOMPARE(table->rowCount(), 12);
    // Every figure on one line: the mean ("0.3") no wider than its column.
    QTableWidget *spread = counts->spreadTable();
    for (int c = 0; c < spread->columnCount(); ++c) {
        const QTableWidgetItem *mean = spread->item(DutyCountWindow::MeanRow, c);
        const int needed = spread->fontMetrics().horizontalAdvance(mean->text()) + 6; // the cell's margins
        QVERIFY2(spread->columnWidth(c) >= needed,
                 qPrintable(QStringLiteral("「%1」 %2 < %3").arg(mean->text()).arg(spread->columnWidth(c)).arg(needed)));
    }
    const int lastRowBottom = table->rowViewportPosition(11) + table->rowHeight(11);
    if (counts->height() < availableArea().height() - 80) // room for all: none hidden
        QVERIFY2(lastRowBottom <= table->viewport()->height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(lastRowBottom).arg(table->viewport()->height())));
}

int main(int argc, char **argv)
{
    VigiloApplication app(argc, argv);
    WindowPlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowPlacementTest.moc"
