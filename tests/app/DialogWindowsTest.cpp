/*
 * Checks window traits shared by the program's dialogs. Each row supplies a DialogMaker that
 * builds one dialog from an Owner, a fixture with a three-classes-per-grade document, empty files
 * and a shown main window at a fixed place. One test checks the title-bar buttons through the
 * window flags. The other checks that two dialogs open centred on the main window's frame.
 */
#include "FakeMessenger.h"
#include "app/AboutDialog.h"
#include "app/CsvExportDialog.h"
#include "editor/AutoFillDialog.h"
#include "editor/PageNameDialog.h"
#include "masterdata/ClassSizesDialog.h"
#include "masterdata/ExamDaysDialog.h"
#include "masterdata/InitialSettingsDialog.h"
#include "masterdata/RosterDialog.h"
#include "printing/DutySlipDialog.h"
#include "printing/SheetPrintDialog.h"
#include "store/files/PrintRecord.h"
#include "printing/TimetablePreview.h"
#include "YearData.h"
#include "store/model/SchoolYearDocument.h"
#include "widgets/GridWidget.h"

#include <QPrinter>
#include <QTest>

#include <functional>
#include <memory>

using namespace vigilo;

namespace {

// What a dialog is made from: the document, the main window it belongs to.
struct Owner {
    // The document is made for 2025; only its shape matters here.
    SchoolYearDocument model{2025};
    YearFiles files;
    PrintRecord printRecord;
    ProgramSettings settings;
    FakeMessenger messenger;
    QWidget mainWindow;
    GridWidget mainGrid{kCols, kRows};
    QPrinter printer;
    // Three classes in each grade, set on the document in the constructor with an empty class
    // table.
    std::array<int, kGrades> counts{3, 3, 3};
    Owner()
    {
        model.setClasses(counts, {});
        // A fixed, shown main window gives the centring test a known frame to measure against.
        mainWindow.setGeometry(120, 90, 640, 480);
        mainWindow.show();
    }
};

using DialogMaker = std::function<QDialog *(Owner &)>;

} // namespace

// Registers the maker type so that QTest can carry it in a data column.
Q_DECLARE_METATYPE(DialogMaker)

class DialogWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Every dialog of the program: a title and a close button, never the
    // minimise and maximise buttons that mean nothing for a dialog.
    void noMinimiseOrMaximise_data()
    {
        QTest::addColumn<DialogMaker>("make");
        QTest::newRow("初期設定") << DialogMaker([](Owner &o) -> QDialog * {
            return new InitialSettingsDialog(o.settings.print, &o.mainWindow);
        });
        QTest::newRow("クラス人数 一覧") << DialogMaker([](Owner &o) -> QDialog * {
            return new ClassSizesDialog(o.counts, o.messenger, &o.mainWindow);
        });
        QTest::newRow("教師名簿") << DialogMaker([](Owner &o) -> QDialog * {
            return new RosterDialog(o.model, o.messenger, &o.mainWindow);
        });
        QTest::newRow("教師名簿 (picker)") << DialogMaker([](Owner &o) -> QDialog * {
            RosterDialog *picker = RosterDialog::openPicker(o.model, &o.mainWindow, o.messenger);
            // Deleting on close is turned off so the test's unique_ptr remains the only owner and
            // the dialog is not deleted twice.
            picker->setAttribute(Qt::WA_DeleteOnClose, false);
            return picker;
        });
        QTest::newRow("月日入力") << DialogMaker([](Owner &o) -> QDialog * {
            return new ExamDaysDialog(o.model.page(1, 0), &o.mainWindow);
        });
        QTest::newRow("ページ名の変更") << DialogMaker([](Owner &o) -> QDialog * {
            return new PageNameDialog(QStringLiteral("一"), o.messenger, &o.mainWindow);
        });
        QTest::newRow("version") << DialogMaker([](Owner &o) -> QDialog * { return new AboutDialog(&o.mainWindow); });
        QTest::newRow("監督票 印刷") << DialogMaker([](Owner &o) -> QDialog * {
            return new SheetPrintDialog(o.model, o.settings.print, 1, 0, o.printRecord, o.files, o.messenger,
                                        &o.mainWindow);
        });
        QTest::newRow("考査時間割 印刷プレビュー") << DialogMaker([](Owner &o) -> QDialog * {
            return new TimetablePreview(o.model.page(1, 0), o.settings.print, o.mainGrid, o.printer, o.messenger,
                                        &o.mainWindow);
        });
        QTest::newRow("個人別監督表") << DialogMaker([](Owner &o) -> QDialog * {
            return new DutySlipDialog(o.model, o.files, 1, 0, o.printRecord, o.messenger, &o.mainWindow);
        });
        QTest::newRow("CSV に書き出す") << DialogMaker([](Owner &o) -> QDialog * {
            return new CsvExportDialog(o.model, o.files, 1, 0, o.messenger, &o.mainWindow);
        });
        QTest::newRow("自動配置") << DialogMaker([](Owner &o) -> QDialog * {
            return new AutoFillDialog(o.model, 1, 0, std::nullopt, FillChoice{}, &o.mainWindow);
        });
    }
    void noMinimiseOrMaximise()
    {
        QFETCH(DialogMaker, make);
        Owner owner;
        // The dialog is declared after the owner, so it is destroyed first, while its parent
        // window still exists.
        std::unique_ptr<QDialog> dialog(make(owner));
        dialog->show();
        const Qt::WindowFlags flags = dialog->windowFlags();
        // Without the customise hint the window manager adds its own buttons.
        QVERIFY(flags & Qt::CustomizeWindowHint);
        // Title and close buttons must stay.
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    }

    // The page-name dialog and the version box stand centred on the main
    // window's frame.
    void centredOnTheMainWindow_data()
    {
        QTest::addColumn<DialogMaker>("make");
        QTest::addColumn<QString>("title");
        QTest::newRow("page name") << DialogMaker([](Owner &o) -> QDialog * {
            return new PageNameDialog(QStringLiteral("一"), o.messenger, &o.mainWindow);
        }) << QStringLiteral("ページ名の変更");
        QTest::newRow("version") << DialogMaker([](Owner &o) -> QDialog * { return new AboutDialog(&o.mainWindow); })
                                 << QString();
    }
    void centredOnTheMainWindow()
    {
        QFETCH(DialogMaker, make);
        QFETCH(QString, title);
        Owner owner;
        std::unique_ptr<QDialog> dialog(make(owner));
        // The version box's row leaves the title empty, so its title is not checked.
        if (!title.isEmpty())
            QCOMPARE(dialog->windowTitle(), title);
        dialog->show();
        // Waiting until the window is exposed lets the window manager add its frame, so
        // frameGeometry includes it.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const QPoint offset = dialog->frameGeometry().center() - owner.mainWindow.frameGeometry().center();
        // One pixel of tolerance allows for rounding when an odd size difference is halved.
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
                 qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
    }
};

QTEST_MAIN(DialogWindowsTest)
#include "DialogWindowsTest.moc"
