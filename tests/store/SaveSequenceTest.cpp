/*
 * Checks that a save sequence writes a school year's files and the program settings into a
 * temporary folder only when they are due, judged by which files' modification times change. For
 * each test function and data row, init builds a 2026 document marked as saved, year files named
 * from its base name, settings kept in the same folder with grade 2 shown, and the saver over
 * these three. Tests edit the document and settings after the saver exists and expect its next run
 * to write them. run returns a list of failures, empty on success, and a second argument of true
 * marks the closing run.
 */
#include "store/files/SaveSequence.h"
#include "store/files/DataFiles.h"
#include "store/files/SubjectsFile.h"
#include "StoreTestUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace vigilo;
using vigilo::test::readFile;

class SaveSequenceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void completeRunMakesANewYearsFiles();
    void writesOnlyWhatChanged_data();
    void writesOnlyWhatChanged();
    void failedFileStaysDueAndIsTriedAgain();
    void settingsFolderIsGivenUpAtOnce();
    void fileReadOnlyInPartIsNeverWritten();

private:
    // The files of the folder and their modification times.
    QMap<QString, QDateTime> stamps() const
    {
        // Keyed by file name, so the map iterates in name order. QDir::Files leaves out folders,
        // so a folder standing where a file belongs is not listed.
        QMap<QString, QDateTime> out;
        for (const QFileInfo &info : QDir(m_dir->path()).entryInfoList(QDir::Files))
            out.insert(info.fileName(), info.lastModified());
        return out;
    }
    // Every file of the folder made old, so that a write shows.
    void ageFiles()
    {
        // A fixed time in the past, so that a rewrite a moment later still gives a different stamp
        // on file systems that keep whole seconds.
        const QDateTime old(QDate(2020, 4, 1), QTime(8, 0), Qt::UTC);
        for (const QFileInfo &info : QDir(m_dir->path()).entryInfoList(QDir::Files)) {
            QFile f(info.filePath());
            // A failed QVERIFY here returns from this helper only, but the failure is still
            // recorded against the running test.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
    }
    // Returns the names whose stamp differs from before, in name order. A file that was missing
    // before compares against an invalid QDateTime, so a newly made file counts as written.
    QStringList writtenSince(const QMap<QString, QDateTime> &before) const
    {
        QStringList out;
        const auto now = stamps();
        for (auto it = now.begin(); it != now.end(); ++it)
            if (before.value(it.key()) != it.value())
                out << it.key();
        return out;
    }

    // init replaces each of these, so no state carries from one test or data row to the next.
    // Destroying the old QTemporaryDir removes its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SchoolYearDocument> m_doc;
    YearFiles m_files;
    ProgramSettings m_settings;
    std::unique_ptr<SaveSequence> m_saver;
};

void SaveSequenceTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_doc = std::make_unique<SchoolYearDocument>(2026);
    // dataDir() gives back this path, so a file name can be appended to it directly, as for
    // vigilo.ini below.
    m_files = YearFiles(m_dir->path() + QLatin1Char('/'), m_doc->baseName());
    m_settings = ProgramSettings();
    m_settings.path = m_files.dataDir() + QStringLiteral("vigilo.ini");
    // Grade 2 is the grade shown, and the closing run makes its pages file even when it is
    // untouched.
    m_settings.grade = 2;
    // The new year starts with nothing due, which the first autosave in
    // completeRunMakesANewYearsFiles relies on.
    m_doc->setAllSaved();
    m_saver = std::make_unique<SaveSequence>(*m_doc, m_files, m_settings);
}

