// Takes the manual's screenshots from the real windows, on a sample school
// year in a temporary folder:
//   vigilo-manual-shots <image folder>
// Run it under Xvfb (xvfb-run -a -s "-screen 0 1280x1024x24") so that the
// windows are laid out by a real window system, then look at the pictures.
#include "app/AboutDialog.h"
#include "app/CoverageCheckWindow.h"
#include "app/DutyCountWindow.h"
#include "app/CsvExportDialog.h"
#include "printing/DutySlipDialog.h"
#include "printing/DutySlipPrintRun.h"
#include "printing/SheetPrintDialog.h"
#include "printing/TimetablePreview.h"
#include "widgets/DeferredIconStyle.h"
#include "widgets/Fonts.h"
#include "app/HelpWindow.h"
#include "app/MainWindow.h"
#include "app/VigiloApplication.h"
#include "editor/GridInput.h"
#include "editor/NumberPalette.h"
#include "editor/PageEditor.h"
#include "editor/PageNameDialog.h"
#include "editor/SubjectPalette.h"
#include "masterdata/ClassSizesDialog.h"
#include "masterdata/ExamDaysDialog.h"
#include "masterdata/InitialSettingsDialog.h"
#include "masterdata/RosterDialog.h"
#include "store/files/DataFiles.h"
#include "store/rules/ExamDays.h"
#include "store/rules/PageRules.h"
#include "store/model/SchoolYear.h"
#include "store/files/Settings.h"
#include "store/files/SubjectsFile.h"
#include "widgets/GridWidget.h"
#include "widgets/Messenger.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

using namespace vigilo;

