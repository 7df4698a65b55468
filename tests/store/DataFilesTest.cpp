/*
 * Tests the loaders and savers for three kinds of data file: a roster of up to 90 teacher names, a
 * class file, and one page file per grade made of fixed-size pages. The class file holds three
 * counts, then one record for each counted class. The init slot gives every test a new temporary
 * folder, a test::YearData describing what to write, a SchoolYearDocument that the Load functions
 * fill, and a YearFiles that gives paths and records which files must not be saved. Load tests
 * check the exact error message, that a file replaces rather than merges earlier contents, and
 * that a failed read marks only that file unwritable. Round-trip tests load a file and save back
 * identical bytes. Failure tests check that a failed save throws VigiloError and leaves the old
 * file in place.
 */
#include "store/files/DataFiles.h"
#include "store/model/SchoolYear.h"
#include "store/model/TextFields.h"
#include "StoreTestUtil.h"
#include "YearData.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// A full disk and a file-size limit can be made without special hardware on
// Linux only; elsewhere those two tests are skipped.
#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#endif

using namespace vigilo;
using vigilo::test::hex;
using vigilo::test::readFile;
using vigilo::test::sj;
using vigilo::test::writeFile;

using Record = QList<int>; // grade, class, GradeNo, ClassNo, Boys, Girls, Total

namespace {

// Placed in the document before a load, so a test can see whether the load replaced it.
const QString kPrevious = QStringLiteral("前");
// The fields are GradeNo 2, ClassNo 7, Boys 7, Girls 7 and Total 14, in the order dump prints
// them.
const ClassRecord kPreviousRecord{2, 7, 7, 7, 14};

// The end is put after every line, the last one included. Passing "\r" builds CR-only files.
QByteArray lines(const QList<QByteArray> &ls, const QByteArray &end = "\r\n")
{
    QByteArray out;
    for (const QByteArray &l : ls)
        out += l + end;
    return out;
}

// One page of a page file: header, then the given rows, padded with empty
// rows up to `rowCount` lines.
QByteArray page(const QByteArray &header, const QList<QByteArray> &rows = {}, int rowCount = kRows)
{
    // The header counts as one line. Rows the caller does not give become 14 commas, that is
    // fifteen empty fields.
    QList<QByteArray> ls{header};
    for (int r = 0; r < rowCount; ++r)
        ls << (r < rows.size() ? rows[r] : QByteArray(14, ','));
    return lines(ls);
}

// A grid row of exactly fifteen fields, as the writer puts it.
QByteArray row(QByteArray fields)
{
    // Commas are added until there are kCols − 1 separators. A row that already has that many or
    // more is returned as it is.
    while (fields.count(',') < kCols - 1)
        fields += ',';
    return fields;
}

// Used only to make failure messages in loadClasses readable.
QString dump(const ClassRecord &r)
{
    return QStringLiteral("%1,%2,%3,%4,%5").arg(r.GradeNo).arg(r.ClassNo).arg(r.Boys).arg(r.Girls).arg(r.Total);
}

// No error maps to an empty string, so the tests can compare against QString() for success.
QString messageOf(const std::optional<ReadError> &error)
{
    return error ? error->message() : QString();
}

QStringList pageNames(const SchoolYearDocument &doc, int grade)
{
    QStringList out;
    for (const Page &p : doc.pages(grade))
        out << p.name;
    return out;
}

} // namespace

class DataFilesTest : public QObject {
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so every test slot works in its own empty folder.
    QTemporaryDir *m_dir = nullptr;
    test::YearData m;                          // what a test writes
    std::unique_ptr<SchoolYearDocument> m_doc; // what the loaders fill
    YearFiles m_files;

    // Rebuilds the test data, then derives a new document and new file paths from it. All three
    // must change together or they would point at different folders.
    void fresh()
    {
        m = test::YearData();
        m.dataDir = m_dir->path() + QLatin1Char('/');
        m_doc = m.document();
        m_files = m.files();
    }
    // Any kind other than roster or classes means the page file of the given grade.
    std::optional<ReadError> load(const QString &kind, int grade)
    {
        if (kind == "roster")
            return LoadRoster(*m_doc, m_files);
        if (kind == "classes")
            return LoadClasses(*m_doc, m_files);
        // LoadPages also returns an outcome; only its error is passed on here.
        return LoadPages(*m_doc, m_files, grade).error;
    }
    void save(const QString &kind, int grade)
    {
        if (kind == "roster")
            SaveRoster(*m_doc, m_files);
        else if (kind == "classes")
            SaveClasses(*m_doc, m_files);
        else
            SavePages(*m_doc, m_files, grade);
    }
    QString pathOf(const QString &kind, int grade) const
    {
        return kind == "roster" ? m_files.rosterPath() : kind == "classes" ? m_files.classPath() : m_files.pagePath(grade);
    }
    void checkSaveFailsAndKeepsOldFile(const QString &path, const QByteArray &old,
                                       const std::function<void()> &save, const QString &reason);

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        fresh();
    }
    // The document is released before the folder is deleted.
    void cleanup()
    {
        m_doc.reset();
        delete m_dir;
        m_dir = nullptr;
    }

    void loadRoster_data();
    void loadRoster();
    void missingFilesChangeNothing();
    void saveRosterWritesNinetyLines();

    void loadClasses_data();
    void loadClasses();
    void saveClasses_data();
    void saveClasses();

    void loadPages_data();
    void loadPages();
    void missingPageFileGivesOneNewPage();
    void savePagesWritesThirtyThreeLinesPerPage();

    void readerErrorNamesFileLineAndField_data();
    void readerErrorNamesFileLineAndField();

    void roundTripIsByteExact_data();
    void roundTripIsByteExact();

    void failedReadBlocksLaterSave_data();
    void failedReadBlocksLaterSave();
    void saveToMissingFolderNamesTheFile();
    void unencodableTextIsNotWritten();
    void fullDiskKeepsOldFileTmpfs();
    void fileSizeLimitKeepsOldFile();
};

