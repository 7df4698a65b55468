#include "store/DataFiles.h"
#include "store/ModelReset.h"
#include "store/SchoolYear.h"
#include "store/TextFields.h"
#include "StoreTestUtil.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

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

const QString kPrevious = QStringLiteral("前");
const ClassRecord kPreviousRecord{2, 7, 7, 7, 14};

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
    QList<QByteArray> ls{header};
    for (int r = 0; r < rowCount; ++r)
        ls << (r < rows.size() ? rows[r] : QByteArray(14, ','));
    return lines(ls);
}

// A grid row of exactly fifteen fields, as the writer puts it.
QByteArray row(QByteArray fields)
{
    while (fields.count(',') < kCols - 1)
        fields += ',';
    return fields;
}

QString dump(const ClassRecord &r)
{
    return QStringLiteral("%1,%2,%3,%4,%5").arg(r.GradeNo).arg(r.ClassNo).arg(r.Boys).arg(r.Girls).arg(r.Total);
}

} // namespace

class DataFilesTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir *m_dir = nullptr;
    Model m;

    void freshModel()
    {
        m = Model();
        m.DataDir = m_dir->path() + QLatin1Char('/');
        m.YearBaseName = QStringLiteral("監督2025");
    }
    void checkSaveFailsAndKeepsOldFile(const QString &path, const QByteArray &old,
                                       const std::function<void()> &save, const QString &reason);

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        freshModel();
    }
    void cleanup()
    {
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
    QTest::addColumn<QStringList>("names"); // entries 0.. ; the rest keep kPrevious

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
    QStringList ninetyOne = ninety;
    ninetyOne[89] = QStringLiteral("最後");

    QTest::newRow("10 lines") << lines(tenLines) << ten;
    QTest::newRow("90 lines") << lines(ninetyLines) << ninety;
    QTest::newRow("91 lines: the last one is teacher 30 of grade 3")
        << lines(ninetyLines + QList<QByteArray>{sj("最後")}) << ninetyOne;
    QTest::newRow("name with a comma") << lines({sj("山田,太郎"), "b"})
                                       << QStringList{"山田", "b"};
    QTest::newRow("empty lines are free slots") << QByteArray("a\r\n\r\nc\r\n")
                                                << QStringList{"a", "", "c"};
    QTest::newRow("CR-only lines") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("lone LF stays in the name") << QByteArray("a\nb\r\nc") << QStringList{"a\nb", "c"};
    QTest::newRow("LF before CR") << QByteArray("a\n\rb") << QStringList{"a\n", "b"};
    QTest::newRow("0x1A ends the data") << QByteArray("a\r\nb\x1a\r\nc\r\n") << QStringList{"a", "b"};
    QTest::newRow("no line end at the end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
}

void DataFilesTest::loadRoster()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    m.TeacherRoster.fill(kPrevious);
    writeFile(m.rosterPath(), file);

    LoadRoster(m);

    for (int i = 0; i < kRosterSize; ++i)
        QCOMPARE(m.TeacherRoster[i], i < names.size() ? names[i] : kPrevious);
    QVERIFY(!m.isUnwritable(DataFile::Roster));
}

void DataFilesTest::missingFilesChangeNothing()
{
    m.TeacherRoster.fill(kPrevious);
    m.ClassCounts = {1, 2, 3};
    LoadRoster(m);
    LoadClasses(m);
    QCOMPARE(m.TeacherRoster[0], kPrevious);
    QCOMPARE(m.ClassCounts, (std::array<int, 3>{1, 2, 3}));
    QVERIFY(!m.isUnwritable(DataFile::Roster));
    QVERIFY(!m.isUnwritable(DataFile::Classes));
}

void DataFilesTest::saveRosterWritesNinetyLines()
{
    m.TeacherRoster[0] = QStringLiteral("佐藤");
    m.TeacherRoster[89] = QStringLiteral("ｻﾄｳ");
    SaveRoster(m);
    const QByteArray expected = QByteArray("\x8D\xB2\x93\xA1\r\n") + QByteArray("\r\n").repeated(88)
                                + QByteArray("\xBB\xC4\xB3\r\n");
    QCOMPARE(hex(readFile(m.rosterPath())), hex(expected));
}

// ---------------------------------------------------------------- classes

