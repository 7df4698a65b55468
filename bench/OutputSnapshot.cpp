// Writes every file the program produces from the benchmark's school year
// into one folder, so that two builds can be compared output by output
// (bench/compare-outputs.sh). The window is driven through its own actions
// and dialogs wherever a teacher would; only the grade's sheets, which the
// print window offers one page at a time, are gathered here and handed to
// the same save and print run that window uses.
//
//   vigilo-output-snapshot OUTPUT_FOLDER
#include "DataSetWriter.h"

#include "app/CsvExportDialog.h"
#include "app/MainWindow.h"
#include "editor/PageEditor.h"
#include "app/VigiloApplication.h"
#include "printing/DutySlipDialog.h"
#include "printing/PdfSave.h"
#include "printing/SheetPrintRun.h"
#include "printing/TimetablePreview.h"
#include "store/output/ProctorSheetList.h"
#include "store/files/Settings.h"
#include "widgets/Messenger.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace vigilo;

namespace {

constexpr int kSheetGrade = 1; // the grade whose sheets are printed
// Timetable sizes at which a full page fits on A4 portrait.
constexpr int kFittedFontSize = 7;
constexpr int kFittedColWidth = 14;
constexpr int kFittedRowHeight = 12;

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "vigilo-output-snapshot: %s\n", qPrintable(what));
    std::exit(1);
}

// Writes what the windows say into a log, the folders replaced by names
// that do not change from run to run, and answers every question with the
// first choice, as a teacher who goes ahead would.
class LoggingMessenger : public Messenger {
public:
    QStringList lines;
    QList<std::pair<QString, QString>> placeholders; // folder, its name in the log
    int errors = 0;

    void info(QWidget *, const QString &text) override { log(QStringLiteral("info"), text); }
    void error(QWidget *, const QString &text) override
    {
        ++errors;
        log(QStringLiteral("error"), text);
    }
    bool ask(QWidget *, const QString &text) override
    {
        log(QStringLiteral("question"), text);
        return true;
    }
    bool choose(QWidget *, const QString &text, const QString &, const QString &) override
    {
        log(QStringLiteral("question"), text);
        return true;
    }
    void beep() override { log(QStringLiteral("beep"), QString()); }
    // No second folder: a save that wants one has failed here.
    QString chooseFolder(QWidget *, const QString &caption) override
    {
        log(QStringLiteral("folder"), caption);
        return {};
    }

private:
    void log(const QString &kind, QString text)
    {
        for (const auto &[folder, name] : placeholders)
            text.replace(QDir::toNativeSeparators(folder), name);
        text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        lines << kind + QStringLiteral(": ") + text;
    }
};

// Triggers an action that opens a modal dialog of type Dialog and lets
// drive work it once it is up. A dialog that is still open afterwards did not
// finish its work.
template <typename Dialog>
void runDialog(QAction *action, const QString &what, const std::function<void(Dialog &)> &drive)
{
    bool driven = false;
    bool leftOpen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog)
            fail(what + QStringLiteral(": the window did not open"));
        driven = true;
        drive(*dialog);
        if (dialog->isVisible()) {
            leftOpen = true;
            dialog->reject();
        }
    });
    action->trigger();
    if (!driven || leftOpen)
        fail(what + QStringLiteral(": not written"));
}

void expectFile(const QString &path)
{
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
        fail(path + QStringLiteral(" was not written"));
}