// ---------------------------------------------------------------- roster

void DataFilesTest::loadRoster_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names"); // entries 0.. ; the rest are empty
    QTest::addColumn<QString>("error");

    // The names run 先生1 to 先生90. The first ten also go into the short case.
    QStringList ten, ninety;
    QList<QByteArray> tenLines, ninetyLines;
    for (int i = 1; i <= 90; ++i) {
        const QString name = QStringLiteral("先生%1").arg(i);
        if (i <= 10) {
            ten << name;
            tenLines << sj(name);
        }
        ninety << name;
        ninetyLines << sj(name);
    }

    QTest::newRow("10 lines") << lines(tenLines) << ten << QString();
    QTest::newRow("90 lines") << lines(ninetyLines) << ninety << QString();
    // A final line without a line end still counts as a name.
    QTest::newRow("90 lines, no line end at the end") << ninetyLines.join("\r\n") << ninety << QString();
    QTest::newRow("91 lines: the first 90 are kept")
        << lines(ninetyLines + QList<QByteArray>{sj("最後")}) << ninety
        << QStringLiteral("監督2025.dat の 91 行目: 教師名は 90 人までです。91 行目から後は読み込んでいません");
    QTest::newRow("95 lines: the error names the first extra line")
        << lines(ninetyLines + QList<QByteArray>(5, "x")) << ninety
        << QStringLiteral("監督2025.dat の 91 行目: 教師名は 90 人までです。91 行目から後は読み込んでいません");
    // Only the text before the first comma is taken as the name.
    QTest::newRow("name with a comma") << lines({sj("山田,太郎"), "b"})
                                       << QStringList{"山田", "b"} << QString();
    // An empty line keeps its slot as an empty name rather than being skipped.
    QTest::newRow("empty lines are free slots") << QByteArray("a\r\n\r\nc\r\n")
                                                << QStringList{"a", "", "c"} << QString();
    QTest::newRow("CR-only lines") << QByteArray("a\rb\r") << QStringList{"a", "b"} << QString();
    // A lone LF does not end a line and stays in the name; only CR ends one, with or without a
    // following LF.
    QTest::newRow("lone LF stays in the name") << QByteArray("a\nb\r\nc") << QStringList{"a\nb", "c"}
                                               << QString();
    QTest::newRow("LF before CR") << QByteArray("a\n\rb") << QStringList{"a\n", "b"} << QString();
    // Everything after 0x1A is ignored, including the rest of that line's line end.
    QTest::newRow("0x1A ends the data") << QByteArray("a\r\nb\x1a\r\nc\r\n") << QStringList{"a", "b"}
                                        << QString();
    QTest::newRow("no line end at the end") << QByteArray("a\r\nb") << QStringList{"a", "b"} << QString();
}

void DataFilesTest::loadRoster()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QFETCH(QString, error);
    // The whole roster is filled with the marker first, so leftover entries would show up.
    Roster previous;
    previous.fill(kPrevious);
    m_doc->setRoster(previous);
    writeFile(m_files.rosterPath(), file);

    QCOMPARE(messageOf(LoadRoster(*m_doc, m_files)), error);

    // What the file holds replaces the whole roster.
    for (int i = 0; i < kRosterSize; ++i)
        QCOMPARE(m_doc->roster()[i], i < names.size() ? names[i] : QString());
    // A read error marks the roster unwritable, and never the class file.
    QCOMPARE(m_files.isUnwritable(DataFile::Roster), !error.isEmpty());
    QVERIFY(!m_files.isUnwritable(DataFile::Classes));
}

void DataFilesTest::missingFilesChangeNothing()
{
    // The fresh folder has no data files, so the loaders below find nothing to read.
    Roster previous;
    previous.fill(kPrevious);
    m_doc->setRoster(previous);
    ClassTable table{};
    // The indexes are zero-based, so this is grade 2 class 7, matching the numbers inside the
    // record.
    table[1][6] = kPreviousRecord;
    m_doc->setClasses({1, 2, 3}, table);
    QVERIFY(!LoadRoster(*m_doc, m_files));
    QVERIFY(!LoadClasses(*m_doc, m_files));
    QCOMPARE(m_doc->roster()[0], kPrevious);
    QCOMPARE(m_doc->roster()[89], kPrevious);
    QCOMPARE(m_doc->classCounts(), (ClassCounts{1, 2, 3}));
    QCOMPARE(m_doc->classRecord(2, 7), kPreviousRecord);
    // A missing file is not an error and blocks no later save.
    QVERIFY(!m_files.isUnwritable(DataFile::Roster));
    QVERIFY(!m_files.isUnwritable(DataFile::Classes));
}

