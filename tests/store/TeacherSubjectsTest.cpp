/*
 * Checks the per-teacher subject lists: how one subject matches a period's subject text, how lines
 * are set or refused, how a subjects file is read into teacher lines and kept lines, and how
 * loading and saving through SchoolYearDocument and YearFiles give the same bytes back. Each slot
 * gets a fresh temporary folder from init, with m_files pointing into it. Fixture bytes are built
 * with sj, and byte comparisons go through hex so that a failure shows where they differ.
 */
#include "store/files/SubjectsFile.h"
#include "store/model/TeacherSubjects.h"

#include "StoreTestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vigilo;
using namespace vigilo::test;

class TeacherSubjectsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void matchesPeriodSubjects_data();
    void matchesPeriodSubjects();
    void setsSubjects();
    void readsLines_data();
    void readsLines();
    void keepsBytesAcrossReadAndWrite_data();
    void keepsBytesAcrossReadAndWrite();
    void writesOnlyWhereThereAreSubjects();
    void neverReplacesAFileItCouldNotRead();

private:
    // Held by pointer so that init can replace it with a new folder before every slot; the old one
    // is destroyed then.
    std::unique_ptr<QTemporaryDir> m_dir;
    YearFiles m_files;
};

// QTest runs this before every test function and before every data row, so each row writes into
// its own empty folder.
void TeacherSubjectsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Must follow the new folder, since the path is built from it; the base name gives the
    // subjects file name checked in writesOnlyWhereThereAreSubjects.
    m_files = YearFiles(m_dir->path() + QLatin1Char('/'), QStringLiteral("監督2026"));
}

// A subject covers a period when it is the whole text, its start, or the start of a part after a
// separator (/, ・ or ／); a subject inside a part does not, so 保 covers 保体 but 体 does not.
void TeacherSubjectsTest::matchesPeriodSubjects_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("period");
    QTest::addColumn<bool>("covers");
    QTest::newRow("same") << QStringLiteral("国") << QStringLiteral("国") << true;
    QTest::newRow("other") << QStringLiteral("国") << QStringLiteral("数") << false;
    QTest::newRow("保 of 保体") << QStringLiteral("保") << QStringLiteral("保体") << true;
    QTest::newRow("技 of 技/家") << QStringLiteral("技") << QStringLiteral("技/家") << true;
    QTest::newRow("家 of 技/家") << QStringLiteral("家") << QStringLiteral("技/家") << true;
    QTest::newRow("家 of 技・家") << QStringLiteral("家") << QStringLiteral("技・家") << true;
    QTest::newRow("家 of 技／家") << QStringLiteral("家") << QStringLiteral("技／家") << true;
    QTest::newRow("typed out") << QStringLiteral("数") << QStringLiteral("数学") << true;
    QTest::newRow("not in the middle") << QStringLiteral("体") << QStringLiteral("保体") << false;
    // An empty text on either side never covers.
    QTest::newRow("empty period") << QStringLiteral("国") << QString() << false;
    QTest::newRow("empty subject") << QString() << QStringLiteral("国") << false;
    QTest::newRow("homeroom") << QStringLiteral("英") << QStringLiteral("Ｈ") << false;
}

void TeacherSubjectsTest::matchesPeriodSubjects()
{
    QFETCH(QString, subject);
    QFETCH(QString, period);
    QFETCH(bool, covers);
    QCOMPARE(SubjectCovers(subject, period), covers);
}

// A repeated subject in one list is kept once, in first order, so {技, 家, 技} reads back as {技, 家}.
void TeacherSubjectsTest::setsSubjects()
{
    SchoolYearDocument doc;
    QSignalSpy changed(&doc, &SchoolYearDocument::masterDataChanged);
    TeacherSubjects s;
    s.setSubjects(QStringLiteral("山田　太郎"), {QStringLiteral("技"), QStringLiteral("家"), QStringLiteral("技")});
    s.setSubjects(QStringLiteral("佐藤　花子"), {QStringLiteral("国")});
    QCOMPARE(s.subjectsOf(QStringLiteral("山田　太郎")), (QStringList{QStringLiteral("技"), QStringLiteral("家")}));
    QVERIFY(s.teaches(QStringLiteral("山田　太郎"), u"技/家"));
    // A name that is only the start of a listed name does not match.
    QVERIFY(!s.teaches(QStringLiteral("山田"), u"技/家")); // names match whole
    doc.setTeacherSubjects(s);
    // Setting an equal value a second time must emit no masterDataChanged, hence a count of 1.
    doc.setTeacherSubjects(s);
    QCOMPARE(changed.count(), 1);

    // Replacing keeps the line's place; no subjects removes it.
    s.setSubjects(QStringLiteral("山田　太郎"), {QStringLiteral("数")});
    // The replaced teacher stays first, where the first setSubjects put him.
    QCOMPARE(s.lines().front().name, QStringLiteral("山田　太郎"));
    // An empty list drops the line, leaving only the other teacher.
    s.setSubjects(QStringLiteral("山田　太郎"), {});
    QCOMPARE(int(s.lines().size()), 1);
    QCOMPARE(s.lines().front().name, QStringLiteral("佐藤　花子"));

    // What would not read back is refused, and nothing changes.
    const TeacherSubjects kept = s;
    QVERIFY_THROWS_EXCEPTION(RangeError, s.setSubjects(QString(), {QStringLiteral("国")}));
    // A comma in the name is refused, as it would split the line into other fields on reading.
    QVERIFY_THROWS_EXCEPTION(RangeError, s.setSubjects(QStringLiteral("a,b"), {QStringLiteral("国")}));
    QVERIFY_THROWS_EXCEPTION(RangeError, s.setSubjects(QStringLiteral("佐藤　花子"), {QStringLiteral("国"), QString()}));
    QVERIFY(s == kept);
}