void SaveSequenceTest::completeRunMakesANewYearsFiles()
{
    // The autosave of an untouched new year writes nothing at all ...
    QVERIFY(m_saver->run().empty());
    QVERIFY(stamps().isEmpty());
    QVERIFY(!m_saver->hasUnsaved());
    // ... the close makes the classes, the grade shown and the settings,
    // and the windows' places are stored first.
    SaveSequence::Hooks hooks{[this] { m_settings.windowHeight = 321; }};
    // The hook runs before the writes, which is why the height it sets reaches the file that is
    // read back below.
    QVERIFY(m_saver->run(hooks, true).empty());
    // Three files are made: the settings, the classes and grade 2's pages. The roster, the
    // subjects and the other grades' pages are not made for an untouched year.
    QCOMPARE(stamps().keys(), (QStringList{"vigilo.ini", "監督2026.cls", "監督2026.da2"}));
    QCOMPARE(LoadSettings(m_settings.path).windowHeight, 321);
    // writeCount counts the files written over the saver's life, and the autosave above added
    // none.
    QCOMPARE(m_saver->writeCount(), 3);
}

void SaveSequenceTest::writesOnlyWhatChanged_data()
{
    // Each row pairs an edit with the exact, name-ordered list of files that the next autosave
    // must write.
    QTest::addColumn<std::function<void(SchoolYearDocument &, ProgramSettings &)>>("edit");
    QTest::addColumn<QStringList>("written");
    using Edit = std::function<void(SchoolYearDocument &, ProgramSettings &)>;
    QTest::newRow("nothing") << Edit([](SchoolYearDocument &, ProgramSettings &) {}) << QStringList{};
    QTest::newRow("a cell of the grade shown")
        << Edit([](SchoolYearDocument &d, ProgramSettings &) { d.setCell(2, 0, 5, 3, QStringLiteral("1")); })
        << QStringList{"監督2026.da2"};
    QTest::newRow("a cell of a grade never shown")
        << Edit([](SchoolYearDocument &d, ProgramSettings &) { d.setCell(3, 0, 5, 3, QStringLiteral("1")); })
        << QStringList{"監督2026.da3"};
    QTest::newRow("a page added to grade 1")
        << Edit([](SchoolYearDocument &d, ProgramSettings &) { d.appendPage(1); }) << QStringList{"監督2026.da1"};
    QTest::newRow("the roster") << Edit([](SchoolYearDocument &d, ProgramSettings &) {
        Roster r = d.roster();
        r[0] = QStringLiteral("髙橋");
        d.setRoster(r);
    }) << QStringList{"監督2026.dat"};
    QTest::newRow("the classes") << Edit([](SchoolYearDocument &d, ProgramSettings &) {
        d.setClasses({4, 0, 0}, d.classTable());
    }) << QStringList{"監督2026.cls"};
    QTest::newRow("the subjects") << Edit([](SchoolYearDocument &d, ProgramSettings &) {
        TeacherSubjects subjects;
        subjects.setSubjects(QStringLiteral("山田"), {QStringLiteral("数")});
        d.setTeacherSubjects(subjects);
    }) << QStringList{"監督2026.sub"};
    // Grade 2's file is still due after the text is put back, so a file is written after any
    // change, even when its content ends as it began.
    QTest::newRow("a cell set back as it was") << Edit([](SchoolYearDocument &d, ProgramSettings &) {
        d.setCell(2, 0, 5, 3, QStringLiteral("1"));
        d.setCell(2, 0, 5, 3, QString());
    }) << QStringList{"監督2026.da2"};
    // A settings change alone writes vigilo.ini, yet the hasUnsaved check in the test expects
    // false for it.
    QTest::newRow("the settings only")
        << Edit([](SchoolYearDocument &, ProgramSettings &s) { s.userMarkTexts[0] = QStringLiteral("研"); })
        << QStringList{"vigilo.ini"};
}