void DataFilesTest::loadClasses_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QList<Record>>("records"); // all others keep kPreviousRecord

    const QString notInteger = QStringLiteral("'%1' は整数ではありません");
    const QString range = QStringLiteral("範囲チェックエラー");

    QTest::newRow("counts 3,0,2")
        << lines({"3,0,2", "1,1,10,11,21", "1,2,12,13,25", "1,3,14,15,29", "3,1,20,20,40", "3,2,0,0,35"})
        << QString() << QList<int>{3, 0, 2}
        << QList<Record>{{1, 1, 1, 1, 10, 11, 21}, {1, 2, 1, 2, 12, 13, 25}, {1, 3, 1, 3, 14, 15, 29},
                         {3, 1, 3, 1, 20, 20, 40}, {3, 2, 3, 2, 0, 0, 35}};
    QTest::newRow("two counts only")
        << lines({"3,0", "1,1,10,11,21"}) << notInteger.arg("") << QList<int>{3, 0, -9}
        << QList<Record>{};
    QTest::newRow("count not a number")
        << lines({"3,x,2"}) << notInteger.arg("x") << QList<int>{3, -9, -9} << QList<Record>{};
    QTest::newRow("51 boys")
        << lines({"1,0,0", "1,1,51,10,61"}) << range << QList<int>{1, 0, 0}
        << QList<Record>{{1, 1, 1, 1, 7, 7, 14}}; // GradeNo and ClassNo were stored before
    QTest::newRow("total 101")
        << lines({"1,0,0", "0,0,50,50,101"}) << range << QList<int>{1, 0, 0}
        << QList<Record>{{1, 1, 0, 0, 50, 50, 14}};
    QTest::newRow("grade number 4")
        << lines({"1,0,0", "4,1,1,1,2"}) << range << QList<int>{1, 0, 0} << QList<Record>{};

    QList<QByteArray> twentyOne{"0,21,0"};
    QList<Record> twenty;
    for (int c = 1; c <= 21; ++c) {
        twentyOne << QByteArray("2,") + QByteArray::number(qMin(c, 20)) + ",10,10,20";
        if (c <= 20)
            twenty << Record{2, c, 2, qMin(c, 20), 10, 10, 20};
    }
    QTest::newRow("count 21") << lines(twentyOne) << range << QList<int>{0, 21, 0} << twenty;

    QTest::newRow("early end in the last grade with classes")
        << lines({"1,3,0", "1,1,5,5,10", "2,1,6,6,12"}) << QString() << QList<int>{1, 3, 0}
        << QList<Record>{{1, 1, 1, 1, 5, 5, 10}, {2, 1, 2, 1, 6, 6, 12}};
    QTest::newRow("early end in an earlier grade")
        << lines({"3,2,0", "1,1,5,5,10"}) << notInteger.arg("") << QList<int>{3, 2, 0}
        << QList<Record>{{1, 1, 1, 1, 5, 5, 10}};
    QTest::newRow("extra fields ignored, CR-only lines")
        << lines({"0,0,1,99", "3,1,1,2,3,4"}, "\r") << QString() << QList<int>{0, 0, 1}
        << QList<Record>{{3, 1, 3, 1, 1, 2, 3}};
    QTest::newRow("0x1A ends the data")
        << QByteArray("0,0,1\r\n3,1,1,2,3\r\n\x1a" "3,2,9,9,18\r\n") << QString()
        << QList<int>{0, 0, 1} << QList<Record>{{3, 1, 3, 1, 1, 2, 3}};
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
    m.ClassCounts = {-9, -9, -9};
    for (auto &grade : m.ClassTable)
        grade.fill(kPreviousRecord);
    writeFile(m.classPath(), file);

    QString thrown;
    try {
        LoadClasses(m);
    } catch (const VigiloError &e) {
        thrown = e.message();
    }
    QCOMPARE(thrown, error);
    QCOMPARE(m.isUnwritable(DataFile::Classes), !error.isEmpty());
    QCOMPARE(QList<int>(m.ClassCounts.begin(), m.ClassCounts.end()), counts);

    for (int g = 1; g <= kGrades; ++g) {
        for (int c = 1; c <= kMaxClasses; ++c) {
            ClassRecord expected = kPreviousRecord;
            for (const Record &r : records) {
                if (r[0] == g && r[1] == c)
                    expected = ClassRecord{std::uint8_t(r[2]), std::uint8_t(r[3]), std::uint8_t(r[4]),
                                           std::uint8_t(r[5]), std::uint8_t(r[6])};
            }
            if (m.classRecord(g, c) != expected)
                QFAIL(qPrintable(QStringLiteral("grade %1 class %2: %3, expected %4")
                                     .arg(g).arg(c).arg(dump(m.classRecord(g, c)), dump(expected))));
        }
    }
}