void DataFilesTest::saveRosterWritesNinetyLines()
{
    // Only the first and last of the 90 slots hold a name, so the file must be one line, 88 empty
    // lines and one line, each ending in CRLF.
    m.TeacherRoster[0] = QStringLiteral("佐藤");
    m.TeacherRoster[89] = QStringLiteral("ｻﾄｳ");
    SaveRoster(*m.document(), m_files);
    const QByteArray expected = QByteArray("\x8D\xB2\x93\xA1\r\n") + QByteArray("\r\n").repeated(88)
                                + QByteArray("\xBB\xC4\xB3\r\n");
    QCOMPARE(hex(readFile(m_files.rosterPath())), hex(expected));
}

// ---------------------------------------------------------------- classes

void DataFilesTest::loadClasses_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QList<Record>>("records"); // all others are empty

    // Message templates: the location prefix, the not-an-integer text and the range text.
    const QString at = QStringLiteral("監督2025.cls の %1 行目: %2");
    const QString notInteger = QStringLiteral("%1 '%2' は整数ではありません");
    const QString range = QStringLiteral("%1 %2 は %3〜%4 の範囲外です");

    // Grade 2 has no classes, so the records go grade 1 classes 1 to 3, then grade 3 classes 1 and
    // 2. The record 3,2,0,0,35 is accepted although 0 + 0 is not 35.
    QTest::newRow("counts 3,0,2")
        << lines({"3,0,2", "1,1,10,11,21", "1,2,12,13,25", "1,3,14,15,29", "3,1,20,20,40", "3,2,0,0,35"})
        << QString() << QList<int>{3, 0, 2}
        << QList<Record>{{1, 1, 1, 1, 10, 11, 21}, {1, 2, 1, 2, 12, 13, 25}, {1, 3, 1, 3, 14, 15, 29},
                         {3, 1, 3, 1, 20, 20, 40}, {3, 2, 3, 2, 0, 0, 35}};
    // The missing third count reads as an empty field. Counts read before the error are kept and
    // the rest become 0.
    QTest::newRow("two counts only")
        << lines({"3,0", "1,1,10,11,21"}) << at.arg(1).arg(notInteger.arg("3年の学級数", ""))
        << QList<int>{3, 0, 0} << QList<Record>{};
    QTest::newRow("count not a number")
        << lines({"3,x,2"}) << at.arg(1).arg(notInteger.arg("2年の学級数", "x")) << QList<int>{3, 0, 0}
        << QList<Record>{};
    // Fields read before the failing one stay in the slot, so grade 1 class 1 keeps GradeNo and
    // ClassNo while the rest stay 0.
    QTest::newRow("51 boys")
        << lines({"1,0,0", "1,1,51,10,61"}) << at.arg(2).arg(range.arg("男子").arg(51).arg(0).arg(50))
        << QList<int>{1, 0, 0}
        << QList<Record>{{1, 1, 1, 1, 0, 0, 0}}; // GradeNo and ClassNo were read before
    // The slot is chosen by the record's position, not by its numbers, so grade 1 class 1 holds
    // GradeNo 0 and ClassNo 0, with Boys and Girls 50 and Total left at 0.
    QTest::newRow("total 101")
        << lines({"1,0,0", "0,0,50,50,101"}) << at.arg(2).arg(range.arg("合計").arg(101).arg(0).arg(100))
        << QList<int>{1, 0, 0} << QList<Record>{{1, 1, 0, 0, 50, 50, 0}};
    // The grade number is the first field, so when it fails nothing of the record is stored.
    QTest::newRow("grade number 4")
        << lines({"1,0,0", "4,1,1,1,2"}) << at.arg(2).arg(range.arg("学年").arg(4).arg(0).arg(3))
        << QList<int>{1, 0, 0} << QList<Record>{};

    // A count outside 0..20 stops the reading at once: that grade and the
    // later ones have no classes, whether or not records follow.
    QList<QByteArray> twentyOne{"0,21,0"};
    for (int c = 1; c <= 21; ++c)
        twentyOne << QByteArray("2,") + QByteArray::number(c) + ",10,10,20";
    QTest::newRow("count 21 with 21 records")
        << lines(twentyOne) << at.arg(1).arg(range.arg("2年の学級数").arg(21).arg(0).arg(20))
        << QList<int>{0, 0, 0} << QList<Record>{};
    QTest::newRow("count 25, records end early")
        << lines({"1,25,0", "1,1,5,5,10", "2,1,6,6,12"})
        << at.arg(1).arg(range.arg("2年の学級数").arg(25).arg(0).arg(20)) << QList<int>{1, 0, 0}
        << QList<Record>{};
    // The first two counts, 2 and 1, are kept and only the third is set to 0.
    QTest::newRow("count 99 in the third grade")
        << lines({"2,1,99", "1,1,5,5,10"}) << at.arg(1).arg(range.arg("3年の学級数").arg(99).arg(0).arg(20))
        << QList<int>{2, 1, 0} << QList<Record>{};
    QTest::newRow("count -1")
        << lines({"-1,0,0", "1,1,5,5,10"}) << at.arg(1).arg(range.arg("1年の学級数").arg(-1).arg(0).arg(20))
        << QList<int>{0, 0, 0} << QList<Record>{};

    // Grade 2 counts three classes but the file ends after its first record. That is accepted
    // because no later grade has classes, and the missing records stay empty.
    QTest::newRow("early end in the last grade with classes")
        << lines({"1,3,0", "1,1,5,5,10", "2,1,6,6,12"}) << QString() << QList<int>{1, 3, 0}
        << QList<Record>{{1, 1, 1, 1, 5, 5, 10}, {2, 1, 2, 1, 6, 6, 12}};
    QTest::newRow("early end in an earlier grade")
        << lines({"3,2,0", "1,1,5,5,10"}) << at.arg(3).arg(notInteger.arg("学年", "")) << QList<int>{3, 2, 0}
        << QList<Record>{{1, 1, 1, 1, 5, 5, 10}};
    // Only the first three counts and the first five record fields are read.
    QTest::newRow("extra fields ignored, CR-only lines")
        << lines({"0,0,1,99", "3,1,1,2,3,4"}, "\r") << QString() << QList<int>{0, 0, 1}
        << QList<Record>{{3, 1, 3, 1, 1, 2, 3}};
    QTest::newRow("0x1A ends the data")
        << QByteArray("0,0,1\r\n3,1,1,2,3\r\n\x1a" "3,2,9,9,18\r\n") << QString()
        << QList<int>{0, 0, 1} << QList<Record>{{3, 1, 3, 1, 1, 2, 3}};
    // A blank before a number is accepted in both the count line and the records.
    QTest::newRow("blanks before a number are allowed")
        << lines({" 1,0,0", "1, 2, 3, 4, 7"}) << QString() << QList<int>{1, 0, 0}
        << QList<Record>{{1, 1, 1, 2, 3, 4, 7}};
}

