// Prints each output through a print server of the test's own: a cups-pdf
// queue that takes jobs, one that refuses them and one whose default paper
// is Letter. What arrives is read back from the PDFs cups-pdf writes.

#include "printing/ChangeNoticeWindow.h"
#include "printing/DutySlipDialog.h"
#include "printing/PatrolListWindow.h"
#include "printing/PdfSave.h"
#include "printing/SheetPrintDialog.h"
#include "printing/TimetablePreview.h"
#include "store/files/PrintRecord.h"
#include "store/model/Limits.h"
#include "widgets/Fonts.h"
#include "widgets/GridWidget.h"
#include "widgets/UiFont.h"

#include "FakeMessenger.h"
#include "YearData.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace vigilo;

namespace {

// Fixed locations of the scheduler, the cups-pdf backend and its PPD. start() skips the tests when
// any of them is absent.
const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

// The queue names start() creates: one accepting, one rejecting, one with Letter as default paper,
// one with uneven A4 margins, and one disabled.
const QString kAccepting = QStringLiteral("vigilo_ok");
const QString kRefusing = QStringLiteral("vigilo_refuse");
const QString kLetter = QStringLiteral("vigilo_letter");
const QString kMargins = QStringLiteral("vigilo_margins");
const QString kStopped = QStringLiteral("vigilo_stopped");

// A CUPS scheduler with its configuration, spool and socket in a temporary
// folder, and cups-pdf writing into it. Ended by its process id.
class PrintServer {
public:
    // Stops the scheduler and removes its config file in /etc/cups, which lies outside the
    // temporary folder and would not be removed with it.
    ~PrintServer() { stop(); }