void DataFilesTest::saveClasses_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("no classes") << QList<int>{0, 0, 0} << QByteArray("0,0,0\r\n");
    QTest::newRow("counts 2,0,1") << QList<int>{2, 0, 1}
                                  << lines({"2,0,1", "1,1,11,12,23", "1,2,12,13,25", "3,1,31,32,63"});
    QList<QByteArray> capped{"0,0,25"};
    for (int c = 1; c <= 20; ++c)
        capped << "3," + QByteArray::number(c) + "," + QByteArray::number(30 + c) + ","
                      + QByteArray::number(31 + c) + "," + QByteArray::number(61 + 2 * c);
    QTest::newRow("count above 20 writes 20 records") << QList<int>{0, 0, 25} << lines(capped);
}

void DataFilesTest::saveClasses()
{
    QFETCH(QList<int>, counts);
    QFETCH(QByteArray, file);
    for (int g = 1; g <= kGrades; ++g) {
        m.ClassCounts[g - 1] = counts[g - 1];
        for (int c = 1; c <= kMaxClasses; ++c)
            m.classRecord(g, c) = ClassRecord{std::uint8_t(g), std::uint8_t(c), std::uint8_t(g * 10 + c),
                                              std::uint8_t(g * 10 + c + 1), std::uint8_t(g * 20 + 2 * c + 1)};
    }
    SaveClasses(m);
    QCOMPARE(hex(readFile(m.classPath())), hex(file));
}

// ---------------------------------------------------------------- pages

void DataFilesTest::loadPages_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("checks"); // "page,row,col=text" or "page,extra,day=text"

    const QString range = QStringLiteral("範囲チェックエラー");

    QTest::newRow("short last page")
        << page(sj("一,6/1(月),,")) + page(sj("二,,,"), {"a,b", "", "", "x,,,,,,,,,,,,,,z"}, 20)
        << QString() << QStringList{"一", "二"}
        << QStringList{"0,extra,0=6/1(月)", "1,0,0=a", "1,0,1=b", "1,3,0=x", "1,3,14=z",
                       "1,19,0=", "1,20,0=", "1,31,14="};

    QByteArray thirteen;
    QStringList thirteenNames;
    for (int p = 1; p <= 13; ++p) {
        thirteen += page("P" + QByteArray::number(p) + ",d" + QByteArray::number(p) + ",,",
                         {"c" + QByteArray::number(p)});
        thirteenNames << QStringLiteral("P%1").arg(p);
    }
    QTest::newRow("13 pages") << thirteen << range << thirteenNames
                              << QStringList{"11,extra,0=d12", "11,0,0=c12", "0,0,0=c1"};

    QTest::newRow("no page at all") << QByteArray() << range << QStringList{} << QStringList{};
    QTest::newRow("only 0x1A") << QByteArray("\x1a" "P,,,\r\n") << range << QStringList{}
                               << QStringList{};

    QTest::newRow("comma in page name shifts the captions")
        << page(sj("前期,中間,6/1(月),6/2(火),6/3(水)"), {sj("教師＼校時,１,２")})
        << QString() << QStringList{"前期"}
        << QStringList{"0,extra,0=中間", "0,extra,1=6/1(月)", "0,extra,2=6/2(火)",
                       "0,0,0=教師＼校時", "0,0,2=２", "0,0,3="};

    QByteArray crOnly = page("P,,,", {"a,b"});
    crOnly.replace("\r\n", "\r");
    QTest::newRow("CR-only lines") << crOnly << QString() << QStringList{"P"}
                                   << QStringList{"0,0,0=a", "0,0,1=b", "0,1,0="};

    QTest::newRow("lone LF stays in a cell")
        << page("P,,,", {"a\nb,c"}) << QString() << QStringList{"P"}
        << QStringList{"0,0,0=a\nb", "0,0,1=c"};

    QTest::newRow("0x1A ends the data")
        << page("P,,,", {"a"}) + "\x1a" + page("Q,,,", {"b"}) << QString() << QStringList{"P"}
        << QStringList{"0,0,0=a"};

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
    m.cell(11, 5, 5) = kPrevious; // LoadPages starts by clearing every page
    m.CurrentPage = 4;
    writeFile(m.pagePath(2), file);

    QString thrown;
    try {
        QCOMPARE(LoadPages(m, 2), PagesLoad::Loaded);
    } catch (const VigiloError &e) {
        thrown = e.message();
    }
    QCOMPARE(thrown, error);
    QCOMPARE(m.PageNames, names);
    QCOMPARE(m.isUnwritable(DataFile::Pages2), !error.isEmpty());
    QVERIFY(!m.isUnwritable(DataFile::Pages1));
    QCOMPARE(m.CurrentPage, error.isEmpty() ? 0 : 4);
    QCOMPARE(m.cell(11, 5, 5), QString());

    for (const QString &check : checks) {
        const qsizetype eq = check.indexOf(QLatin1Char('='));
        const QStringList where = check.left(eq).split(QLatin1Char(','));
        const QString expected = check.mid(eq + 1);
        const QString actual = where[1] == QLatin1String("extra")
                                   ? m.extra(where[0].toInt(), where[2].toInt())
                                   : m.cell(where[0].toInt(), where[1].toInt(), where[2].toInt());
        QVERIFY2(actual == expected, qPrintable(check + QStringLiteral(" but got ") + actual));
    }
}

