/*
 * Tests PdfSave::save, which asks a chooser for a PDF path, lets a callback draw through a
 * QPrinter, and reports the result through a Messenger. The local draw helper plays four drawing
 * behaviours: drawing, a real DutySlipPrintRun stopped after one slip, reporting failure, and
 * leaving a truncated PDF. The tests run each behaviour against a temporary folder. They then
 * check the returned Result, the files left in that folder, the messages told, and whether an
 * older file of the same name survives. Further tests cover the suggested path and folders with
 * Japanese names and blanks. They also check that leftovers of an interrupted earlier save are
 * removed while unrelated files stay.
 */
#include "printing/DutySlipPrintRun.h"
#include "printing/PdfSave.h"
#include "store/output/DutySlips.h"
#include "widgets/Fonts.h"

#include "FakeMessenger.h"
#include "PdfPages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace vigilo;

namespace {

// Each value selects one behaviour of the draw callback passed to PdfSave::save.
enum class Drawing { Draws, StopsAfterOneSlip, Fails, LeavesPdfUnfinished };

PrintOutcome draw(QPrinter &printer, Drawing how)
{
    if (how == Drawing::StopsAfterOneSlip) {
        // The real run, stopped from its progress as the stop button does.
        const std::vector<DutySlip> slips(6, DutySlip{QStringLiteral("佐藤"), {}, 0, 0, false});
        // The progress callback returns true only for index 0, so the run is stopped as it moves
        // on to the second of the six slips.
        return DutySlipPrintRun::print(printer, slips, QString(),
                                       [](int index, int, const DutySlip &) { return index < 1; });
    }
    if (how == Drawing::Fails)
        return PrintOutcome::Failed;
    QPainter painter(&printer);
    painter.drawText(100, 100, QStringLiteral("時間割"));
    painter.end();
    // The painter has already ended, so a complete PDF exists before half of it is cut away.
    // Printed is still returned, so only PdfSave's own check of the file can notice the damage.
    if (how == Drawing::LeavesPdfUnfinished) {
        // What a full disk leaves: the PDF cut short before its trailer.
        QFile f(printer.outputFileName());
        f.resize(f.size() / 2);
    }
    return PrintOutcome::Printed;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class PdfSaveTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { InstallFontSubstitutions(); }
    void suggestsTheStemInDocuments();
    void save_data();
    void save();
    void savesIntoFolderWithJapaneseAndSpaces();
    void removesTheStrayOfAnInterruptedSave_data();
    void removesTheStrayOfAnInterruptedSave();
};

void PdfSaveTest::suggestsTheStemInDocuments()
{
    FakeMessenger msg;
    QString suggested;
    const auto result = PdfSave::save(
        nullptr, msg,
        [&](QWidget *, const QString &s) {
            suggested = s;
            return QString();
        },
        QStringLiteral("テスト監督表"), QStringLiteral("1年_2学期期末_監督票"), PdfSave::a4Portrait(),
        [](QPrinter &) { return PrintOutcome::Printed; });
    QCOMPARE(result, PdfSave::Result::NotChosen);
    // The suggestion is the stem plus ".pdf" inside the documents folder.
    QCOMPARE(suggested, QDir(PdfSave::documentsFolder()).filePath(QStringLiteral("1年_2学期期末_監督票.pdf")));
    // A cancelled choice tells nothing at all.
    QCOMPARE(msg.infos + msg.errors, QStringList{});
}

void PdfSaveTest::save_data()
{
    QTest::addColumn<QString>("chosen");    // relative to the test folder; empty: cancelled
    QTest::addColumn<Drawing>("drawing");
    QTest::addColumn<bool>("oldFile");      // a file of that name is there before
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("files"); // the test folder afterwards
    QTest::addColumn<QString>("error");     // a part of the error told

    QTest::newRow("saved") << "監督表.pdf" << Drawing::Draws << false << int(PdfSave::Result::Saved)
                           << QStringList{"監督表.pdf"} << QString();
    // A chosen name without a suffix is saved as "監督表.pdf".
    QTest::newRow("the suffix is added") << "監督表" << Drawing::Draws << false << int(PdfSave::Result::Saved)
                                         << QStringList{"監督表.pdf"} << QString();
    QTest::newRow("an older file is replaced") << "監督表.pdf" << Drawing::Draws << true
                                               << int(PdfSave::Result::Saved) << QStringList{"監督表.pdf"} << QString();
    QTest::newRow("no file chosen") << "" << Drawing::Draws << false << int(PdfSave::Result::NotChosen)
                                    << QStringList{} << QString();
    // A stopped run leaves no file behind, neither a partial PDF nor a temporary one.
    QTest::newRow("stopped") << "監督表.pdf" << Drawing::StopsAfterOneSlip << false
                             << int(PdfSave::Result::Cancelled) << QStringList{} << QString();
    QTest::newRow("stopped, the older file stays") << "監督表.pdf" << Drawing::StopsAfterOneSlip << true
                                                   << int(PdfSave::Result::Cancelled) << QStringList{"監督表.pdf"}
                                                   << QString();
    // A failed drawing keeps the older file, and the error names that file.
    QTest::newRow("drawing failed") << "監督表.pdf" << Drawing::Fails << true << int(PdfSave::Result::Failed)
                                    << QStringList{"監督表.pdf"} << QString("監督表.pdf' を保存できませんでした");
    // The truncated PDF is detected, Failed is returned, and no file remains, because there was no
    // older one.
    QTest::newRow("unfinished PDF") << "監督表.pdf" << Drawing::LeavesPdfUnfinished << false
                                    << int(PdfSave::Result::Failed) << QStringList{}
                                    << QString("PDF を最後まで書き込めませんでした");
    // "消えた" does not exist inside the temporary folder, so the chosen folder is missing.
    QTest::newRow("folder gone") << "消えた/監督表.pdf" << Drawing::Draws << false << int(PdfSave::Result::Failed)
                                 << QStringList{} << QString("保存先のフォルダーが見つかりません");
}

void PdfSaveTest::save()
{
    QFETCH(QString, chosen);
    QFETCH(Drawing, drawing);
    QFETCH(bool, oldFile);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray oldBytes("older file");
    if (oldFile) {
        QFile f(dir.filePath("監督表.pdf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(oldBytes);
    }

    FakeMessenger msg;
    const auto result = PdfSave::save(
        nullptr, msg, [&](QWidget *, const QString &) { return chosen.isEmpty() ? chosen : dir.filePath(chosen); },
        QStringLiteral("個人別監督表"), QStringLiteral("1年_期末_個人別監督表"), PdfSave::a4Portrait(),
        [&](QPrinter &p) { return draw(p, drawing); });

    QTEST(int(result), "result");
    // No temporary file is left behind whatever happened.
    QTEST(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), "files");
    const QString target = dir.filePath("監督表.pdf");
    if (result == PdfSave::Result::Saved) {
        // The saved file must start with the PDF header.
        QVERIFY(contents(target).startsWith("%PDF"));
        QCOMPARE(pdfPageCount(target), 1);
        QCOMPARE(msg.infos, QStringList{QStringLiteral("PDF を保存しました。\n") + QDir::toNativeSeparators(target)});
    } else if (oldFile) {
        // On every result other than Saved, the older file's bytes must be unchanged.
        QCOMPARE(contents(target), oldBytes);
    }
    if (error.isEmpty()) {
        QCOMPARE(msg.errors, QStringList{});
    } else {
        QCOMPARE(msg.errors.size(), 1);
        QVERIFY2(msg.errors[0].contains(error), qPrintable(msg.errors[0]));
    }
}

// Where Windows keeps a teacher's documents, the older file replaced.
void PdfSaveTest::savesIntoFolderWithJapaneseAndSpaces()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Users/先生/Documents/監督 2026"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/個人別 監督表.pdf");
    // The second round saves over the first round's PDF, so replacing a file is exercised in this
    // folder too.
    for (int round = 0; round < 2; ++round) {
        FakeMessenger msg;
        const auto result = PdfSave::save(
            nullptr, msg, [&](QWidget *, const QString &) { return target; }, QStringLiteral("個人別監督表"),
            QStringLiteral("1年_期末_個人別監督表"), PdfSave::a4Portrait(),
            [&](QPrinter &p) { return draw(p, Drawing::Draws); });
        QCOMPARE(result, PdfSave::Result::Saved);
        QCOMPARE(msg.errors, QStringList{});
        QCOMPARE(pdfPageCount(target), 1);
    }
    // Including hidden files, only the PDF remains, so no temporary file is left beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("個人別 監督表.pdf")});
}