// The data and settings files as they stand in the data folder.
void copyDataFiles(const QString &baseName, const AppPaths &paths, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : DataFileNames(baseName, paths)) {
        const QString from = paths.dataDir + name;
        if (!QFileInfo(from).isFile())
            fail(from + QStringLiteral(" is missing"));
        QFile::remove(QDir(to).filePath(name));
        if (!QFile::copy(from, QDir(to).filePath(name)))
            fail(QStringLiteral("cannot copy ") + from);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The printer's default paper follows the locale.
    qputenv("LC_ALL", "C.UTF-8");
    VigiloApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2)
        fail(QStringLiteral("usage: vigilo-output-snapshot OUTPUT_FOLDER"));
    const QString out = QDir(args[1]).absolutePath();
    QDir(out).removeRecursively();
    if (!QDir().mkpath(out))
        fail(QStringLiteral("cannot create ") + out);
    const auto outFile = [&](const QString &name) { return QDir(out).filePath(name); };

    QTemporaryDir work;
    if (!work.isValid())
        fail(QStringLiteral("no temporary folder"));
    const QString data = work.path() + QStringLiteral("/data/");
    QDir().mkpath(data);
    bench::writeFullDataSet(data);

    LoggingMessenger messenger;
    messenger.placeholders = {{out, QStringLiteral("<output>")}, {data, QStringLiteral("<data>/")}};
    const AppPaths paths{data, data + QStringLiteral("vigilo.ini"), data + QStringLiteral("vigilo.hlp")};
    auto window = std::make_unique<MainWindow>(paths, messenger, bench::kBenchToday);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        fail(QStringLiteral("the main window was not shown"));
    QCoreApplication::processEvents();
    const MainWindowActions &actions = window->actions();

    // Each switch saves the grade it leaves; the last one comes back to the
    // grade whose sheets are printed.
    for (int grade : {2, 3, kSheetGrade}) {
        window->gradeButton(grade)->click();
        QCoreApplication::processEvents();
        if (window->pages().grade() != grade)
            fail(QStringLiteral("the switch to grade %1 did not happen").arg(grade));
    }

    // The proctor sheets of every page of the grade, every period and class,
    // as the sheet print window saves them.
    {
        QTabBar &tabs = window->tabs();
        std::vector<ProctorSheet> sheets;
        for (int page = 0; page < tabs.count(); ++page) {
            tabs.setCurrentIndex(page);
            QCoreApplication::processEvents();
            const std::vector<ProctorSheet> ofPage = listProctorSheets(window->document(), kSheetGrade, page, window->settings().print,
                                  listSheetPeriods(window->document().page(kSheetGrade, page)));
            sheets.insert(sheets.end(), ofPage.begin(), ofPage.end());
        }
        tabs.setCurrentIndex(0);
        QCoreApplication::processEvents();
        if (sheets.empty())
            fail(QStringLiteral("the grade gives no sheets"));
        const QString path = outFile(QStringLiteral("sheets-grade%1.pdf").arg(kSheetGrade));
        const auto saved = PdfSave::save(
            window.get(), messenger, [&](QWidget *, const QString &) { return path; }, SheetPrintRun::kJobTitle,
            QStringLiteral("sheets"), PdfSave::a4Portrait(),
            [&](QPrinter &printer) { return SheetPrintRun::print(printer, sheets); });
        if (saved != PdfSave::Result::Saved)
            fail(path + QStringLiteral(" was not saved"));
        std::fprintf(stderr, "%zu sheets\n", sheets.size());
    }

    const QString timetable = outFile(QStringLiteral("timetable-grade%1-page1.pdf").arg(kSheetGrade));
    runDialog<TimetablePreview>(actions.printTimetable, timetable, [&](TimetablePreview &preview) {
        preview.setPdfPathChooser([&](QWidget *, const QString &) { return timetable; });
        preview.pdfButton()->click();
    });
    expectFile(timetable);

    // The preview fits the page to the paper by itself; sizes set by hand
    // turn that off, print as set and reach the settings.
    const QString fitted = outFile(QStringLiteral("timetable-grade%1-page1-fitted.pdf").arg(kSheetGrade));
    const qsizetype said = messenger.lines.size();
    runDialog<TimetablePreview>(actions.printTimetable, fitted, [&](TimetablePreview &preview) {
        preview.fontSizeBox()->setValue(kFittedFontSize);
        preview.colWidthBox()->setValue(kFittedColWidth);
        preview.rowHeightBox()->setValue(kFittedRowHeight);
        preview.setPdfPathChooser([&](QWidget *, const QString &) { return fitted; });
        preview.pdfButton()->click();
    });
    expectFile(fitted);
    for (qsizetype i = said; i < messenger.lines.size(); ++i)
        if (messenger.lines[i].startsWith(QStringLiteral("question")))
            fail(fitted + QStringLiteral(": the smaller sizes still do not fit: ") + messenger.lines[i]);

    const QString slips = outFile(QStringLiteral("slips-all-grades.pdf"));
    runDialog<DutySlipDialog>(actions.printDutySlips, slips, [&](DutySlipDialog &dialog) {
        dialog.scopeButton(PageScope::AllGrades)->click();
        dialog.setPdfPathChooser([&](QWidget *, const QString &) { return slips; });
        dialog.pdfButton()->click();
    });
    expectFile(slips);

    // Every choice the export window offers: this page or the whole grade,
    // UTF-8 or Shift-JIS.
    for (const bool allPages : {false, true}) {
        for (const bool shiftJis : {false, true}) {
            const QString csv = outFile(QStringLiteral("%1-%2.csv")
                                            .arg(allPages ? QStringLiteral("grade%1").arg(kSheetGrade)
                                                          : QStringLiteral("grade%1-page1").arg(kSheetGrade),
                                                 shiftJis ? QStringLiteral("sjis") : QStringLiteral("utf8")));
            runDialog<CsvExportDialog>(actions.exportCsv, csv, [&](CsvExportDialog &dialog) {
                if (allPages)
                    dialog.allPagesButton()->setChecked(true);
                if (shiftJis)
                    dialog.shiftJisButton()->setChecked(true);
                dialog.setPathChooser([&](QWidget *, const QString &) { return csv; });
                dialog.exportButton()->click();
            });
            expectFile(csv);
        }
    }

    // "上書き保存" after all of that, then the close, which saves once more.
    if (!window->saveAll())
        fail(QStringLiteral("saveAll failed"));
    const QString baseName = window->document().baseName();
    copyDataFiles(baseName, paths, outFile(QStringLiteral("saved")));
    if (!window->close())
        fail(QStringLiteral("the window did not close"));
    copyDataFiles(baseName, paths, outFile(QStringLiteral("closed")));
    window.reset();

    QFile log(outFile(QStringLiteral("messages.txt")));
    if (!log.open(QIODevice::WriteOnly) || log.write((messenger.lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0)
        fail(QStringLiteral("cannot write messages.txt"));
    log.close();
    if (messenger.errors > 0)
        fail(QStringLiteral("the program reported errors; see ") + log.fileName());
    return 0;
}