void DataFilesTest::missingPageFileGivesOneNewPage()
{
    m.CurrentGrade = 3;
    m.teacher(3, 1) = QStringLiteral("鈴木");
    m.teacher(3, 30) = QStringLiteral("髙橋");
    m.teacher(1, 1) = QStringLiteral("other grade");
    m.PageNames = QStringList{"a", "b"};
    m.CurrentPage = 1;
    m.cell(1, 2, 3) = kPrevious;

    QCOMPARE(LoadPages(m, 3), PagesLoad::NotFound);

    QCOMPARE(m.PageNames, QStringList{QStringLiteral("新規")});
    QCOMPARE(m.CurrentPage, 0);
    QCOMPARE(m.cell(0, 0, 0), QStringLiteral("教師＼校時"));
    QCOMPARE(m.cell(0, 1, 0), QStringLiteral("教　科"));
    QCOMPARE(m.cell(0, 2, 0), QStringLiteral("鈴木"));
    QCOMPARE(m.cell(0, 31, 0), QStringLiteral("髙橋"));
    QCOMPARE(m.cell(1, 2, 3), QString());
    QVERIFY(!m.isUnwritable(DataFile::Pages3));
    QCOMPARE(PageFileNotFoundMessage(m, 3),
             QStringLiteral("監督2025.da3 が見つかりません。\n\n       新規作成します。"));
}

void DataFilesTest::savePagesWritesThirtyThreeLinesPerPage()
{
    m.PageNames = QStringList{"前期", "後期"};
    m.extra(0, 0) = QStringLiteral("6/1(月)");
    m.cell(0, 0, 0) = QStringLiteral("教師＼校時");
    m.cell(0, 0, 1) = QStringLiteral("１");
    m.cell(0, 31, 14) = QStringLiteral("3");
    m.extra(1, 2) = QStringLiteral("x");
    m.cell(2, 0, 0) = QStringLiteral("beyond the last page");

    SavePages(m, 1);

    const QByteArray empty(14, ',');
    QList<QByteArray> expected{sj("前期,6/1(月),,"), sj("教師＼校時,１") + QByteArray(13, ',')};
    for (int r = 1; r < 31; ++r)
        expected << empty;
    expected << QByteArray(14, ',') + "3" << sj("後期,,,x");
    for (int r = 0; r < 32; ++r)
        expected << empty;
    QCOMPARE(hex(readFile(m.pagePath(1))), hex(lines(expected)));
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
    roster[8] = "a\nb"; // a lone LF is part of the name
    QTest::newRow("roster") << "roster" << lines(roster);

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
    const QString path = kind == "roster" ? m.rosterPath() : kind == "classes" ? m.classPath() : m.pagePath(1);
    writeFile(path, file);

    if (kind == "roster")
        LoadRoster(m);
    else if (kind == "classes")
        LoadClasses(m);
    else
        LoadPages(m, 1);
    QFile::remove(path);
    if (kind == "roster")
        SaveRoster(m);
    else if (kind == "classes")
        SaveClasses(m);
    else
        SavePages(m, 1);

    QCOMPARE(hex(readFile(path)), hex(file));
}

// ---------------------------------------------------------------- failures