void DataFilesTest::loadClasses()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    QFETCH(QList<int>, counts);
    QFETCH(QList<Record>, records);
    // Every slot starts with the marker record, so anything left over shows as a mismatch.
    ClassTable previous;
    for (auto &grade : previous)
        grade.fill(kPreviousRecord);
    m_doc->setClasses({5, 5, 5}, previous);
    writeFile(m_files.classPath(), file);

    QCOMPARE(messageOf(LoadClasses(*m_doc, m_files)), error);
    QCOMPARE(m_files.isUnwritable(DataFile::Classes), !error.isEmpty());
    QVERIFY(!m_files.isUnwritable(DataFile::Roster));
    // The counts come from the file or from what was read before an error, never from the previous
    // document.
    QCOMPARE(QList<int>(m_doc->classCounts().begin(), m_doc->classCounts().end()), counts);

    // What the file holds replaces the whole table.
    for (int g = 1; g <= kGrades; ++g) {
        for (int c = 1; c <= kMaxClasses; ++c) {
            ClassRecord expected{};
            for (const Record &r : records) {
                if (r[0] == g && r[1] == c)
                    expected = ClassRecord{std::uint8_t(r[2]), std::uint8_t(r[3]), std::uint8_t(r[4]),
                                           std::uint8_t(r[5]), std::uint8_t(r[6])};
            }
            if (m_doc->classRecord(g, c) != expected)
                QFAIL(qPrintable(QStringLiteral("grade %1 class %2: %3, expected %4")
                                     .arg(g).arg(c).arg(dump(m_doc->classRecord(g, c)), dump(expected))));
        }
    }
}

void DataFilesTest::saveClasses_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QByteArray>("file");

    // With no classes only the count line is written.
    QTest::newRow("no classes") << QList<int>{0, 0, 0} << QByteArray("0,0,0\r\n");
    // All 20 slots of every grade are filled, but only the counted ones are written. For grade 1
    // class 1 the formula gives 11 boys, 1 + 1 = 2 girls and total 10 + 1 + 2 = 13.
    QTest::newRow("counts 2,0,1") << QList<int>{2, 0, 1}
                                  << lines({"2,0,1", "1,1,11,2,13", "1,2,12,3,15", "3,1,11,4,15"});
    QList<QByteArray> twenty{"0,0,20"};
    for (int c = 1; c <= 20; ++c)
        twenty << "3," + QByteArray::number(c) + "," + QByteArray::number(10 + c) + ","
                      + QByteArray::number(3 + c) + "," + QByteArray::number(13 + 2 * c);
    // Twenty classes is the most one grade can hold, and every one of them is written.
    QTest::newRow("twenty classes") << QList<int>{0, 0, 20} << lines(twenty);
}

// Records follow GradeNo g, ClassNo c, Boys 10 + c, Girls g + c, Total 10 + g + 2c.
void DataFilesTest::saveClasses()
{
    QFETCH(QList<int>, counts);
    QFETCH(QByteArray, file);
    for (int g = 1; g <= kGrades; ++g) {
        m.ClassCounts[g - 1] = counts[g - 1];
        for (int c = 1; c <= kMaxClasses; ++c)
            m.classRecord(g, c) = ClassRecord{std::uint8_t(g), std::uint8_t(c), std::uint8_t(10 + c),
                                              std::uint8_t(g + c), std::uint8_t(10 + g + 2 * c)};
    }
    SaveClasses(*m.document(), m_files);
    QCOMPARE(hex(readFile(m_files.classPath())), hex(file));
}

// ---------------------------------------------------------------- pages