void SaveSequenceTest::writesOnlyWhatChanged()
{
    QFETCH(std::function<void(SchoolYearDocument &, ProgramSettings &)>, edit);
    QFETCH(QStringList, written);
    // A closing run comes first, so every file the close makes exists and can be aged before the
    // edit.
    QVERIFY(m_saver->run({}, true).empty());
    ageFiles();
    const auto before = stamps();
    const int writesBefore = m_saver->writeCount();

    edit(*m_doc, m_settings);
    // hasUnsaved follows the year's files and not the settings, so the rows "nothing" and "the
    // settings only" expect false.
    QCOMPARE(m_saver->hasUnsaved(), written.size() == 1 && written[0].startsWith(QStringLiteral("監督")));
    QVERIFY(m_saver->run().empty());
    // The lists must be equal, so a file written besides the expected one fails the row.
    QCOMPARE(writtenSince(before), written);
    QCOMPARE(m_saver->writeCount() - writesBefore, int(written.size()));
    QVERIFY(!m_saver->hasUnsaved());
    // Once written, a second run has nothing to do.
    QVERIFY(m_saver->run().empty());
    QCOMPARE(m_saver->writeCount() - writesBefore, int(written.size()));
    // The bytes on disk must equal those PagesFileBytes builds from the document now, so the edit
    // really is in the file.
    if (written.contains(QStringLiteral("監督2026.da2")))
        QCOMPARE(readFile(m_files.pagePath(2)), PagesFileBytes(*m_doc, 2, m_files.pagePath(2)));
}

void SaveSequenceTest::failedFileStaysDueAndIsTriedAgain()
{
    // Two grades are edited so that one failure and one success can be seen in the same run.
    m_doc->setCell(1, 0, 5, 3, QStringLiteral("1"));
    m_doc->setCell(2, 0, 5, 3, QStringLiteral("2"));
    QVERIFY(QDir().mkdir(m_files.pagePath(1))); // a folder where the file belongs
    const auto failures = m_saver->run();
    // Only grade 1's file fails, and that failure is marked retryable.
    QCOMPARE(failures.size(), size_t(1));
    QVERIFY(failures[0].retryable);
    QVERIFY(failures[0].message.contains(QStringLiteral("監督2026.da1")));
    QVERIFY(QFileInfo(m_files.pagePath(2)).isFile()); // the others went on
    // The failed file stays modified while the written one is cleared.
    QVERIFY(m_doc->isModified(DocumentFile::Pages1));
    QVERIFY(!m_doc->isModified(DocumentFile::Pages2));
    QVERIFY(m_saver->hasUnsaved());

    QVERIFY(QDir().rmdir(m_files.pagePath(1)));
    // No new edit is made here; grade 1's file is written now because it stayed due.
    QVERIFY(m_saver->run().empty());
    QCOMPARE(readFile(m_files.pagePath(1)), PagesFileBytes(*m_doc, 1, m_files.pagePath(1)));
    QVERIFY(!m_saver->hasUnsaved());
}

void SaveSequenceTest::settingsFolderIsGivenUpAtOnce()
{
    // A folder at the settings path makes the settings write fail.
    QVERIFY(QDir().mkdir(m_settings.path));
    const auto failures = m_saver->run({}, true);
    QCOMPARE(failures.size(), size_t(1));
    // Unlike a failed pages file, this failure is not retryable.
    QVERIFY(!SaveSequence::anyRetryable(failures));
    QVERIFY(failures[0].message.contains(QStringLiteral("vigilo.ini")));
    // The files after it were still written, and nothing is left to retry.
    QVERIFY(QFileInfo(m_files.pagePath(2)).isFile());
    // The settings change and the folder is still in the way, yet the next closing run reports
    // nothing, so the settings file is not tried again.
    m_settings.userMarkTexts[0] = QStringLiteral("研");
    QVERIFY(m_saver->run({}, true).empty());
}

void SaveSequenceTest::fileReadOnlyInPartIsNeverWritten()
{
    TeacherSubjects subjects;
    subjects.setSubjects(QStringLiteral("佐藤"), {QStringLiteral("英")});
    m_doc->setTeacherSubjects(subjects);
    // The subjects were edited before the file was marked, yet hasUnsaved is false and the close
    // makes no subjects file.
    m_files.markUnwritable(DataFile::Subjects);
    QVERIFY(!m_saver->hasUnsaved());
    QVERIFY(m_saver->run({}, true).empty());
    QVERIFY(!QFileInfo::exists(m_files.subjectsPath()));
}

QTEST_GUILESS_MAIN(SaveSequenceTest)
#include "SaveSequenceTest.moc"