    // Empty when the server runs; otherwise why it cannot.
    QString start()
    {
#ifdef Q_OS_WIN
        return QStringLiteral("no CUPS on Windows");
#else
        // Every requirement is checked before anything is written, and the first one absent is
        // returned as the reason.
        for (const QString &file : {kCupsd, kPdfBackend, kPdfPpd})
            if (!QFile::exists(file))
                return file + QStringLiteral(" is missing (packages cups, printer-driver-cups-pdf)");
        if (QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            return QStringLiteral("lpadmin or pdfinfo is missing");
        if (!QFileInfo(QStringLiteral("/etc/cups")).isWritable())
            return QStringLiteral("cups-pdf reads its settings only from /etc/cups, which this user cannot write");
        if (!m_root.isValid())
            return QStringLiteral("no temporary folder");
        const QString r = m_root.path();
        // All working folders live under the temporary root, so each run starts empty and nothing
        // outside the root is touched except the cups-pdf config.
        for (const char *sub : {"etc", "spool", "tmp", "cache", "state", "log", "out", "pdfspool"})
            QDir(r).mkpath(QString::fromLatin1(sub));
        // The cups-pdf output, spool and temp folders, and the root itself ("" joins to r + '/'),
        // get their permissions opened up. This lets the scheduler and backend, configured below
        // to run as lp, write there.
        for (const char *sub : {"out", "tmp", "pdfspool", ""})
            QFile::setPermissions(r + QLatin1Char('/') + QString::fromLatin1(sub), QFileDevice::Permissions(0x7777));
        // The scheduler listens only on a socket in the root, with browsing, the web interface and
        // authentication turned off. The policy allows every operation, so lpadmin can add and
        // manage queues without credentials. PreserveJobHistory keeps finished jobs listed.
        write(r + QStringLiteral("/etc/cupsd.conf"),
              QStringLiteral("Listen %1/cups.sock\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                             "PreserveJobHistory Yes\nLogLevel warn\n<Location />\n  Order allow,deny\n  Allow all\n"
                             "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n"
                             "  </Limit>\n</Policy>\n")
                  .arg(r));
        // Every path the scheduler uses, logs included, points into the root. This includes
        // log/page_log, which lastJobName reads.
        write(r + QStringLiteral("/etc/cups-files.conf"),
              QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                             "StateDir %1/state\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                             "PageLog %1/log/page_log\nUser lp\nGroup lp\nSystemGroup root lpadmin\n"
                             "FatalErrors config\n")
                  .arg(r));
        // Building the instance name from the process id keeps the /etc/cups config file distinct
        // between concurrent runs.
        m_instance = QStringLiteral("vigilotest%1").arg(QCoreApplication::applicationPid());
        m_pdfConf = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(m_instance);
        // cups-pdf writes its PDFs to out, the folder that pdfs() scans.
        write(m_pdfConf, QStringLiteral("Out %1/out\nSpool %1/pdfspool\nAnonDirName %1/out\nLog %1/log\nGrp lp\n"
                                        "Label 2\nTitlePref 1\nDecodeHexStrings 1\n")
                             .arg(r));
        // A PPD with uneven margins on A4: 6 mm left and bottom, 13 mm right and top.
        QFile ppd(kPdfPpd);
        if (!ppd.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot read ") + kPdfPpd;
        QString withMargins = QString::fromLatin1(ppd.readAll());
        // Only the A4 ImageableArea line is replaced; the rest of the PPD is kept as read.
        withMargins.replace(QRegularExpression(QStringLiteral("\\*ImageableArea A4/A4: \"[^\"]*\"")),
                            QStringLiteral("*ImageableArea A4/A4: \"17.01 17.01 558.43 805.04\""));
        write(r + QStringLiteral("/margins.ppd"), withMargins);

        // CUPS clients in this process, and the tools started below, which inherit the
        // environment, connect to this socket instead of the system scheduler.
        qputenv("CUPS_SERVER", (r + QStringLiteral("/cups.sock")).toLocal8Bit());
        m_server.setProgram(kCupsd);
        // -f keeps cupsd in the foreground, so the QProcess holds it and stop() can end it.
        m_server.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), r + QStringLiteral("/etc/cupsd.conf"),
                               QStringLiteral("-s"), r + QStringLiteral("/etc/cups-files.conf")});
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start();
        if (!m_server.waitForStarted())
            return QStringLiteral("cupsd did not start");
        QElapsedTimer waited;
        waited.start();
        // Waits up to ten seconds for the socket to appear, then 200 ms more before the first
        // lpadmin call.
        while (!QFile::exists(r + QStringLiteral("/cups.sock")) && waited.elapsed() < 10000)
            QTest::qWait(50);
        QTest::qWait(200);
        // All five queues print to the same cups-pdf instance and differ only in PPD, default
        // paper and state. Messages from failed commands are concatenated, so an empty result
        // means every step succeeded.
        const QString uri = QStringLiteral("cups-pdf:/") + m_instance;
        QString problem = admin({"-p", kAccepting, "-E", "-v", uri, "-P", kPdfPpd, "-o", "PageSize=A4"});
        problem += admin({"-p", kRefusing, "-E", "-v", uri, "-P", kPdfPpd, "-o", "PageSize=A4"});
        problem += admin({"-p", kLetter, "-E", "-v", uri, "-P", kPdfPpd, "-o", "PageSize=Letter"});
        problem += admin({"-p", kMargins, "-E", "-v", uri, "-P", r + QStringLiteral("/margins.ppd"), "-o",
                          "PageSize=A4"});
        problem += admin({"-p", kStopped, "-E", "-v", uri, "-P", kPdfPpd, "-o", "PageSize=A4"});
        // cupsreject makes vigilo_refuse turn jobs away. cupsdisable stops vigilo_stopped, which
        // still takes jobs but holds them.
        problem += run(QStringLiteral("cupsreject"), {kRefusing});
        problem += run(QStringLiteral("cupsdisable"), {kStopped});
        return problem;
#endif
    }

    void stop()
    {
        // terminate asks cupsd to quit. If it has not exited after five seconds, it is killed.
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
            m_server.waitForFinished(2000);
        }
        if (!m_pdfConf.isEmpty())
            QFile::remove(m_pdfConf);
    }

    // Makes queue the server's default, so a print with no queue named goes there.
    QString setDefault(const QString &queue) { return admin({"-d", queue}); }
    QString run(const QString &tool, const QStringList &args)
    {
        QProcess p;
        p.start(tool, args);
        // A timeout also counts as failure. The message carries the command line and its standard
        // error.
        if (!p.waitForFinished(20000) || p.exitCode() != 0)
            return tool + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ")
                   + QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }

    // The job name on the page log's last line ("queue user id [time] total
    // pages billing host name media sides").
    QString lastJobName() const
    {
        // Polls the page log for up to ten seconds until it has more lines than at the previous
        // call, so a job logged earlier is never returned twice. m_loggedJobs keeps that line
        // count between calls. For example, a log that held 3 lines last time is re-read until a
        // fourth appears, and field 9 of that line is returned.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            QFile log(m_root.path() + QStringLiteral("/log/page_log"));
            if (log.open(QIODevice::ReadOnly)) {
                const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
                const QList<QByteArray> fields = lines.back().split(' ');
                if (lines.size() > m_loggedJobs && fields.size() > 9) {
                    m_loggedJobs = int(lines.size());
                    return QString::fromUtf8(fields[9]);
                }
            }
            QTest::qWait(100);
        }
        return {};
    }

    QString outFolder() const { return m_root.path() + QStringLiteral("/out"); }
    // Lists every PDF under out at any depth, sorted so that two listings compare equal when
    // nothing new arrived.
    QStringList pdfs() const
    {
        QStringList out;
        QDirIterator it(outFolder(), {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        out.sort();
        return out;
    }
    // The PDF that arrives after `before` was listed; empty after the time.
    QString awaitNewPdf(const QStringList &before, int ms = 20000) const
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            for (const QString &f : pdfs())
                if (!before.contains(f) && QFileInfo(f).size() > 0) {
                    QTest::qWait(300); // cups-pdf may still be writing
                    return f;
                }
            QTest::qWait(100);
        }
        return {};
    }