void DataFilesTest::loadPages_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("names");
    // For example, "1,3,14=z" means page 1, row 3, column 14 holds z, and "0,extra,0=6/1(月)" means
    // caption 0 of page 0 holds 6/1(月).
    QTest::addColumn<QStringList>("checks"); // "page,row,col=text" or "page,extra,day=text"

    // The second page has only 20 rows and no more follow. The rest of its rows, through row 31,
    // must come out empty.
    QTest::newRow("short last page")
        << page(sj("一,6/1(月),,")) + page(sj("二,,,"), {"a,b", "", "", "x,,,,,,,,,,,,,,z"}, 20)
        << QString() << QStringList{"一", "二"}
        << QStringList{"0,extra,0=6/1(月)", "1,0,0=a", "1,0,1=b", "1,3,0=x", "1,3,14=z",
                       "1,19,0=", "1,20,0=", "1,31,14="};

    // The thirteenth page's header is line 12 * 33 + 1.
    QByteArray thirteen;
    QStringList twelveNames;
    for (int p = 1; p <= 13; ++p) {
        thirteen += page("P" + QByteArray::number(p) + ",d" + QByteArray::number(p) + ",,",
                         {"c" + QByteArray::number(p)});
        if (p <= kMaxPages)
            twelveNames << QStringLiteral("P%1").arg(p);
    }
    QTest::newRow("13 pages: the first 12 are kept")
        << thirteen
        << QStringLiteral("監督2025.da2 の 397 行目: ページは 12 ページまでです。ここから後は読み込んでいません")
        << twelveNames << QStringList{"11,extra,0=d12", "11,0,0=c12", "0,0,0=c1"};

    // A file without pages leaves the grade one new page.
    const QStringList newPage{"0,0,0=教師＼校時", "0,1,0=教　科", "0,0,1=", "0,extra,0="};
    QTest::newRow("no page at all") << QByteArray() << QStringLiteral("監督2025.da2: ページがひとつもありません")
                                    << QStringList{kNewPageName} << newPage;
    // 0x1A as the very first byte leaves no data at all, which is the same case as an empty file.
    QTest::newRow("only 0x1A") << QByteArray("\x1a" "P,,,\r\n") << QStringLiteral("監督2025.da2: ページがひとつもありません")
                               << QStringList{kNewPageName} << newPage;

    // A page name ends at its first comma, so 中間 becomes caption 0 and every date moves one
    // caption to the right.
    QTest::newRow("comma in page name shifts the captions")
        << page(sj("前期,中間,6/1(月),6/2(火),6/3(水)"), {sj("教師＼校時,１,２")})
        << QString() << QStringList{"前期"}
        << QStringList{"0,extra,0=中間", "0,extra,1=6/1(月)", "0,extra,2=6/2(火)",
                       "0,0,0=教師＼校時", "0,0,2=２", "0,0,3="};

    QByteArray crOnly = page("P,,,", {"a,b"});
    crOnly.replace("\r\n", "\r");
    QTest::newRow("CR-only lines") << crOnly << QString() << QStringList{"P"}
                                   << QStringList{"0,0,0=a", "0,0,1=b", "0,1,0="};

    // Inside a page row, too, a lone LF stays part of the cell.
    QTest::newRow("lone LF stays in a cell")
        << page("P,,,", {"a\nb,c"}) << QString() << QStringList{"P"}
        << QStringList{"0,0,0=a\nb", "0,0,1=c"};

    // The 0x1A between the pages hides page Q entirely.
    QTest::newRow("0x1A ends the data")
        << page("P,,,", {"a"}) + "\x1a" + page("Q,,,", {"b"}) << QString() << QStringList{"P"}
        << QStringList{"0,0,0=a"};

    // A row keeps its first fifteen fields. Here column 14 holds "14" and the sixteenth field has
    // no column.
    QTest::newRow("fields beyond fifteen are ignored")
        << page("P,,,,extra", {"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"}) << QString()
        << QStringList{"P"} << QStringList{"0,0,14=14", "0,extra,2="};
}

void DataFilesTest::loadPages()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    QFETCH(QStringList, names);
    QFETCH(QStringList, checks);
    // Pages held before are replaced, not merged.
    Page held = m_doc->newPage(2);
    held.cells[5][5] = kPrevious;
    m_doc->setPages(2, std::vector<Page>(kMaxPages, held));
    writeFile(m_files.pagePath(2), file);

    const PagesLoadResult result = LoadPages(*m_doc, m_files, 2);
    QCOMPARE(messageOf(result.error), error);
    // Any error means the outcome is Failed, even when pages were read.
    QCOMPARE(int(result.outcome), int(error.isEmpty() ? PagesLoad::Loaded : PagesLoad::Failed));
    QCOMPARE(pageNames(*m_doc, 2), names);
    QCOMPARE(m_files.isUnwritable(DataFile::Pages2), !error.isEmpty());
    QVERIFY(!m_files.isUnwritable(DataFile::Pages1));
    // The page file counts as present even when its read failed, and grade 1's absent file does
    // not.
    QVERIFY(m_files.hasPageFile(2));
    QVERIFY(!m_files.hasPageFile(1));
    for (const Page &p : m_doc->pages(2))
        QCOMPARE(p.cells[5][5], QString());

    // The text after the first '=' is the expected value. The part before it is split at commas
    // into page, row or "extra", and column.
    for (const QString &check : checks) {
        const qsizetype eq = check.indexOf(QLatin1Char('='));
        const QStringList where = check.left(eq).split(QLatin1Char(','));
        const QString expected = check.mid(eq + 1);
        const Page &p = m_doc->page(2, where[0].toInt());
        const QString actual = where[1] == QLatin1String("extra") ? p.captions.at(where[2].toInt())
                                                                  : p.cells.at(where[1].toInt()).at(where[2].toInt());
        QVERIFY2(actual == expected, qPrintable(check + QStringLiteral(" but got ") + actual));
    }
}