// A faulty line is kept whole with an empty name and its text in keptText, and the lines after it
// are still read; error holds only the first fault, naming the file given and the line, counted
// from 1.
void TeacherSubjectsTest::readsLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("read");  // "name:subject subject" per teacher line, "?text" per kept line
    QTest::addColumn<QString>("error");

    QTest::newRow("two teachers") << QStringLiteral("山田　太郎,数\r\n佐藤　花子,技,家\r\n")
                                  << QStringList{QStringLiteral("山田　太郎:数"), QStringLiteral("佐藤　花子:技 家")}
                                  << QString();
    QTest::newRow("no final line break") << QStringLiteral("山田,数")
                                         << QStringList{QStringLiteral("山田:数")} << QString();
    QTest::newRow("empty file") << QString() << QStringList{} << QString();
    // A name with no comma reads as a teacher with no subjects, not as a fault.
    QTest::newRow("a name alone") << QStringLiteral("山田\r\n") << QStringList{QStringLiteral("山田:")} << QString();
    QTest::newRow("no name, later lines read")
        << QStringLiteral("山田,数\r\n,国\r\n佐藤,英\r\n")
        << QStringList{QStringLiteral("山田:数"), QStringLiteral("?,国"), QStringLiteral("佐藤:英")}
        << QStringLiteral("監督2026.sub の 2 行目: 教師名がありません。この行は読まずにそのまま残します");
    QTest::newRow("empty subject")
        << QStringLiteral("山田,数,,国\r\n")
        << QStringList{QStringLiteral("?山田,数,,国")}
        << QStringLiteral("監督2026.sub の 1 行目: 空の教科があります。この行は読まずにそのまま残します");
    QTest::newRow("a name twice: the first is read, the first fault reported")
        << QStringLiteral("山田,数\r\n\r\n山田,国\r\n")
        << QStringList{QStringLiteral("山田:数"), QStringLiteral("?"), QStringLiteral("?山田,国")}
        << QStringLiteral("監督2026.sub の 2 行目: 教師名がありません。この行は読まずにそのまま残します");
}

void TeacherSubjectsTest::readsLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, read);
    QFETCH(QString, error);
    const SubjectsRead r = ReadTeacherSubjects(sj(text), QStringLiteral("監督2026.sub"));
    QStringList got;
    // A line with an empty name is shown as ? plus its kept text, so the list compares with the
    // data column directly.
    for (const TeacherSubjects::Line &line : r.subjects.lines())
        got << (line.name.isEmpty() ? QLatin1Char('?') + line.keptText
                                    : line.name + QLatin1Char(':') + line.subjects.join(QLatin1Char(' ')));
    QCOMPARE(got, read);
    // No error compares as an empty string, matching the rows that expect none.
    QCOMPARE(r.error ? r.error->message() : QString(), error);
}

void TeacherSubjectsTest::keepsBytesAcrossReadAndWrite_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("as written") << sj(QStringLiteral("髙橋　一郎,数\r\n山﨑　花子,技,家\r\n"));
    QTest::newRow("damaged lines") << sj(QStringLiteral("山田,数\r\n,国\r\n\r\n山田,英\r\n佐藤,,\r\n"));
    // Bytes with no Shift-JIS meaning must still come back unchanged.
    QTest::newRow("bytes that are no Shift-JIS") << QByteArray("\x81\x7f\xa0,\x85\x40\r\nA,\xfd\r\n");
    // Only CRLF ends a line here, so the lone LF is carried inside the first line's text.
    QTest::newRow("a lone LF stays in its line") << sj(QStringLiteral("山田,数\n佐藤,国\r\n"));
    QTest::newRow("nothing") << QByteArray();
}