// A save cut off by a crash or a power cut leaves its temporary file beside
// the PDF; the next save of that PDF takes it away, and nothing else.
void PdfSaveTest::removesTheStrayOfAnInterruptedSave_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<QByteArray>("bytes"); // empty: a folder
    QTest::addColumn<bool>("removed");
    const QByteArray cutOff("%PDF-1.4 cut off");
    QTest::newRow("stray of this PDF") << "監督表.pdf.aB3xY9" << cutOff << true;
    // An empty file: an empty QByteArray that is not null.
    QTest::newRow("stray never written to") << "監督表.pdf.Qwerty" << QByteArray("\0", 0) << true;
    QTest::newRow("stray of other PDF") << "時間割.pdf.aB3xY9" << cutOff << false;
    QTest::newRow("five characters") << "監督表.pdf.aB3xY" << cutOff << false;
    QTest::newRow("seven characters") << "監督表.pdf.aB3xY9z" << cutOff << false;
    QTest::newRow("not letters") << "監督表.pdf.aB3-Y9" << cutOff << false;
    QTest::newRow("not a PDF") << "監督表.pdf.readme" << QByteArray("memo") << false;
    // A null QByteArray makes a folder of that name, and a folder must never be removed.
    QTest::newRow("folder of that name") << "監督表.pdf.aB3xY9" << QByteArray() << false;
}

void PdfSaveTest::removesTheStrayOfAnInterruptedSave()
{
    QFETCH(QString, other);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString otherPath = dir.filePath(other);
    // Only the null array of the folder row takes this branch. The empty file of the "never
    // written to" row is created as a file.
    if (bytes.isNull()) {
        QVERIFY(QDir().mkpath(otherPath));
    } else {
        QFile f(otherPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    FakeMessenger msg;
    const auto result = PdfSave::save(
        nullptr, msg, [&](QWidget *, const QString &) { return dir.filePath("監督表.pdf"); },
        QStringLiteral("監督表"), QStringLiteral("1年_期末_監督票"), PdfSave::a4Portrait(),
        [&](QPrinter &p) { return draw(p, Drawing::Draws); });
    QFETCH(bool, removed);
    QCOMPARE(result, PdfSave::Result::Saved);
    // The other entry must be gone exactly when the row expects it to be removed.
    QCOMPARE(QFileInfo::exists(otherPath), !removed);
    QVERIFY(QFileInfo::exists(dir.filePath("監督表.pdf")));
}

QTEST_MAIN(PdfSaveTest)
#include "PdfSaveTest.moc"