namespace {

// The fixed date goes to SchoolYearFor and to each MainWindow, so every run builds the same sample
// year and the same screens.
const QDate kToday(2026, 6, 1);
// The sample page's three date captions are this day and the next two (the 10th, 11th and 12th),
// and the exam-day dialog is opened with it as well.
const QDate kFirstExamDay(2026, 6, 10);

// Set once in main from the first argument, before any call to save; every picture and the PDF are
// written into this folder.
QString g_outDir;

// Five passes of processEvents, so that layout, show and paint events posted while earlier ones
// are handled are also done before a window is grabbed.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Settles first so the grab shows the laid-out widget, then writes <name>.png into g_outDir and
// prints the path on stdout; a failed write is only reported on stderr and the run goes on.
void save(QWidget *w, const QString &name)
{
    settle();
    const QString path = QDir(g_outDir).filePath(name + QStringLiteral(".png"));
    if (!w->grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// Grabs the message box or dialog that the next modal run opens, then closes it.
void grabNextModal(const QString &name)
{
    // The timer fires inside the event loop that the modal run starts, so this must be called
    // before the call that opens the box; name is captured by value because this function has
    // returned by then. If no modal widget is active after 300 ms, nothing is grabbed.
    QTimer::singleShot(300, [name] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            save(box, name);
            // A message box is answered with its escape button, or its first button when it has
            // none; the return keeps the QDialog branch below from rejecting it a second time,
            // since a QMessageBox is also a QDialog.
            if (auto *mb = qobject_cast<QMessageBox *>(box)) {
                if (QAbstractButton *b = mb->escapeButton())
                    b->click();
                else
                    mb->buttons().constFirst()->click();
                return;
            }
            if (auto *d = qobject_cast<QDialog *>(box))
                d->reject();
        }
    });
}

// Index i is roster slot i and also the i-th entry of taught; the automatic-fill loop near the end
// counts teacher rows by this list's size.
const QStringList kTeachers = {QStringLiteral("佐藤"), QStringLiteral("鈴木"), QStringLiteral("高橋"),
                               QStringLiteral("田中"), QStringLiteral("伊藤"), QStringLiteral("渡辺"),
                               QStringLiteral("山本"), QStringLiteral("中村")};

// Grade 1: four classes, eight teachers, one page of three exam days.
void writeSampleYear(const QString &dir)
{
    // The document for the school year of kToday; YearFiles takes the folder and the document's
    // base name, and every Save call below writes through it.
    SchoolYearDocument doc(SchoolYearFor(kToday));
    YearFiles files(dir, doc.baseName());
    // Value-initialised, so all classes start at zero; only grade 1 (index 0) is filled, e.g.
    // class 1 with 16 boys and 15 girls gives a total of 31.
    ClassTable classes{};
    const int boys[] = {16, 17, 15, 16};
    const int girls[] = {15, 14, 16, 15};
    for (int c = 1; c <= 4; ++c) {
        classes[0][c - 1].Boys = std::uint8_t(boys[c - 1]);
        classes[0][c - 1].Girls = std::uint8_t(girls[c - 1]);
        classes[0][c - 1].Total = std::uint8_t(boys[c - 1] + girls[c - 1]);
    }
    // The class counts per grade are four, four and three, though only grade 1 gets sizes.
    doc.setClasses({4, 4, 3}, classes);
    Roster roster;
    for (int i = 0; i < kTeachers.size(); ++i)
        roster[i] = kTeachers[i];
    doc.setRoster(roster);
    // Their subjects, for the roster's column and the patrols.
    TeacherSubjects taughtBy;
    // The sixth teacher has two subjects; the loop bound stops at the shorter of the two lists.
    const QStringList taught[] = {{"数"}, {"英"}, {"理"}, {"社"}, {"国"}, {"音", "美"}, {"国"}, {"英"}};
    for (int i = 0; i < kTeachers.size() && i < int(std::size(taught)); ++i)
        taughtBy.setSubjects(kTeachers[i], taught[i]);
    doc.setTeacherSubjects(taughtBy);
    // The roster, the classes and the subjects are written before the page, all into the temporary
    // folder.
    SaveRoster(doc, files);
    SaveClasses(doc, files);
    SaveTeacherSubjects(doc, files);

    Page page = doc.newPage(1);
    page.name = QStringLiteral("中間");
    PageGrid &cells = page.cells;
    // Row 0 holds the period numbers from column 1 on: eight columns, so periods 1 to 3, 1 to 3
    // and 1 to 2 over the three exam days; row 1 holds each column's subject, and column 0 is left
    // as it is.
    const QStringList row0 = {QStringLiteral("１"), QStringLiteral("２"), QStringLiteral("３"),
                              QStringLiteral("１"), QStringLiteral("２"), QStringLiteral("３"),
                              QStringLiteral("１"), QStringLiteral("２")};
    const QStringList subjects = {QStringLiteral("国"), QStringLiteral("数"), QStringLiteral("理"),
                                  QStringLiteral("英"), QStringLiteral("社"), QStringLiteral("音"),
                                  QStringLiteral("美"), QStringLiteral("保体")};
    for (int c = 0; c < row0.size(); ++c) {
        cells[0][c + 1] = row0[c];
        cells[1][c + 1] = subjects[c];
    }
    // Four proctors per period (rows are teachers, characters periods); class 3
    // given twice in period 5, and a few marks.
    const char *plan[8] = {"1  12 3 ", "2 1  3 4", "3  24 1 ", "4 2  1 3",
                           " 1 334 2", " 23 1 4仲", " 3 4 2☆1", " 44 3 2×"};
    // Each string gives teacher row r + 2, one character per column from 1 to 8, with spaces left
    // empty and anything past eight ignored; "1  12 3 " puts 1 in columns 1 and 4, 2 in column 5
    // and 3 in column 7. fromUtf8 is needed for the marks, each of which is one QChar.
    for (int r = 0; r < 8; ++r) {
        const QString line = QString::fromUtf8(plan[r]);
        for (int c = 0; c < line.size() && c < 8; ++c)
            if (line[c] != QLatin1Char(' '))
                cells[r + 2][c + 1] = line[c];
    }
    // One caption per exam day, on consecutive dates from kFirstExamDay.
    for (int d = 0; d < 3; ++d)
        page.captions[d] = DateCaption(kFirstExamDay.addDays(d));
    // The grade-1 page list becomes this single page, and only then is grade 1's page file saved.
    doc.setPages(1, {page});
    SavePages(doc, files, 1);
}

// Writes a settings file with CRLF line ends in a [Window] section for the second MainWindow to
// read; if the file cannot be opened, nothing is written and nothing is reported.
void writeSettings(const QString &path)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("[Window]\r\nLeft=0\r\nTop=0\r\nHeight=330\r\nInit=1\r\n");
}

} // namespace

