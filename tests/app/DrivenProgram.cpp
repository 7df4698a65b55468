// The real program (RunProgram) with its messages on standard output and its
// commands on standard input, for the fault tests that start it as a child
// process, kill it, fill its disk or take its folder away.
//
// Environment: VIGILO_PROGRAM  the program file path that decides the folders
//              VIGILO_TODAY    yyyy-MM-dd, fixes the school year
//              VIGILO_ANSWERS  answers to questions, e.g. "10": first choice,
//                              then second; the first choice after that
//              VIGILO_FOLDER   what the folder dialog answers
//              VIGILO_MODAL    messages and a first-start notice are real
//                              modal boxes that wait, as the teacher's do
// Commands:    cell COL ROW TEXT | grade N | save | about | close | churn
// Output:      "ready", "info: ...", "error: ...", "question: ...", "done CMD",
//              "saved K" for each grade switch of churn.

#include "app/MainWindow.h"
#include "app/Program.h"
#include "app/VigiloApplication.h"
#include "editor/PageEditor.h"
#include "widgets/Messenger.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using namespace vigilo;

namespace {

void say(const QString &kind, const QString &text)
{
    QString oneLine = text;
    oneLine.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    std::printf("%s: %s\n", qPrintable(kind), oneLine.toUtf8().constData());
    std::fflush(stdout);
}

const bool kModal = qEnvironmentVariableIsSet("VIGILO_MODAL");

// Waits in a box of its own until someone closes it.
void waitInBox(QWidget *parent, const QString &text)
{
    if (!kModal)
        return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Vigilo"), text, QMessageBox::Ok, parent);
    box.exec();
}

class StreamMessenger : public Messenger {
public:
    QByteArray answers = qgetenv("VIGILO_ANSWERS");

    void info(QWidget *parent, const QString &text) override
    {
        say(QStringLiteral("info"), text);
        waitInBox(parent, text);
    }
    void error(QWidget *parent, const QString &text) override
    {
        say(QStringLiteral("error"), text);
        waitInBox(parent, text);
    }
    bool ask(QWidget *, const QString &text) override { return answer(text); }
    bool choose(QWidget *, const QString &text, const QString &, const QString &) override
    {
        return answer(text);
    }
    void beep() override { say(QStringLiteral("beep"), QString()); }
    QString chooseFolder(QWidget *, const QString &caption) override
    {
        say(QStringLiteral("folder"), caption);
        return QString::fromLocal8Bit(qgetenv("VIGILO_FOLDER"));
    }

private:
    bool answer(const QString &text)
    {
        say(QStringLiteral("question"), text);
        if (answers.isEmpty())
            return true;
        const bool first = answers.front() == '1';
        answers.remove(0, 1);
        return first;
    }
};

class Driver : public QObject {
public:
    explicit Driver(MainWindow &w) : m_window(w), m_stdin(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_stdin, &QSocketNotifier::activated, this, &Driver::readCommands);
        m_churn.setInterval(0);
        connect(&m_churn, &QTimer::timeout, this, &Driver::churnOnce);
    }

private:
    void readCommands()
    {
        char buf[4096];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            m_stdin.setEnabled(false);
            return;
        }
        m_pending.append(buf, n);
        qsizetype nl;
        while ((nl = m_pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_pending.left(nl));
            m_pending.remove(0, nl + 1);
            run(line);
        }
    }

    void run(const QString &line)
    {
        const QStringList words = line.split(QLatin1Char(' '));
        const QString &cmd = words.value(0);
        if (cmd == QLatin1String("cell") && words.size() >= 4)
            m_window.pages().writeCell(words[1].toInt(), words[2].toInt(), words.mid(3).join(QLatin1Char(' ')));
        else if (cmd == QLatin1String("grade"))
            m_window.gradeButton(words.value(1).toInt())->click();
        else if (cmd == QLatin1String("save"))
            m_window.actions().save->trigger();
        else if (cmd == QLatin1String("about"))
            m_window.actions().about->trigger();
        else if (cmd == QLatin1String("close"))
            m_window.close();
        else if (cmd == QLatin1String("churn"))
            m_churn.start();
        say(QStringLiteral("done"), line);
    }

    // Every cell of the teacher rows gets the round's number, then the grade
    // changes, which saves the page file: each saved file is one round whole.
    void churnOnce()
    {
        ++m_round;
        for (int r = 2; r < 32; ++r)
            for (int c = 1; c < 15; ++c)
                m_window.pages().writeCell(c, r, QString::number(m_round));
        const int next = m_window.gradeButton(1)->isChecked() ? 2 : m_window.gradeButton(2)->isChecked() ? 3 : 1;
        m_window.gradeButton(next)->click();
        std::printf("saved %d\n", m_round);
        std::fflush(stdout);
    }

    MainWindow &m_window;
    QSocketNotifier m_stdin;
    QByteArray m_pending;
    QTimer m_churn;
    int m_round = 0;
};

} // namespace

int main(int argc, char **argv)
{
    VigiloApplication app(argc, argv);
    StreamMessenger messenger;
    const QDate today = qEnvironmentVariableIsSet("VIGILO_TODAY")
        ? QDate::fromString(qEnvironmentVariable("VIGILO_TODAY"), Qt::ISODate)
        : QDate::currentDate();
    std::unique_ptr<Driver> driver;
    return RunProgram(app, messenger, qEnvironmentVariable("VIGILO_PROGRAM"),
                      [&](MainWindow &w) {
                          driver = std::make_unique<Driver>(w);
                          say(QStringLiteral("ready"), QString());
                          waitInBox(&w, QStringLiteral("first-start notice"));
                      },
                      today);
}