void TeacherSubjectsTest::keepsBytesAcrossReadAndWrite()
{
    QFETCH(QByteArray, bytes);
    const SubjectsRead r = ReadTeacherSubjects(bytes, QStringLiteral("監督2026.sub"));
    // First the plain round trip from bytes to lines and back, with no file in between.
    QCOMPARE(hex(TeacherSubjectsBytes(r.subjects, QStringLiteral("監督2026.sub"))), hex(bytes));

    // And through the document and the files: a load and a save give the file back byte for byte.
    const QString path = m_files.subjectsPath();
    // Then through a file: write, load into a fresh document, save, and read again; the save must
    // report writing for every row, the empty file included.
    writeFile(path, bytes);
    SchoolYearDocument doc;
    LoadTeacherSubjects(doc, m_files);
    QVERIFY(SaveTeacherSubjects(doc, m_files));
    QCOMPARE(hex(readFile(path)), hex(bytes));
}

// A missing file gives no load error and an empty list, and saving that empty list returns false
// and creates no file.
void TeacherSubjectsTest::writesOnlyWhereThereAreSubjects()
{
    const QString path = m_files.subjectsPath();
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("監督2026.sub"));
    SchoolYearDocument doc;
    QVERIFY(!LoadTeacherSubjects(doc, m_files)); // a missing file is no error
    QVERIFY(doc.teacherSubjects().isEmpty());
    QVERIFY(!SaveTeacherSubjects(doc, m_files)); // and none is made for nothing
    QVERIFY(!QFileInfo::exists(path));

    TeacherSubjects s;
    s.setSubjects(QStringLiteral("髙橋　一郎"), {QStringLiteral("数")});
    s.setSubjects(QStringLiteral("佐藤　花子"), {QStringLiteral("技"), QStringLiteral("家")});
    doc.setTeacherSubjects(s);
    QVERIFY(SaveTeacherSubjects(doc, m_files));
    // Lines are written in the order they were set, each ending in CRLF.
    QCOMPARE(hex(readFile(path)), hex(sj(QStringLiteral("髙橋　一郎,数\r\n佐藤　花子,技,家\r\n"))));

    // Reading the saved file into a new document must give a value equal to the one saved.
    SchoolYearDocument again;
    QVERIFY(!LoadTeacherSubjects(again, m_files));
    QVERIFY(again.teacherSubjects() == s);

    // Every subject taken away: the file is emptied, not left saying otherwise.
    s.setSubjects(QStringLiteral("髙橋　一郎"), {});
    s.setSubjects(QStringLiteral("佐藤　花子"), {});
    doc.setTeacherSubjects(s);
    QVERIFY(SaveTeacherSubjects(doc, m_files));
    QCOMPARE(readFile(path), QByteArray());
}

// A folder at the file's path makes the load fail with an input/output error, which marks the
// subjects file unwritable; the later save then returns false and the folder is left as it was.
void TeacherSubjectsTest::neverReplacesAFileItCouldNotRead()
{
    // A folder where the file should be cannot be read.
    QVERIFY(QDir().mkpath(m_files.subjectsPath()));
    SchoolYearDocument doc;
    const auto error = LoadTeacherSubjects(doc, m_files);
    QVERIFY(error);
    QVERIFY(error->inputOutput);
    QVERIFY(m_files.isUnwritable(DataFile::Subjects));
    TeacherSubjects s;
    s.setSubjects(QStringLiteral("山田"), {QStringLiteral("数")});
    doc.setTeacherSubjects(s);
    QVERIFY(!SaveTeacherSubjects(doc, m_files));
    QVERIFY(QFileInfo(m_files.subjectsPath()).isDir());

    // Damaged lines do not stop the saves: they go back as they were.
    YearFiles files(m_dir->path() + QStringLiteral("/"), QStringLiteral("監督2027"));
    writeFile(files.subjectsPath(), sj(QStringLiteral(",国\r\n")));
    SchoolYearDocument damaged;
    // The nameless line is reported as an error, yet the file is not marked unwritable.
    QVERIFY(LoadTeacherSubjects(damaged, files));
    QVERIFY(!files.isUnwritable(DataFile::Subjects));
    TeacherSubjects more = damaged.teacherSubjects();
    more.setSubjects(QStringLiteral("山田"), {QStringLiteral("数")});
    damaged.setTeacherSubjects(more);
    QVERIFY(SaveTeacherSubjects(damaged, files));
    // The kept line goes back first and unchanged, with the new teacher after it.
    QCOMPARE(hex(readFile(files.subjectsPath())), hex(sj(QStringLiteral(",国\r\n山田,数\r\n"))));
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TeacherSubjectsTest)
#include "TeacherSubjectsTest.moc"