void DataFilesTest::failedReadBlocksLaterSave_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("folder"); // a folder stands where the file should be
    QTest::addColumn<QString>("error");

    QTest::newRow("classes: count 21")
        << "classes" << lines(QList<QByteArray>{"21,0,0"} + QList<QByteArray>(21, "1,1,1,1,2"))
        << false << QStringLiteral("範囲チェックエラー");
    QTest::newRow("classes: not a number")
        << "classes" << lines({"1,0,0", "1,1,x,1,2"}) << false << QStringLiteral("'x' は整数ではありません");
    QByteArray thirteen;
    for (int p = 0; p < 13; ++p)
        thirteen += page("P,,,");
    QTest::newRow("pages: 13 pages") << "pages" << thirteen << false
                                     << QStringLiteral("範囲チェックエラー");
    QTest::newRow("pages: empty file") << "pages" << QByteArray() << false
                                       << QStringLiteral("範囲チェックエラー");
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
    const QString path = kind == "roster" ? m.rosterPath() : kind == "classes" ? m.classPath() : m.pagePath(2);
    if (folder)
        QVERIFY(QDir().mkdir(path));
    else
        writeFile(path, file);

    try {
        if (kind == "roster")
            LoadRoster(m);
        else if (kind == "classes")
            LoadClasses(m);
        else
            LoadPages(m, 2);
        QFAIL("the reader did not fail");
    } catch (const VigiloError &e) {
        // A system error names the file; a content error is the bare text.
        if (folder) {
            QVERIFY2(e.message().startsWith(QStringLiteral("'%1' を読み込めませんでした: %2。")
                                                .arg(QDir::toNativeSeparators(path), error)),
                     qPrintable(e.message()));
        } else {
            QCOMPARE(e.message(), error);
        }
    }

    // The later save skips that file, and only that file.
    if (kind == "roster")
        SaveRoster(m);
    else if (kind == "classes")
        SaveClasses(m);
    else
        SavePages(m, 2);
    if (folder)
        QVERIFY(QFileInfo(path).isDir());
    else
        QCOMPARE(hex(readFile(path)), hex(file));

    m.PageNames = QStringList{"P"};
    SaveRoster(m);
    SaveClasses(m);
    SavePages(m, 1);
    SavePages(m, 3);
    for (const QString &other : {m.rosterPath(), m.classPath(), m.pagePath(1), m.pagePath(3)}) {
        if (other != path)
            QVERIFY2(QFileInfo(other).isFile(), qPrintable(other));
    }
}

void DataFilesTest::saveToMissingFolderNamesTheFile()
{
    m.DataDir = m_dir->filePath("missing/");
    try {
        SaveRoster(m);
        QFAIL("saved into a folder that does not exist");
    } catch (const VigiloError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("'%1' を保存できませんでした: ")
                                            .arg(QDir::toNativeSeparators(m.rosterPath()))),
                 qPrintable(e.message()));
    }
}

void DataFilesTest::unencodableTextIsNotWritten()
{
    const QByteArray old = lines({"old"});
    writeFile(m.rosterPath(), old);
    m.TeacherRoster[5] = QStringLiteral("山😀");
    try {
        SaveRoster(m);
        QFAIL("an emoji reached the file");
    } catch (const VigiloError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("😀")), qPrintable(e.message()));
    }
    QCOMPARE(hex(readFile(m.rosterPath())), hex(old));
}

void DataFilesTest::checkSaveFailsAndKeepsOldFile(const QString &path, const QByteArray &old,
                                                  const std::function<void()> &save,
                                                  const QString &reason)
{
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
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("cannot mount a tmpfs here (needs root)");
    struct Unmount {
        QByteArray where;
        ~Unmount() { ::umount2(where.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(mountPoint)};

    m.DataDir = mountPoint + QLatin1Char('/');
    const QByteArray old = lines({"old", "roster"});
    writeFile(m.rosterPath(), old);
    {
        QFile filler(mountPoint + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
    }
    m.TeacherRoster[0] = QStringLiteral("new");
    checkSaveFailsAndKeepsOldFile(m.rosterPath(), old, [&] { SaveRoster(m); },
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
    writeFile(m.pagePath(1), old);
    m.PageNames.clear();
    for (int p = 0; p < kMaxPages; ++p)
        m.PageNames << QStringLiteral("page %1").arg(p); // about 6 KB in all

    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = 1000;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &tight) == 0);
    QString thrown;
    try {
        SavePages(m, 1);
    } catch (const VigiloError &e) {
        thrown = e.message();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY2(thrown.startsWith(QStringLiteral("'%1' を保存できませんでした: ")
                                   .arg(QDir::toNativeSeparators(m.pagePath(1)))),
             qPrintable(thrown));
    QCOMPARE(hex(readFile(m.pagePath(1))), hex(old));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{m.pageFileName(1)});
#else
    QSKIP("needs the Linux file-size limit");
#endif
}

QTEST_GUILESS_MAIN(DataFilesTest)
#include "DataFilesTest.moc"
