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
// Commands:    cell COL ROW TEXT | classes GRADE N | grade N | save | about | close | churn | script
// Output:      "ready", "info: ...", "error: ...", "question: ...", "done CMD",
//              "saved K" for each save of churn, "edit GRADE ROW COL TEXT MS"
//              for each edit of script (MS: the clock after the edit, ms
//              since the epoch).

#include "app/MainWindow.h"
#include "app/Program.h"
#include "app/VigiloApplication.h"
#include "editor/EditHistory.h"
#include "editor/PageEditor.h"
#include "widgets/Messenger.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QRandomGenerator>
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
        m_script.setSingleShot(true);
        connect(&m_script, &QTimer::timeout, this, &Driver::scriptOnce);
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
        else if (cmd == QLatin1String("classes") && words.size() == 3) {
            ClassCounts counts = m_window.document().classCounts();
            counts[size_t(words[1].toInt() - 1)] = words[2].toInt();
            const EditHistory::Step step(m_window.history(), QStringLiteral("classes"));
            m_window.document().setClasses(counts, m_window.document().classTable());
        } else if (cmd == QLatin1String("grade"))
            m_window.gradeButton(words.value(1).toInt())->click();
        else if (cmd == QLatin1String("save"))
            m_window.actions().save->trigger();
        else if (cmd == QLatin1String("about"))
            m_window.actions().about->trigger();
        else if (cmd == QLatin1String("close"))
            m_window.close();
        else if (cmd == QLatin1String("churn"))
            m_churn.start();
        else if (cmd == QLatin1String("script"))
            m_script.start(0);
        say(QStringLiteral("done"), line);
    }

    // Every cell of the teacher rows gets the round's number, as one edit,
    // and is saved at once; the grade changes between rounds. Each saved
    // file is one round whole.
    void churnOnce()
    {
        ++m_round;
        const int grade = m_window.pages().grade();
        const EditHistory::Step step(m_window.history(), QStringLiteral("churn"));
        m_window.document().fillCells(grade, m_window.pages().page(), QRect(QPoint(1, 2), QPoint(14, 31)),
                                      QString::number(m_round));
        m_window.saveNow();
        const int next = grade % kGrades + 1;
        m_window.gradeButton(next)->click();
        std::printf("saved %d\n", m_round);
        std::fflush(stdout);
    }

    // A teacher at work: an edit now and then, a grade switch now and then,
    // each edit into a cell of its own, left to the autosave.
    void scriptOnce()
    {
        auto *random = QRandomGenerator::global();
        if (random->bounded(8) == 0)
            m_window.gradeButton(random->bounded(1, kGrades + 1))->click();
        const int cell = m_round++ % (kTeachersPerGrade * (kCols - 1));
        const int row = kFirstTeacherRow + cell / (kCols - 1);
        const int col = kFirstPeriodCol + cell % (kCols - 1);
        const QString text = QString::number(random->bounded(1, 10000));
        m_window.pages().writeCell(col, row, text);
        std::printf("edit %d %d %d %s %lld\n", m_window.pages().grade(), row, col, qPrintable(text),
                    QDateTime::currentMSecsSinceEpoch());
        std::fflush(stdout);
        m_script.start(random->bounded(10, 300));
    }

    MainWindow &m_window;
    QSocketNotifier m_stdin;
    QByteArray m_pending;
    QTimer m_churn;
    QTimer m_script;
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