private:
    // Writes text as UTF-8, replacing any earlier content.
    static void write(const QString &path, const QString &text)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toUtf8());
    }
    QString admin(std::initializer_list<QString> args)
    {
        const QString problem = run(QStringLiteral("lpadmin"), QStringList(args));
        // lpadmin warns that PPDs are deprecated and still succeeds.
        return problem;
    }

    QTemporaryDir m_root;
    QProcess m_server;
    QString m_instance;
    QString m_pdfConf;
    // Declared mutable because lastJobName is const yet must remember how many log lines it has
    // seen.
    mutable int m_loggedJobs = 0;
};

// Pages and the first page's size in points, as pdfinfo reads them.
struct PdfFacts {
    int pages = 0;
    QSizeF size;
    QString title;
};

// Fields pdfinfo does not report keep their defaults: 0 pages, an invalid size and an empty title.
PdfFacts factsOf(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(10000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    PdfFacts f;
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(out);
    const auto title = QRegularExpression(QStringLiteral("Title:\\s+(.*)")).match(out);
    f.pages = pages.hasMatch() ? pages.captured(1).toInt() : 0;
    if (size.hasMatch())
        f.size = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    f.title = title.hasMatch() ? title.captured(1).trimmed() : QString();
    return f;
}

enum class Output { Sheets, Timetable, Slips, Patrol, Notice };

// Grade 1, one page "期末": 国 and 英 on 6/14, four classes and five
// teachers, each proctoring one class a period.
test::YearData yearData()
{
    // Rows 2 to 6 of page 0 name the teachers 教師2 to 教師6, who are also entered as grade 1 teachers
    // 1 to 5. Rows 2 to 5 get class numbers 1 to 4 in both period columns, while row 6 gets none.
    test::YearData m;
    m.CurrentGrade = 1;
    m.ClassCounts[0] = 4;
    m.PageNames = QStringList{QStringLiteral("期末")};
    const QStringList periods{"１", "２"};
    const QStringList subjects{"国", "英"};
    for (int c = 1; c <= 2; ++c) {
        m.cell(0, kPeriodRow, c) = periods[c - 1];
        m.cell(0, kSubjectRow, c) = subjects[c - 1];
    }
    m.extra(0, 0) = QStringLiteral("6/14(金)");
    for (int r = 2; r <= 6; ++r) {
        m.cell(0, r, kNameCol) = QStringLiteral("教師%1").arg(r);
        m.teacher(1, r - 1) = QStringLiteral("教師%1").arg(r);
        for (int c = 1; c <= 2; ++c)
            if (r <= 5)
                m.cell(0, r, c) = QString::number(r - 1);
    }
    return m;
}

AbsenceNotice noticeOf()
{
    // The absent teacher is 教師6, the one without a class in yearData. 教師5 takes class 1 in period
    // 1.
    AbsenceNotice n{1, QStringLiteral("期末"), QStringLiteral("6/14(金)　1〜2時限"), QStringLiteral("教師6"), {}};
    n.lines.push_back(NoticeLine{QStringLiteral("1時限"), QStringLiteral("1組"), QStringLiteral("国"),
                                 QStringLiteral("教師5")});
    return n;
}

// Accepts the print dialog as soon as it is shown, as a teacher pressing
// its print button would.
void acceptPrintDialogWhenShown()
{
    // The timer has no parent and deletes itself once it has accepted a dialog, or after 15
    // seconds. The single shot is tied to the timer, so it is dropped if the timer is already
    // gone. This must be armed before the click, since the click blocks inside the print dialog's
    // loop, where the timer keeps firing.
    auto *timer = new QTimer;
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            dialog->accept();
        }
    });
    timer->start();
    QTimer::singleShot(15000, timer, [timer] { timer->deleteLater(); });
}