void DataFilesTest::missingPageFileGivesOneNewPage()
{
    // The teachers at slots 1 and 30 should appear on the new page; grade 1's teacher should not.
    m.teacher(3, 1) = QStringLiteral("鈴木");
    m.teacher(3, 30) = QStringLiteral("髙橋");
    m.teacher(1, 1) = QStringLiteral("other grade");
    m_doc = m.document();
    Page held = m_doc->newPage(3);
    held.cells[2][3] = kPrevious;
    m_doc->setPages(3, {held, held});

    const PagesLoadResult result = LoadPages(*m_doc, m_files, 3);
    // A missing page file is its own outcome, NotFound, and carries no error.
    QCOMPARE(int(result.outcome), int(PagesLoad::NotFound));
    QVERIFY(!result.error);

    QCOMPARE(pageNames(*m_doc, 3), QStringList{QStringLiteral("新規")});
    QCOMPARE(m_doc->cell(3, 0, 0, 0), QStringLiteral("教師＼校時"));
    QCOMPARE(m_doc->cell(3, 0, 1, 0), QStringLiteral("教　科"));
    // Teacher slot n goes to row n + 1, after the two header rows, so slot 30 lands on row 31.
    QCOMPARE(m_doc->cell(3, 0, 2, 0), QStringLiteral("鈴木"));
    QCOMPARE(m_doc->cell(3, 0, 31, 0), QStringLiteral("髙橋"));
    QCOMPARE(m_doc->cell(3, 0, 2, 3), QString());
    // A missing page file does not block saving, though no file exists yet.
    QVERIFY(!m_files.isUnwritable(DataFile::Pages3));
    QVERIFY(!m_files.hasPageFile(3));
    QCOMPARE(PageFileNotFoundMessage(m_files, 3),
             QStringLiteral("監督2025.da3 が見つかりません。\n\n       新規作成します。"));
}

void DataFilesTest::savePagesWritesThirtyThreeLinesPerPage()
{
    // Only two page names are given, so only two pages are written. The cell set on page index 2
    // must not appear.
    m.PageNames = QStringList{"前期", "後期"};
    m.extra(0, 0) = QStringLiteral("6/1(月)");
    m.cell(0, 0, 0) = QStringLiteral("教師＼校時");
    m.cell(0, 0, 1) = QStringLiteral("１");
    m.cell(0, 31, 14) = QStringLiteral("3");
    m.extra(1, 2) = QStringLiteral("x");
    // This cell sits on a page beyond the named ones and must be left out of the file.
    m.cell(2, 0, 0) = QStringLiteral("beyond the last page");

    QVERIFY(!m_files.hasPageFile(1));
    SavePages(*m.document(), m_files, 1);
    QVERIFY(m_files.hasPageFile(1));

    const QByteArray empty(14, ',');
    // The header holds the name and three captions, with empty ones kept as commas. Row 0 has two
    // cells and 13 trailing commas, fifteen fields in all.
    QList<QByteArray> expected{sj("前期,6/1(月),,"), sj("教師＼校時,１") + QByteArray(13, ',')};
    for (int r = 1; r < 31; ++r)
        expected << empty;
    // Row 31 column 14 gives 14 commas then the value. Caption index 2 is the fourth header field,
    // after the name.
    expected << QByteArray(14, ',') + "3" << sj("後期,,,x");
    for (int r = 0; r < 32; ++r)
        expected << empty;
    QCOMPARE(hex(readFile(m_files.pagePath(1))), hex(lines(expected)));
}

// ---------------------------------------------------------------- reader errors

// The pure readers name the file they were given, the line (1-based) and the
// field to blame.
void DataFilesTest::readerErrorNamesFileLineAndField_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");

    QTest::newRow("boys not an integer")
        << "classes" << lines({"1,0,0", "1,1,x,1,2"}) << "監督2025.cls" << 2 << "男子"
        << "監督2025.cls の 2 行目: 男子 'x' は整数ではありません";
    QTest::newRow("girls out of range in the third record")
        << "classes" << lines({"3,0,0", "1,1,1,1,2", "1,2,1,1,2", "1,3,1,60,61"}) << "監督2026.cls" << 4
        << "女子" << "監督2026.cls の 4 行目: 女子 60 は 0〜50 の範囲外です";
    QTest::newRow("class number in the second grade")
        << "classes" << lines({"0,1,0", "2,21,1,1,2"}) << "監督2025.cls" << 2 << "組"
        << "監督2025.cls の 2 行目: 組 21 は 0〜20 の範囲外です";
    QTest::newRow("class count of the first grade")
        << "classes" << lines({"25,0,0"}) << "監督2026.cls" << 1 << "1年の学級数"
        << "監督2026.cls の 1 行目: 1年の学級数 25 は 0〜20 の範囲外です";
    // The line number counts CR-only line ends as well.
    QTest::newRow("total after CR-only lines")
        << "classes" << lines({"0,0,2", "3,1,1,1,2", "3,2,1,1,x"}, "\r") << "監督2025.cls" << 3 << "合計"
        << "監督2025.cls の 3 行目: 合計 'x' は整数ではありません";
    QTest::newRow("91st name")
        << "roster" << QByteArray("a\r\n").repeated(91) << "監督2026.dat" << 91 << ""
        << "監督2026.dat の 91 行目: 教師名は 90 人までです。91 行目から後は読み込んでいません";
    QTest::newRow("13th page")
        << "pages" << page("P,,,").repeated(13) << "監督2026.da1" << 397 << ""
        << "監督2026.da1 の 397 行目: ページは 12 ページまでです。ここから後は読み込んでいません";
}

