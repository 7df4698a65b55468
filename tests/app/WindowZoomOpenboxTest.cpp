// Maximising the main window under a real window manager: openbox on a
// virtual X server, asked the way a teacher asks (openbox's maximise button
// on the title bar, or the _NET_WM_STATE message that wmctrl, pagers and
// task bars send), again and again. Each try checks where the window stands
// once the window manager has answered, both as Qt sees it and as the X
// server has it, and that it stays there.
//
// Needs Xvfb, openbox, wmctrl, xdotool, xwininfo and xprop; without them (a
// machine without X, the Windows build) every test is skipped with the
// reason.

#include "FakeMessenger.h"
#include "MainWindowFixture.h"
#include "app/MainWindow.h"
#include "store/geometry/MaximisedPlacement.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

using namespace vigilo;

namespace {

// How long the window manager may take to answer one request, and how long
// the window must then stand still to count as placed.
constexpr int kAnswerMs = 3000;
constexpr int kStandMs = 200;

QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// A virtual X server with openbox on it, for this process alone.
class Desktop {
public:
    ~Desktop() { stop(); }

    // Starts both and points this process (DISPLAY, the xcb platform) at
    // them; false with the reason in whyNot() when that cannot be done.
    bool start()
    {
#ifndef Q_OS_LINUX
        m_whyNot = QStringLiteral("openbox on a virtual X server is a Linux test");
        return false;
#else
        QStringList missing;
        for (const char *tool : {"Xvfb", "openbox", "wmctrl", "xdotool", "xwininfo", "xprop"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                missing << QLatin1String(tool);
        if (!missing.isEmpty()) {
            m_whyNot = QStringLiteral("not installed: ") + missing.join(QStringLiteral(", "));
            return false;
        }
        if (!m_dir.isValid()) {
            m_whyNot = QStringLiteral("no temporary folder");
            return false;
        }
        // Xvfb picks a free display itself and writes its number to fd 3.
        const QString numberFile = m_dir.filePath(QStringLiteral("display"));
        m_xvfb.start(QStringLiteral("/bin/sh"),
                     {QStringLiteral("-c"),
                      QStringLiteral("exec Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>'%1'")
                          .arg(numberFile)});
        QString number;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000 && m_xvfb.state() != QProcess::NotRunning) {
            QFile f(numberFile);
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray text = f.readAll();
                if (text.endsWith('\n')) {
                    number = QString::fromLatin1(text.trimmed());
                    break;
                }
            }
            QThread::msleep(20);
        }
        if (number.isEmpty()) {
            m_whyNot = QStringLiteral("Xvfb did not start");
            return false;
        }
        qputenv("DISPLAY", ":" + number.toLatin1());
        // The system's own configuration (Clearlooks, NLIMC title bar), none
        // of the machine user's.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
        m_openbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_openbox.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        clock.restart();
        int managed = -1;
        while (clock.elapsed() < 10000 && m_openbox.state() != QProcess::NotRunning) {
            run(QStringLiteral("wmctrl"), {QStringLiteral("-m")}, &managed);
            if (managed == 0)
                break;
            QThread::msleep(50);
        }
        if (managed != 0) {
            m_whyNot = QStringLiteral("openbox did not start");
            return false;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
#endif
    }
    QString whyNot() const { return m_whyNot; }

private:
    void stop()
    {
        for (QProcess *p : {&m_openbox, &m_xvfb}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    QTemporaryDir m_dir;
    QProcess m_xvfb;
    QProcess m_openbox;
    QString m_whyNot;
};

QString hexId(const QWidget &w)
{
    return QStringLiteral("0x%1").arg(quintptr(w.winId()), 0, 16);
}

// Where the X server has the window, and the frame the window manager put
// around it (_NET_FRAME_EXTENTS).
struct ServerPlace {
    QRect client;
    QMargins frame;
    bool maximised = false;
};

ServerPlace serverPlace(const QWidget &w)
{
    ServerPlace s;
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), hexId(w)});
    const auto number = [&info](const char *label) {
        const QRegularExpression re(QLatin1String(label) + QStringLiteral(":\\s*(-?\\d+)"));
        return re.match(info).captured(1).toInt();
    };
    s.client = QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                     number("Height"));
    const QString props = run(QStringLiteral("xprop"), {QStringLiteral("-id"), hexId(w), QStringLiteral("_NET_FRAME_EXTENTS"),
                                                        QStringLiteral("_NET_WM_STATE")});
    const QRegularExpression extents(QStringLiteral("_NET_FRAME_EXTENTS\\(CARDINAL\\) = (\\d+), (\\d+), (\\d+), (\\d+)"));
    const QRegularExpressionMatch m = extents.match(props);
    if (m.hasMatch()) // left, right, top, bottom
        s.frame = QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt());
    s.maximised = props.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED"));
    return s;
}