// A4 and JIS B5 sizes in points, used as the expected paper sizes.
const QSizeF kA4(595, 842);
const QSizeF kB5(516, 729);

} // namespace

class CupsPrintTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { m_server.reset(); }
    void printsThroughTheServer_data();
    void printsThroughTheServer();
    void warnsOfAStoppedQueue();

private:
    std::unique_ptr<PrintServer> m_server;
    QString m_skip;
};

void CupsPrintTest::initTestCase()
{
    InstallFontSubstitutions();
    m_server = std::make_unique<PrintServer>();
    const QString problem = m_server->start();
    // A missing prerequisite skips the whole test case. Resetting m_server first stops whatever
    // start() began and removes its config.
    if (!problem.isEmpty()) {
        m_server.reset();
        QSKIP(qPrintable(problem));
    }
}

void CupsPrintTest::printsThroughTheServer_data()
{
    QTest::addColumn<Output>("output");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<int>("pages");   // 0: refused
    QTest::addColumn<QSizeF>("paper"); // points
    QTest::addColumn<QString>("title");

    struct Made {
        const char *name;
        Output output;
        int pages;
        QSizeF paper;
        QString title;
    };
    const Made outputs[] = {
        {"sheets", Output::Sheets, 4, kA4, QStringLiteral("監督票")},
        {"timetable", Output::Timetable, 1, kB5, QStringLiteral("考査時間割")},
        {"slips", Output::Slips, 1, kA4, QStringLiteral("個人別監督表")},
        {"patrol list", Output::Patrol, 1, kA4, QStringLiteral("巡回表")},
        {"notice", Output::Notice, 1, kA4, QStringLiteral("変更のお知らせ")},
    };
    // Each output goes to the accepting queue, the Letter-default queue and the refusing one;
    // sheets and slips also go to the uneven-margin queue. The expected paper is the same on every
    // queue, so each output must choose its own paper rather than take the queue's default.
    for (const Made &m : outputs) {
        QTest::addRow("%s, accepted", m.name) << m.output << kAccepting << m.pages << m.paper << m.title;
        QTest::addRow("%s, Letter queue", m.name) << m.output << kLetter << m.pages << m.paper << m.title;
        if (m.output == Output::Sheets || m.output == Output::Slips)
            QTest::addRow("%s, uneven margins", m.name) << m.output << kMargins << m.pages << m.paper << m.title;
        QTest::addRow("%s, refused", m.name) << m.output << kRefusing << 0 << QSizeF() << m.title;
    }
}