void DataFilesTest::readerErrorNamesFileLineAndField()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fileName);
    QFETCH(int, line);
    QFETCH(QString, field);
    QFETCH(QString, message);

    // The Read functions take bytes and a file name and touch no file or document. The name in the
    // error is the one given here.
    std::optional<ReadError> error;
    if (kind == "roster")
        error = ReadRoster(bytes, fileName).error;
    else if (kind == "classes")
        error = ReadClasses(bytes, fileName).error;
    else
        error = ReadPages(bytes, fileName).error;
    QVERIFY(error);
    QCOMPARE(error->file, fileName);
    QCOMPARE(error->line, line);
    QCOMPARE(error->field, field);
    QCOMPARE(error->message(), message);
}

// ---------------------------------------------------------------- round trip

void DataFilesTest::roundTripIsByteExact_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("file");

    // ＼ ～ 髙 﨑, a user-defined character, half-width kana, and bytes that
    // are not CP932 at all.
    const QByteArray special = "\x81\x5F\x81\x60\xFB\xFC\xFA\xB1\xF0\x40\xB1\xDD\xDE";
    const QByteArray invalid = "\x80\xA0\xFF\x85\x40";

    QList<QByteArray> roster;
    for (int i = 0; i < 90; ++i)
        roster << (i % 3 == 0 ? QByteArray() : special + QByteArray::number(i));
    roster[7] = invalid + "x";
    // A lone LF is not a line end, so this stays one name over two text lines.
    roster[8] = "a\nb"; // a lone LF is part of the name
    QTest::newRow("roster") << "roster" << lines(roster);

    // The record 0,0,0,0,35 must come back exactly, though its numbers match neither its slot nor
    // its sum.
    QTest::newRow("classes") << "classes"
                             << lines({"2,0,1", "1,1,20,19,39", "0,0,0,0,35", "3,20,50,50,100"});

    QByteArray pages = page(special + ",6/1(\x8C\x8E),," + invalid,
                            {row(special + ",1,,\x81\x99,\x81\x7E,\x92\x87"), row(invalid + ",x")});
    pages += page("P2,,,", {row("a\nb,c"), row(special)});
    QTest::newRow("pages") << "pages" << pages;
}

void DataFilesTest::roundTripIsByteExact()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, file);
    // Grade 1's page file is used for the pages kind.
    const QString path = pathOf(kind, 1);
    writeFile(path, file);

    // The load must succeed before the save can be compared.
    QCOMPARE(messageOf(load(kind, 1)), QString());
    // Removing the file means the comparison can only pass if the save wrote it anew.
    QFile::remove(path);
    save(kind, 1);

    QCOMPARE(hex(readFile(path)), hex(file));
}

// ---------------------------------------------------------------- failures

void DataFilesTest::failedReadBlocksLaterSave_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("file");
    // When true, a folder is created at the file's path so opening the file fails.
    QTest::addColumn<bool>("folder"); // a folder stands where the file should be
    QTest::addColumn<QString>("error");

    QTest::newRow("classes: count 21")
        << "classes" << lines(QList<QByteArray>{"21,0,0"} + QList<QByteArray>(21, "1,1,1,1,2"))
        << false << QStringLiteral("監督2025.cls の 1 行目: 1年の学級数 21 は 0〜20 の範囲外です");
    QTest::newRow("classes: not a number")
        << "classes" << lines({"1,0,0", "1,1,x,1,2"}) << false
        << QStringLiteral("監督2025.cls の 2 行目: 男子 'x' は整数ではありません");
    QTest::newRow("roster: 91 names")
        << "roster" << QByteArray("a\r\n").repeated(91) << false
        << QStringLiteral("監督2025.dat の 91 行目: 教師名は 90 人までです。91 行目から後は読み込んでいません");
    QByteArray thirteen;
    for (int p = 0; p < 13; ++p)
        thirteen += page("P,,,");
    QTest::newRow("pages: 13 pages")
        << "pages" << thirteen << false
        << QStringLiteral("監督2025.da2 の 397 行目: ページは 12 ページまでです。ここから後は読み込んでいません");
    QTest::newRow("pages: empty file") << "pages" << QByteArray() << false
                                       << QStringLiteral("監督2025.da2: ページがひとつもありません");
    QTest::newRow("roster: cannot be opened")
        << "roster" << QByteArray() << true << QStringLiteral("ファイルのあるべき所がフォルダーになっています");
    QTest::newRow("pages: cannot be opened")
        << "pages" << QByteArray() << true << QStringLiteral("ファイルのあるべき所がフォルダーになっています");
}

void DataFilesTest::failedReadBlocksLaterSave()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, file);
    QFETCH(bool, folder);
    QFETCH(QString, error);
    // Grade 2 is used, so the saves of grades 1 and 3 below show that other page files are not
    // blocked.
    const QString path = pathOf(kind, 2);
    if (folder)
        QVERIFY(QDir().mkdir(path));
    else
        writeFile(path, file);

    const std::optional<ReadError> failure = load(kind, 2);
    QVERIFY2(failure, "the reader did not fail");
    // A system error names the file by its path; a content error by its name.
    if (folder) {
        QVERIFY2(failure->message().startsWith(QStringLiteral("'%1' を読み込めませんでした: %2。")
                                                   .arg(QDir::toNativeSeparators(path), error)),
                 qPrintable(failure->message()));
    } else {
        QCOMPARE(failure->message(), error);
    }

    // The later save skips that file, and only that file.
    save(kind, 2);
    if (folder)
        QVERIFY(QFileInfo(path).isDir());
    else
        QCOMPARE(hex(readFile(path)), hex(file));

    // Every other file must still be written. When kind is pages, path is grade 2's, so all four
    // of these are checked.
    SaveRoster(*m_doc, m_files);
    SaveClasses(*m_doc, m_files);
    SavePages(*m_doc, m_files, 1);
    SavePages(*m_doc, m_files, 3);
    for (const QString &other : {m_files.rosterPath(), m_files.classPath(), m_files.pagePath(1), m_files.pagePath(3)}) {
        if (other != path)
            QVERIFY2(QFileInfo(other).isFile(), qPrintable(other));
    }
}