QMargins qtFrame(const QWidget &w)
{
    const QRect f = w.frameGeometry();
    const QRect c = w.geometry();
    return {c.left() - f.left(), c.top() - f.top(), f.right() - c.right(), f.bottom() - c.bottom()};
}

// Waits until ok() holds, then for it to go on holding a moment: a window
// manager's late answer would move the window again.
bool standsWhere(const std::function<bool()> &ok)
{
    QElapsedTimer clock;
    clock.start();
    while (!ok()) {
        if (clock.elapsed() > kAnswerMs)
            return false;
        QTest::qWait(10);
    }
    QTest::qWait(kStandMs);
    return ok();
}

enum class Request { StateMessage, MaximiseButton };

// A window that reserves a strip at the top of the screen, as a panel does
// (_NET_WM_STRUT): the screen's available area starts below it.
class Panel {
public:
    explicit Panel(int height)
    {
        if (height == 0)
            return;
        m_window = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        m_window->setGeometry(1240, 760, 20, 20);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return;
        const QString id = hexId(*m_window);
        const QString right = QString::number(m_window->screen()->geometry().right());
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("-f"), QStringLiteral("_NET_WM_STRUT"),
                                      QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_WM_STRUT"),
                                      QStringLiteral("0, 0, %1, 0").arg(height)});
        run(QStringLiteral("xprop"),
            {QStringLiteral("-id"), id, QStringLiteral("-f"), QStringLiteral("_NET_WM_STRUT_PARTIAL"), QStringLiteral("32c"),
             QStringLiteral("-set"), QStringLiteral("_NET_WM_STRUT_PARTIAL"),
             QStringLiteral("0, 0, %1, 0, 0, 0, 0, 0, 0, %2, 0, 0").arg(height).arg(right)});
    }

private:
    std::unique_ptr<QWidget> m_window;
};

} // namespace

Q_DECLARE_METATYPE(Request)

class WindowZoomOpenboxTest : public QObject {
    Q_OBJECT
public:
    explicit WindowZoomOpenboxTest(QString whyNoDesktop) : m_whyNoDesktop(std::move(whyNoDesktop)) {}

private Q_SLOTS:
    void init()
    {
        if (!m_whyNoDesktop.isEmpty())
            QSKIP(qPrintable(m_whyNoDesktop));
    }
    void maximiseAndRestore_data();
    void maximiseAndRestore();

private:
    void request(Request how, const QWidget &w);
    bool placeFrame(QWidget &w, const QPoint &framePos, int height);

    QString m_whyNoDesktop;
};

// Openbox's default title bar (NLIMC, Clearlooks): close in the top right
// corner, maximise just left of it, each a square of the title's height less
// the theme's padding.
void WindowZoomOpenboxTest::request(Request how, const QWidget &w)
{
    switch (how) {
    case Request::StateMessage:
        run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), hexId(w), QStringLiteral("-b"),
                                       QStringLiteral("add,maximized_vert,maximized_horz")});
        break;
    case Request::MaximiseButton: {
        const QRect f = w.frameGeometry();
        const int title = qtFrame(w).top();
        // Buttons: label height - 2 = title - 2 * padding.height - 2, with
        // padding.width + 1 between them and from the right border.
        const int button = title - 2 * 2 - 2;
        const int step = button + 3 + 1;
        const QPoint centre(f.right() - 1 - 3 - step - button / 2, f.top() + title / 2);
        run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(centre.x()),
                                        QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("1")});
        break;
    }
    }
}

bool WindowZoomOpenboxTest::placeFrame(QWidget &w, const QPoint &framePos, int height)
{
    if (w.frameGeometry().topLeft() == framePos && w.height() == height)
        return true; // put back there by the last try
    w.resize(w.width(), height);
    w.move(framePos); // a framed window's move() places its frame
    return standsWhere([&] { return w.frameGeometry().topLeft() == framePos && w.height() == height; });
}