void CupsPrintTest::printsThroughTheServer()
{
    QFETCH(Output, output);
    QFETCH(QString, queue);
    QFETCH(int, pages);
    QFETCH(QSizeF, paper);
    QFETCH(QString, title);
    // Makes the row's queue the default before any window opens.
    QCOMPARE(m_server->setDefault(queue), QString());

    const test::YearData data = yearData();
    const auto doc = data.document();
    QTemporaryDir recordDir;
    const YearFiles files(recordDir.path() + QLatin1Char('/'), QStringLiteral("監督2026"));
    PrintRecord record;
    FakeMessenger msg;
    PrintSettings print;
    // The main grid's sizes and its fixed rows and columns are passed to TimetablePreview, which
    // takes the grid.
    GridWidget mainGrid{kCols, kRows};
    mainGrid.setDefaultColWidth(30);
    mainGrid.setDefaultRowHeight(18);
    mainGrid.setColWidth(0, 65);
    mainGrid.setFixedCols(1);
    mainGrid.setFixedRows(2);
    QPrinter timetablePrinter(QPrinter::HighResolution);
    timetablePrinter.setPageSize(QPageSize(QPageSize::JisB5)); // as ページ設定 left it

    // Set to keep what arrived, and the same output saved as a PDF, for a
    // look: VIGILO_CUPS_PDF_DIR=/some/folder
    const QString keep = qEnvironmentVariable("VIGILO_CUPS_PDF_DIR");
    // The data tag becomes a file name: "sheets, accepted" turns into sheets_accepted.
    const QString keptName = QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(',')).replace(QLatin1Char(' '), QLatin1Char('_'));
    // Called only when the PDF button is clicked, which happens only when keep is set. It names
    // the saved PDF after the row and removes an earlier file of that name.
    const PdfSave::PathChooser keepPdf = [&](QWidget *, const QString &) {
        const QString path = QDir(keep).filePath(keptName + QStringLiteral("_saved.pdf"));
        QFile::remove(path);
        return path;
    };
    struct Window {
        std::unique_ptr<QDialog> dialog;
        QPushButton *print = nullptr;
        QPushButton *pdf = nullptr;
    };
    // Builds a new window for the row's output on each call; it is called again below to save the
    // same output as a PDF. Sheets get their first period selected before printing.
    const auto open = [&] {
        Window w;
        switch (output) {
        case Output::Sheets: {
            auto *d = new SheetPrintDialog(*doc, print, 1, 0, record, files, msg);
            d->periodList()->item(0)->setSelected(true);
            d->setPdfPathChooser(keepPdf);
            w = {std::unique_ptr<QDialog>(d), d->printButton(), d->pdfButton()};
            break;
        }
        case Output::Timetable: {
            auto *d = new TimetablePreview(doc->page(1, 0), print, mainGrid, timetablePrinter, msg);
            d->setGrade(1);
            d->setPdfPathChooser(keepPdf);
            w = {std::unique_ptr<QDialog>(d), d->printButton(), d->pdfButton()};
            break;
        }
        case Output::Slips: {
            auto *d = new DutySlipDialog(*doc, files, 1, 0, record, msg);
            d->setPdfPathChooser(keepPdf);
            w = {std::unique_ptr<QDialog>(d), d->printButton(), d->pdfButton()};
            break;
        }
        case Output::Patrol: {
            auto *d = new PatrolListWindow(*doc, 1, 0, msg);
            d->setPdfPathChooser(keepPdf);
            w = {std::unique_ptr<QDialog>(d), d->printButton(), d->pdfButton()};
            break;
        }
        case Output::Notice: {
            auto *d = new ChangeNoticeWindow(noticeOf(), msg);
            d->setPdfPathChooser(keepPdf);
            w = {std::unique_ptr<QDialog>(d), d->printButton(), d->pdfButton()};
            break;
        }
        }
        return w;
    };
    Window opened = open();
    QDialog *window = opened.dialog.get();
    QPushButton *printButton = opened.print;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Listed before printing, so awaitNewPdf can tell the new file apart from files left by
    // earlier rows.
    const QStringList before = m_server->pdfs();
    // Armed before the click, because the click blocks while the print dialog is open.
    acceptPrintDialogWhenShown();
    QTest::mouseClick(printButton, Qt::LeftButton);

    // A refused job must report one error naming the queue, keep the window open with a Rejected
    // result, and write no print record. Half a second later, still no PDF may have appeared.
    if (pages == 0) {
        QCOMPARE(msg.errors.size(), 1);
        QVERIFY2(msg.errors[0].startsWith(QStringLiteral("プリンター「%1」が印刷を受け付けませんでした。").arg(queue)),
                 qPrintable(msg.errors[0]));
        QVERIFY(window->isVisible());
        QCOMPARE(window->result(), int(QDialog::Rejected));
        QVERIFY(record.isEmpty());
        QVERIFY(!QFile::exists(PrintRecord::path(files)));
        QTest::qWait(500);
        QCOMPARE(m_server->pdfs(), before);
        return;
    }
    QVERIFY2(msg.errors.isEmpty(), qPrintable(msg.errors.join(QLatin1Char('\n'))));
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), int(QDialog::Accepted));
    const QString arrived = m_server->awaitNewPdf(before);
    QVERIFY2(!arrived.isEmpty(), "no PDF arrived");
    const PdfFacts facts = factsOf(arrived);
    // The expected page count comes from the data rows: 4 for sheets, 1 for every other output.
    QCOMPARE(facts.pages, pages);
    // Within a millimetre: the PPD rounds its paper sizes to whole points.
    QVERIFY2(qAbs(facts.size.width() - paper.width()) < 3 && qAbs(facts.size.height() - paper.height()) < 3,
             qPrintable(QStringLiteral("%1 x %2").arg(facts.size.width()).arg(facts.size.height())));
    // cups-pdf writes the title's UTF-8 bytes as Latin-1: the scheduler's
    // page log keeps it as sent.
    QCOMPARE(m_server->lastJobName(), title);
    // Sheets and slips must also record what was printed.
    if (output == Output::Sheets || output == Output::Slips)
        QVERIFY(!record.isEmpty());
    // With keep set, the printed PDF is copied next to a saved one made by a new window of the
    // same output.
    if (!keep.isEmpty()) {
        QFile::remove(QDir(keep).filePath(keptName + QStringLiteral("_printed.pdf")));
        QFile::copy(arrived, QDir(keep).filePath(keptName + QStringLiteral("_printed.pdf")));
        Window again = open();
        again.dialog->show();
        QTest::mouseClick(again.pdf, Qt::LeftButton);
    }
}