void DataFilesTest::saveToMissingFolderNamesTheFile()
{
    // The data folder does not exist, so the save cannot create its file and must throw.
    m_files.setDataDir(m_dir->filePath("missing/"));
    try {
        SaveRoster(*m_doc, m_files);
        QFAIL("saved into a folder that does not exist");
    } catch (const VigiloError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("'%1' を保存できませんでした: ")
                                            .arg(QDir::toNativeSeparators(m_files.rosterPath()))),
                 qPrintable(e.message()));
    }
}

void DataFilesTest::unencodableTextIsNotWritten()
{
    const QByteArray old = lines({"old"});
    writeFile(m_files.rosterPath(), old);
    // The emoji has no Shift-JIS code.
    m.TeacherRoster[5] = QStringLiteral("山😀");
    try {
        SaveRoster(*m.document(), m_files);
        QFAIL("an emoji reached the file");
    } catch (const VigiloError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("😀")), qPrintable(e.message()));
    }
    // The refusal happens before the old roster is touched.
    QCOMPARE(hex(readFile(m_files.rosterPath())), hex(old));
}

void DataFilesTest::checkSaveFailsAndKeepsOldFile(const QString &path, const QByteArray &old,
                                                  const std::function<void()> &save,
                                                  const QString &reason)
{
    // An empty message afterwards means nothing was thrown.
    QString thrown;
    try {
        save();
    } catch (const VigiloError &e) {
        thrown = e.message();
    }
    QVERIFY2(!thrown.isEmpty(), "the save reported no failure");
    QVERIFY2(thrown.startsWith(QStringLiteral("'%1' を保存できませんでした: %2")
                                   .arg(QDir::toNativeSeparators(path), reason)),
             qPrintable(thrown));
    QCOMPARE(hex(readFile(path)), hex(old));
    // No temporary file is left behind.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files).filter(".dat").size(), 1);
}

// A real full disk: a small tmpfs filled up, then a save small enough for
// Qt's write buffer, which is the case where Qt 6.4 commits an empty file.
void DataFilesTest::fullDiskKeepsOldFileTmpfs()
{
#ifdef Q_OS_LINUX
    const QString mountPoint = m_dir->filePath("tiny");
    QVERIFY(QDir().mkdir(mountPoint));
    // Mounting needs root, so the test is skipped otherwise.
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("cannot mount a tmpfs here (needs root)");
    // The destructor detaches the mount however the function ends, including an early return from
    // a failed QVERIFY.
    struct Unmount {
        QByteArray where;
        ~Unmount() { ::umount2(where.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(mountPoint)};

    m_files.setDataDir(mountPoint + QLatin1Char('/'));
    const QByteArray old = lines({"old", "roster"});
    // The old roster is written before the disk fills, so it exists when the save begins.
    writeFile(m_files.rosterPath(), old);
    {
        QFile filler(mountPoint + "/filler");
        // Unbuffered makes each write reach the file system, so the loop ends at the first short
        // write.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
    }
    m.TeacherRoster[0] = QStringLiteral("new");
    const auto doc = m.document();
    checkSaveFailsAndKeepsOldFile(m_files.rosterPath(), old, [&] { SaveRoster(*doc, m_files); },
                                  QStringLiteral("ディスクがいっぱいです"));
#else
    QSKIP("needs a Linux tmpfs");
#endif
}

// The file-size limit fails a write half-way on any machine, without root.
void DataFilesTest::fileSizeLimitKeepsOldFile()
{
#ifdef Q_OS_LINUX
    const QByteArray old = lines({"old"});
    writeFile(m_files.pagePath(1), old);
    m.PageNames.clear();
    for (int p = 0; p < kMaxPages; ++p)
        m.PageNames << QStringLiteral("page %1").arg(p); // about 6 KB in all
    const auto doc = m.document();

    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // The old file is smaller than 1000 bytes, so only the new write can go past the limit.
    tight.rlim_cur = 1000;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &tight) == 0);
    QString thrown;
    try {
        SavePages(*doc, m_files, 1);
    } catch (const VigiloError &e) {
        thrown = e.message();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY2(thrown.startsWith(QStringLiteral("'%1' を保存できませんでした: ")
                                   .arg(QDir::toNativeSeparators(m_files.pagePath(1)))),
             qPrintable(thrown));
    QCOMPARE(hex(readFile(m_files.pagePath(1))), hex(old));
    // Only the page file may remain in the folder, so the half-written temporary file was removed.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{m_files.pageFileName(1)});
#else
    QSKIP("needs the Linux file-size limit");
#endif
}

QTEST_GUILESS_MAIN(DataFilesTest)
#include "DataFilesTest.moc"