void WindowZoomOpenboxTest::maximiseAndRestore_data()
{
    QTest::addColumn<Request>("how");
    QTest::addColumn<QPoint>("framePos");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("tries");
    QTest::addColumn<int>("panel"); // height of a panel at the top of the 800 pixel screen
    // The screen is higher than the whole grid but for the last two rows.
    QTest::newRow("state message, 200/80, 300 high") << Request::StateMessage << QPoint(200, 80) << 300 << 20 << 0;
    QTest::newRow("maximise button, 200/80, 300 high") << Request::MaximiseButton << QPoint(200, 80) << 300 << 20 << 0;
    QTest::newRow("state message, at the left edge") << Request::StateMessage << QPoint(0, 300) << 420 << 4 << 0;
    QTest::newRow("maximise button, at the top") << Request::MaximiseButton << QPoint(500, 0) << 250 << 4 << 0;
    QTest::newRow("state message, panel at the top") << Request::StateMessage << QPoint(200, 300) << 300 << 4 << 150;
    QTest::newRow("maximise button, panel at the top") << Request::MaximiseButton << QPoint(700, 400) << 200 << 4
                                                       << 150;
}

void WindowZoomOpenboxTest::maximiseAndRestore()
{
    QFETCH(Request, how);
    QFETCH(QPoint, framePos);
    QFETCH(int, height);
    QFETCH(int, tries);
    QFETCH(int, panel);

    const Panel strip(panel);
    test::MainWindowFixture fx;
    {
        // Not a first start: no welcome above the grid.
        QFile settings(fx.paths().settingsPath);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Window]\r\nInit=1\r\n");
    }
    MainWindow &w = fx.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(standsWhere([&] { return !qtFrame(w).isNull(); }));
    QTRY_COMPARE(w.screen()->availableGeometry().top(), panel);
    const QRect available = w.screen()->availableGeometry();
    if (panel)
        QVERIFY(available.height() < w.maximumHeight()); // the screen limits the height
    else
        QVERIFY(available.height() > w.maximumHeight() + qtFrame(w).top() + qtFrame(w).bottom());
    const int scrollBar = w.style()->pixelMetric(QStyle::PM_ScrollBarExtent);

    int wrong = 0;
    QStringList faults;
    for (int t = 1; t <= tries; ++t) {
        if (!placeFrame(w, framePos, height)) {
            faults << QStringLiteral("try %1: not placed at the start").arg(t);
            ++wrong;
            continue;
        }
        const QRect before = w.geometry();
        const QMargins frame = qtFrame(w);
        const QRect target = MaximisedClientGeometry(available, frame, before, w.maximumHeight());
        // The scroll bar goes when the whole grid shows.
        const int zoomedWidth = before.width() - (target.height() == w.maximumHeight() ? scrollBar : 0);

        request(how, w);
        const auto zoomed = [&] {
            return w.geometry() == QRect(target.topLeft(), QSize(zoomedWidth, target.height()))
                && w.frameGeometry().top() == available.top();
        };
        bool ok = standsWhere(zoomed);
        ServerPlace s = serverPlace(w);
        if (!ok || s.client != w.geometry() || s.frame != frame || s.client.top() - s.frame.top() != available.top()) {
            faults << QStringLiteral("try %1 maximise: Qt %2,%3 %4x%5, server %6,%7 %8x%9%10, wanted %11,%12 %13x%14")
                          .arg(t)
                          .arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())
                          .arg(s.client.x()).arg(s.client.y()).arg(s.client.width()).arg(s.client.height())
                          .arg(s.maximised ? QStringLiteral(" maximised") : QString())
                          .arg(target.x()).arg(target.y()).arg(zoomedWidth).arg(target.height());
            ++wrong;
            continue;
        }

        request(how, w);
        ok = standsWhere([&] { return w.geometry() == before; });
        s = serverPlace(w);
        if (!ok || s.client != before || s.frame != frame) {
            faults << QStringLiteral("try %1 restore: Qt %2,%3 %4x%5, server %6,%7 %8x%9%10, wanted %11,%12 %13x%14")
                          .arg(t)
                          .arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())
                          .arg(s.client.x()).arg(s.client.y()).arg(s.client.width()).arg(s.client.height())
                          .arg(s.maximised ? QStringLiteral(" maximised") : QString())
                          .arg(before.x()).arg(before.y()).arg(before.width()).arg(before.height());
            ++wrong;
        }
    }
    qInfo("%d of %d tries wrong", wrong, tries);
    for (const QString &f : faults)
        qInfo("%s", qPrintable(f));
    QCOMPARE(wrong, 0);
}

int main(int argc, char **argv)
{
    Desktop desktop;
    const bool up = desktop.start();
    QApplication app(argc, argv);
    WindowZoomOpenboxTest test(up ? QString() : desktop.whyNot());
    return QTest::qExec(&test, argc, argv);
}

#include "WindowZoomOpenboxTest.moc"