// A stopped queue takes jobs and keeps them: the teacher is asked first,
// and only a job sent is recorded.
void CupsPrintTest::warnsOfAStoppedQueue()
{
    // The disabled queue becomes the default, so printing runs into the warning.
    QCOMPARE(m_server->setDefault(kStopped), QString());
    const test::YearData data = yearData();
    const auto doc = data.document();
    QTemporaryDir recordDir;
    const YearFiles files(recordDir.path() + QLatin1Char('/'), QStringLiteral("監督2026"));
    PrintRecord record;
    FakeMessenger msg;
    const PrintSettings print;
    SheetPrintDialog dialog(*doc, print, 1, 0, record, files, msg);
    dialog.periodList()->item(0)->setSelected(true);
    dialog.show();

    // The first answer declines: the question is asked once, nothing is printed or recorded, and
    // the dialog stays open.
    msg.answers = {false};
    acceptPrintDialogWhenShown();
    QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
    QCOMPARE(msg.questions.size(), 1);
    QVERIFY2(msg.questions[0].contains(QStringLiteral("プリンター「%1」は停止").arg(kStopped)), qPrintable(msg.questions[0]));
    QVERIFY(msg.errors.isEmpty());
    QVERIFY(dialog.isVisible());
    QVERIFY(record.isEmpty());

    // Cleared so that the second run's question is counted on its own. Answering yes sends the
    // job, closes the dialog and records it.
    msg.clear();
    msg.answers = {true};
    acceptPrintDialogWhenShown();
    QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
    QCOMPARE(msg.questions.size(), 1);
    QVERIFY(msg.errors.isEmpty());
    QVERIFY(!dialog.isVisible());
    QVERIFY(!record.isEmpty());
}

QTEST_MAIN(CupsPrintTest)
#include "CupsPrintTest.moc"
