#include "store/files/SaveSequence.h"
#include "store/files/DataFiles.h"
#include "store/files/SubjectsFile.h"
#include "StoreTestUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vigilo;
using vigilo::test::readFile;

class SaveSequenceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void writesWhatTheHooksStoredInOrder_data();
    void writesWhatTheHooksStoredInOrder();
    void retryWritesOnlyTheFailedFile();
    void settingsFolderIsGivenUpAtOnce();
    void subjectsWrittenOnlyWhenChanged();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SchoolYearDocument> m_doc;
    YearFiles m_files;
    ProgramSettings m_settings;
    QStringList m_calls;
    SaveSequence::Hooks hooks()
    {
        return {[this] {
            m_calls << "windows";
            m_settings.windowHeight = 321;
        }};
    }
    SaveSequence sequence() { return SaveSequence(*m_doc, m_files, m_settings, hooks()); }
};

void SaveSequenceTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_doc = std::make_unique<SchoolYearDocument>(2026);
    m_files = YearFiles(m_dir->path() + QLatin1Char('/'), m_doc->baseName());
    m_settings = ProgramSettings();
    m_settings.path = m_files.dataDir() + QStringLiteral("vigilo.ini");
    m_settings.grade = 2;
    m_doc->setCell(2, 0, 5, 3, QStringLiteral("grid"));
    m_doc->setCell(1, 0, 5, 3, QStringLiteral("first"));
    m_calls.clear();
}

void SaveSequenceTest::writesWhatTheHooksStoredInOrder_data()
{
    QTest::addColumn<bool>("rosterChanged");
    QTest::newRow("roster unchanged") << false;
    QTest::newRow("roster changed") << true;
}

void SaveSequenceTest::writesWhatTheHooksStoredInOrder()
{
    QFETCH(bool, rosterChanged);
    m_files.setRosterChanged(rosterChanged);
    SaveSequence sequence = this->sequence();
    QVERIFY(!sequence.finished());
    QVERIFY(sequence.run().empty());
    QVERIFY(sequence.finished());
    QCOMPARE(m_calls, QStringList{"windows"});

    QVERIFY(readFile(m_files.pagePath(2)).contains(",grid,"));
    QVERIFY(m_files.hasPageFile(2));
    QVERIFY(!QFileInfo::exists(m_files.pagePath(1)));
    QVERIFY(readFile(m_settings.path).contains("Height=321"));
    QVERIFY(readFile(m_settings.path).contains("Init=2"));
    QVERIFY(QFileInfo::exists(m_files.classPath()));
    QCOMPARE(QFileInfo::exists(m_files.rosterPath()), rosterChanged);
    // Nothing but the files themselves (and no temporary file) is left.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), rosterChanged ? 4 : 3);
}

void SaveSequenceTest::retryWritesOnlyTheFailedFile()
{
    QVERIFY(QDir().mkdir(m_files.classPath()));
    SaveSequence sequence = this->sequence();
    auto failures = sequence.run();
    QCOMPARE(failures.size(), size_t(1));
    QVERIFY(failures[0].retryable);
    QVERIFY(failures[0].message.contains(QStringLiteral("監督2026.cls")));
    QVERIFY(!sequence.finished());
    QVERIFY(QFileInfo::exists(m_files.pagePath(2)));

    // The next round writes the class file and leaves the others alone, even
    // when another grade is shown by then.
    m_settings.grade = 1;
    QVERIFY(QDir(m_files.classPath()).removeRecursively());
    QVERIFY(QFile::remove(m_files.pagePath(2)));
    QVERIFY(sequence.run().empty());
    QVERIFY(sequence.finished());
    QVERIFY(QFileInfo(m_files.classPath()).isFile());
    QVERIFY(!QFileInfo::exists(m_files.pagePath(2)));
    QVERIFY(!QFileInfo::exists(m_files.pagePath(1)));
    QCOMPARE(m_calls, QStringList{"windows"});
}

void SaveSequenceTest::settingsFolderIsGivenUpAtOnce()
{
    QVERIFY(QDir().mkdir(m_settings.path));
    SaveSequence sequence = this->sequence();
    const auto failures = sequence.run();
    QCOMPARE(failures.size(), size_t(1));
    QVERIFY(!failures[0].retryable);
    QVERIFY(!SaveSequence::anyRetryable(failures));
    QVERIFY(failures[0].message.contains(QStringLiteral("vigilo.ini")));
    // The files after it were still written, and nothing is left to retry.
    QVERIFY(QFileInfo(m_files.pagePath(2)).isFile());
    QVERIFY(sequence.finished());
    QVERIFY(sequence.run().empty());
}

// The subjects' file is made only for subjects, and a save that finds it
// holding them already leaves it alone.
void SaveSequenceTest::subjectsWrittenOnlyWhenChanged()
{
    QVERIFY(sequence().run().empty());
    QVERIFY(!QFileInfo::exists(m_files.subjectsPath()));

    TeacherSubjects subjects;
    subjects.setSubjects(QStringLiteral("山田"), {QStringLiteral("数"), QStringLiteral("理")});
    m_doc->setTeacherSubjects(subjects);
    QVERIFY(sequence().run().empty());
    QCOMPARE(readFile(m_files.subjectsPath()), TeacherSubjectsBytes(subjects, m_files.subjectsPath()));

    const QDateTime old(QDate(2020, 4, 1), QTime(8, 0), Qt::UTC);
    {
        QFile f(m_files.subjectsPath());
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QVERIFY(sequence().run().empty());
    QCOMPARE(QFileInfo(m_files.subjectsPath()).lastModified(), old);

    // A file that could not be read is never replaced.
    subjects.setSubjects(QStringLiteral("佐藤"), {QStringLiteral("英")});
    m_doc->setTeacherSubjects(subjects);
    m_files.markUnwritable(DataFile::Subjects);
    QVERIFY(sequence().run().empty());
    QCOMPARE(QFileInfo(m_files.subjectsPath()).lastModified(), old);
}

QTEST_GUILESS_MAIN(SaveSequenceTest)
#include "SaveSequenceTest.moc"
