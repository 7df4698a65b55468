#include "store/SaveSequence.h"
#include "store/DataFiles.h"
#include "StoreTestUtil.h"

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

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    Model m;
    QStringList m_calls;
    SaveSequence::Hooks hooks()
    {
        return {[this] {
                    m_calls << "grid";
                    m.cell(0, 5, 3) = QStringLiteral("grid");
                },
                [this] {
                    m_calls << "windows";
                    m.WindowHeight = 321;
                }};
    }
};

void SaveSequenceTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m = Model();
    m.DataDir = m_dir->path() + QLatin1Char('/');
    m.SettingsPath = m.DataDir + QStringLiteral("vigilo.ini");
    m.YearBaseName = QStringLiteral("監督2026");
    m.CurrentGrade = 2;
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
    m.RosterChanged = rosterChanged;
    SaveSequence sequence(m, hooks());
    QVERIFY(sequence.run().empty());
    QVERIFY(sequence.finished());
    QCOMPARE(m_calls, (QStringList{"grid", "windows"}));

    QVERIFY(readFile(m.pagePath(2)).contains(",grid,"));
    QVERIFY(!QFileInfo::exists(m.pagePath(1)));
    QVERIFY(readFile(m.SettingsPath).contains("Height=321"));
    QVERIFY(readFile(m.SettingsPath).contains("Init=2"));
    QVERIFY(QFileInfo::exists(m.classPath()));
    QCOMPARE(QFileInfo::exists(m.rosterPath()), rosterChanged);
    // Nothing but the files themselves (and no temporary file) is left.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), rosterChanged ? 4 : 3);
}

void SaveSequenceTest::retryWritesOnlyTheFailedFile()
{
    QVERIFY(QDir().mkdir(m.classPath()));
    SaveSequence sequence(m, hooks());
    auto failures = sequence.run();
    QCOMPARE(failures.size(), size_t(1));
    QVERIFY(failures[0].retryable);
    QVERIFY(failures[0].message.contains(QStringLiteral("監督2026.cls")));
    QVERIFY(!sequence.finished());
    QVERIFY(QFileInfo::exists(m.pagePath(2)));

    // The next round writes the class file and leaves the others alone.
    QVERIFY(QDir(m.classPath()).removeRecursively());
    QVERIFY(QFile::remove(m.pagePath(2)));
    QVERIFY(sequence.run().empty());
    QVERIFY(sequence.finished());
    QVERIFY(QFileInfo(m.classPath()).isFile());
    QVERIFY(!QFileInfo::exists(m.pagePath(2)));
    QCOMPARE(m_calls, (QStringList{"grid", "windows"}));
}

void SaveSequenceTest::settingsFolderIsGivenUpAtOnce()
{
    QVERIFY(QDir().mkdir(m.SettingsPath));
    SaveSequence sequence(m, hooks());
    const auto failures = sequence.run();
    QCOMPARE(failures.size(), size_t(1));
    QVERIFY(!failures[0].retryable);
    QVERIFY(!SaveSequence::anyRetryable(failures));
    QVERIFY(failures[0].message.contains(QStringLiteral("vigilo.ini")));
    // The files after it were still written, and nothing is left to retry.
    QVERIFY(QFileInfo(m.pagePath(2)).isFile());
    QVERIFY(sequence.finished());
    QVERIFY(sequence.run().empty());
}

QTEST_GUILESS_MAIN(SaveSequenceTest)
#include "SaveSequenceTest.moc"