int main(int argc, char **argv)
{
    // The application has to exist before its arguments are read and before any widget or style is
    // made.
    VigiloApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: vigilo-manual-shots <image folder>\n");
        return 2;
    }
    // Line-buffered, so each path that save prints shows up at once even when stdout is a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    g_outDir = app.arguments().at(1);
    QDir().mkpath(g_outDir);
    InstallFontSubstitutions();
    // The program's own style, as the program sets it.
    app.setStyle(new DeferredIconStyle(app.style()->name()));
    BoxMessenger messenger;

    // The temporary folder is removed when data goes out of scope at the end of main; dir ends
    // with a slash because the paths below are built by appending names to it.
    QTemporaryDir data;
    const QString dir = data.path() + QLatin1Char('/');
    const AppPaths paths{dir, dir + QStringLiteral("vigilo.ini"), dir + QStringLiteral("vigilo.hlp")};

    // The very first start: no files at all, the page file is reported missing.
    {
        // Armed before the window is built, because the missing-file message comes up as a modal
        // box while this first window starts.
        grabNextModal(QStringLiteral("message-not-found"));
        MainWindow first(paths, messenger, kToday);
        first.show();
        save(&first, QStringLiteral("main-first-start"));
        first.hide();
        // Every file the first start left behind is removed, so the sample year is written into an
        // empty folder.
        QFile::remove(paths.settingsPath);
        for (const QString &f : QDir(dir).entryList(QDir::Files))
            QFile::remove(dir + f);
    }

    // The sample files and the settings must exist before this MainWindow is built, since it reads
    // them from paths.
    writeSampleYear(dir);
    writeSettings(paths.settingsPath);
    MainWindow window(paths, messenger, kToday);
    const SchoolYearDocument &model = window.document();
    window.show();
    settle();
    GridWidget &grid = window.grid();
    // Column then row, the same order grid.text takes in the fill loop below.
    grid.setCurrentCell(10, 4);
    save(&window, QStringLiteral("main-window"));

    // The main window with its number palette beside it, automatic mode.
    NumberPalette &palette = window.numberPalette();
    // Placed 8 pixels right of the window's frame and 60 down, so the palette does not cover the
    // window; it is shot in automatic mode, then in manual mode.
    palette.move(window.frameGeometry().topRight() + QPoint(8, 60));
    palette.show();
    palette.setAutomaticMode();
    settle();
    save(&palette, QStringLiteral("number-palette-auto"));
    palette.setManualMode();
    save(&palette, QStringLiteral("number-palette"));
    palette.hide();

    // Menus, opened the way a click opens them.
    const QList<QAction *> menus = window.menuBar()->actions();
    // Each menu-bar menu is popped up at the window's top-left corner and saved as menu-1, menu-2
    // and so on, in menu-bar order.
    for (int i = 0; i < menus.size(); ++i) {
        QMenu *menu = menus[i]->menu();
        menu->popup(window.mapToGlobal(QPoint(0, 0)));
        save(menu, QStringLiteral("menu-%1").arg(i + 1));
        menu->hide();
    }

    // Subject entry.
    window.input().openSubjectPalette();
    settle();
    // The palette is looked up as a child of the window; it is closed only after the window shot,
    // so both pictures show it.
    if (auto *subjects = window.findChild<SubjectPalette *>())
        save(subjects, QStringLiteral("subject-palette"));
    save(&window, QStringLiteral("main-subject-entry"));
    if (auto *subjects = window.findChild<SubjectPalette *>())
        subjects->close();
    settle();

    {
        PageNameDialog dialog(model.page(1, 0).name, messenger, &window);
        dialog.show();
        save(&dialog, QStringLiteral("page-name"));
    }
    {
        InitialSettingsDialog init(window.settings().print, &window);
        // init keeps a pointer to counts, which lives in the same block; sizes and roster are
        // declared after init, so they are destroyed before their parent init and are not deleted
        // a second time as its children.
        std::array<int, kGrades> counts = model.classCounts();
        init.setWorkClassCounts(&counts);
        init.show();
        save(&init, QStringLiteral("initial-settings"));
        ClassSizesDialog sizes(counts, messenger, &init);
        sizes.prepare();
        // Class numbers start at 1 in classRecord and at 0 in workSizes.
        for (int c = 1; c <= 4; ++c) {
            const ClassRecord &r = model.classRecord(1, c);
            sizes.workSizes()[0][c - 1] = {r.Boys, r.Girls, r.Total, false};
        }
        sizes.show();
        save(&sizes, QStringLiteral("class-sizes"));
        RosterDialog roster(model, messenger, &init);
        roster.workClassCounts() = model.classCounts();
        roster.workRoster() = model.roster();
        roster.setWorkSubjects(model.teacherSubjects());
        roster.show();
        save(&roster, QStringLiteral("roster"));
    }
    {
        // The picker is closed here, not deleted.
        RosterDialog *picker = RosterDialog::openPicker(model, &window, messenger);
        save(picker, QStringLiteral("roster-picker"));
        picker->close();
    }
    {
        // After this dialog is closed, showPage is called on the window's pages.
        ExamDaysDialog days(window.pages().shownPage(), &window, kFirstExamDay);
        days.show();
        save(&days, QStringLiteral("exam-days"));
        days.close();
        window.pages().showPage();
    }
    {
        AboutDialog about(&window);
        about.show();
        save(&about, QStringLiteral("about"));
    }

    // Printing and checking.
    {
        SheetPrintDialog sheets(model, window.settings().print, 1, 0, window.printRecord(), window.files(), messenger,
                                &window);
        sheets.show();
        save(&sheets, QStringLiteral("sheet-print"));
    }
    {
        // This printer gets no output file; only the preview uses it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        TimetablePreview preview(window.pages().shownPage(), window.settings().print, window.grid(), printer,
                                 messenger, &window);
        preview.show();
        save(&preview, QStringLiteral("timetable-preview"));
    }
    {
        DutySlipDialog slips(model, window.files(), 1, 0, window.printRecord(), messenger, &window);
        slips.show();
        save(&slips, QStringLiteral("duty-slips"));
        // The slips of the sample as printed, to be turned into a picture.
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        // The slips go to an A4 portrait PDF next to the pictures, and the path is printed only
        // when the run reports Printed.
        pdf.setPageLayout(PdfSave::a4Portrait());
        const QString pdfPath = QDir(g_outDir).filePath(QStringLiteral("duty-slips.pdf"));
        pdf.setOutputFileName(pdfPath);
        if (DutySlipPrintRun::print(pdf, slips.slips(), slips.caption()) == PrintOutcome::Printed)
            std::printf("%s\n", qPrintable(pdfPath));
    }
    {
        CsvExportDialog csv(model, window.files(), 1, 0, messenger, &window);
        csv.show();
        save(&csv, QStringLiteral("csv-export"));
    }
    // Triggering the action opens the window that MainWindow keeps; when it returns null, that
    // picture is skipped.
    window.actions().checkCoverage->trigger();
    if (CoverageCheckWindow *check = window.coverageCheckWindow()) {
        save(check, QStringLiteral("coverage-check"));
        check->close();
    }
    window.actions().dutyCounts->trigger();
    if (DutyCountWindow *counts = window.dutyCountWindow()) {
        save(counts, QStringLiteral("duty-counts"));
        counts->close();
    }

    // The automatic fill: the numbers of the third day taken out (the marks
    // stay), then placed again after the confirmation.
    for (int c = 7; c <= 8; ++c)
        for (int r = kFirstTeacherRow; r < kFirstTeacherRow + kTeachers.size(); ++r)
            if (CellValue(grid.text(c, r)) > 0)
                window.pages().writeCell(c, r, QString());
    grid.setCurrentCell(1, 2);
    // Armed before the trigger, because the confirmation is modal; accepting it lets the fill go
    // on, so the next shot shows the placed numbers.
    QTimer::singleShot(300, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            save(dialog, QStringLiteral("auto-fill"));
            dialog->accept();
        }
    });
    window.actions().autoFill->trigger();
    grid.setCurrentCell(7, 3);
    save(&window, QStringLiteral("main-after-fill"));
    {
        // value(1) is the second menu of the bar, reopened after the fill.
        QMenu *edit = window.menuBar()->actions().value(1)->menu();
        edit->popup(window.mapToGlobal(QPoint(0, 0)));
        save(edit, QStringLiteral("menu-edit-after-fill"));
        edit->hide();
    }

    // Messages a teacher meets.
    grabNextModal(QStringLiteral("message-delete-page"));
    window.actions().deletePage->trigger();
    settle();

    HelpWindow help(&window);
    help.show();
    // Chapters are picked by their titles; the last shot types a search word and runs findNext.
    help.showChapter(QStringLiteral("はじめての使い方"));
    save(&help, QStringLiteral("help-window"));
    help.showChapter(QStringLiteral("7. 監督を入れる"));
    save(&help, QStringLiteral("help-chapter"));
    help.showChapter(QStringLiteral("先生に配る・共有する（個人別監督表・PDF・CSV）"));
    save(&help, QStringLiteral("help-share"));
    help.searchField().setText(QStringLiteral("赤紫"));
    help.findNext();
    save(&help, QStringLiteral("help-search"));

    // The window is hidden before main returns, and the temporary folder then goes with data.
    window.hide();
    return 0;
}
