#include "store/files/DataFiles.h"
#include "store/output/DutySlips.h"

#include "StoreTestUtil.h"
#include "YearData.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vigilo;

namespace {

// A page from a compact description: the period numbers of row 0 and the
// subjects of row 1 from column 1, the day dates, and teacher rows as
// "name:cell,cell,..." from row 2 (cells from column 1).
SourcePage page(int grade, const QString &name, const QStringList &periods, const QStringList &subjects,
                const QStringList &dates, const QStringList &rows, int classCount = 4)
{
    SourcePage p;
    p.grade = grade;
    p.name = name;
    p.classCount = classCount;
    for (int i = 0; i < periods.size(); ++i)
        p.cells[kPeriodRow][kFirstPeriodCol + i] = periods[i];
    for (int i = 0; i < subjects.size(); ++i)
        p.cells[kSubjectRow][kFirstPeriodCol + i] = subjects[i];
    for (int i = 0; i < dates.size(); ++i)
        p.dates[i] = dates[i];
    for (int r = 0; r < rows.size(); ++r) {
        const QString teacher = rows[r].section(QLatin1Char(':'), 0, 0);
        const QStringList cells = rows[r].section(QLatin1Char(':'), 1).split(QLatin1Char(','));
        p.cells[kFirstTeacherRow + r][kNameCol] = teacher;
        for (int c = 0; c < cells.size(); ++c)
            p.cells[kFirstTeacherRow + r][kFirstPeriodCol + c] = cells[c];
    }
    return p;
}

// Slips as text: "name|day: period subject place; ...|day: ...|total", each
// day under the heading the slip prints.
QStringList describe(const std::vector<DutySlip> &slips)
{
    QStringList out;
    for (const DutySlip &s : slips) {
        QStringList parts{s.teacher};
        for (const SlipDay &d : s.days) {
            QStringList entries;
            for (const SlipEntry &e : d.entries) {
                QStringList fields{e.period, e.subject, e.placeText(s.withGrade)};
                fields.removeAll(QString());
                entries << fields.join(QLatin1Char(' '));
            }
            parts << d.heading(s.withTests) + QStringLiteral(": ") + entries.join(QStringLiteral("; "));
        }
        parts << SlipTotalText(s);
        out << parts.join(QLatin1Char('|'));
    }
    return out;
}

const QStringList kTwoDays{"１", "２", "３", "１", "２"};
const QStringList kSubjects{"国", "数", "英", "理", "社"};

} // namespace

class DutySlipsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void slips_data();
    void slips();
    void legendNamesTheMarks_data();
    void legendNamesTheMarks();
    void namesComeFromRosterThenPages();
    void scopeCoversGradesWithAPageFile();
};

void DutySlipsTest::slips_data()
{
    QTest::addColumn<std::vector<SourcePage>>("pages");
    QTest::addColumn<QStringList>("teachers");
    QTest::addColumn<bool>("withEmpty");
    QTest::addColumn<QStringList>("expected");

    const SourcePage twoDays = page(1, "中間", kTwoDays, {"国", "数", "", "英", "理"}, {"6/14(金)", "6/15(土)"},
                                    {"佐藤:3,☆,2,1,", "鈴木:,9,,0,休", "高橋:,,,,"});
    QTest::newRow("days, periods, marks; a column without subject and numbers beyond the classes count not")
        << std::vector<SourcePage>{twoDays} << QStringList{"佐藤", "鈴木"} << false
        << QStringList{"佐藤|6/14(金): １ 国　語 3組; ２ 数　学 ☆|6/15(土): １ 英　語 1組|監督 2 回　☆ 1",
                       "鈴木|6/15(土): ２ 理　科 休|監督 0 回　休 1"};
    QTest::newRow("a teacher without anything gets no slip")
        << std::vector<SourcePage>{twoDays} << QStringList{"高橋", "佐藤"} << false
        << QStringList{"佐藤|6/14(金): １ 国　語 3組; ２ 数　学 ☆|6/15(土): １ 英　語 1組|監督 2 回　☆ 1"};
    QTest::newRow("unless asked, in the order asked for")
        << std::vector<SourcePage>{twoDays} << QStringList{"高橋", "佐藤"} << true
        << QStringList{"高橋|監督 0 回",
                       "佐藤|6/14(金): １ 国　語 3組; ２ 数　学 ☆|6/15(土): １ 英　語 1組|監督 2 回　☆ 1"};

    // A name in two rows of a page (picked twice) gathers both rows.
    QTest::newRow("a name in two rows")
        << std::vector<SourcePage>{page(2, "期末", {"１", "２"}, {"技/家", "保体"}, {"7/1(月)"},
                                        {"伊藤:,2", "伊藤:1,"})}
        << QStringList{"伊藤"} << false << QStringList{"伊藤|7/1(月): １ 技術家庭 1組; ２ 保健体育 2組|監督 2 回"};

    // Two grades on the same day merge into one day, by period, grade 1 first
    // in a period both have; the class names its grade, the day its test.
    const SourcePage grade1 = page(1, "中間", {"１", "２"}, {"国", "数"}, {"6/14(金)"}, {"田中:,2"});
    const SourcePage grade3 = page(3, "中間", {"１", "２", "１"}, {"英", "数", "音"}, {"6/14(金)", "6/13(木)"},
                                   {"田中:1,3,4"});
    QTest::newRow("grades merge by date, earlier dates first")
        << std::vector<SourcePage>{grade1, grade3} << QStringList{"田中"} << false
        << QStringList{"田中|6/13(木)　中間: １ 音　楽 3年4組|6/14(金)　中間: １ 英　語 3年1組; ２ 数　学 1年2組; "
                       "２ 数　学 3年3組|監督 4 回"};
    // Two tests of a grade on one day: the day names both, in page order.
    const SourcePage makeUp = page(1, "追試", {"１"}, {"理"}, {"6/14(金)"}, {"田中:3"});
    QTest::newRow("two tests on one day")
        << std::vector<SourcePage>{grade1, makeUp} << QStringList{"田中"} << false
        << QStringList{"田中|6/14(金)　中間・追試: １ 理　科 3組; ２ 数　学 2組|監督 2 回"};

    // The school year runs April to March: January after December. A day
    // without a date follows the dated ones under its page's name (and only that).
    const SourcePage winter = page(2, "学年末", {"１"}, {"国"}, {"1/20(水)"}, {"山本:1"});
    const SourcePage autumn = page(2, "後期中間", {"１"}, {"数"}, {"12/3(木)"}, {"山本:2"});
    const SourcePage undated = page(2, "補充", {"１"}, {"英"}, {}, {"山本:3"});
    QTest::newRow("school-year order, undated last")
        << std::vector<SourcePage>{undated, winter, autumn} << QStringList{"山本"} << false
        << QStringList{"山本|12/3(木)　後期中間: １ 数　学 2組|1/20(水)　学年末: １ 国　語 1組|補充: １ 英　語 3組"
                       "|監督 3 回"};

    // A column before the first "１" belongs to no day; two undated days of
    // one page stay apart.
    QTest::newRow("columns outside the days")
        << std::vector<SourcePage>{page(1, "追試", {"", "１", "１"}, {"国", "数", "英"}, {}, {"中村:1,2,3"})}
        << QStringList{"中村"} << false
        << QStringList{"中村|追試: 国　語 1組|追試: １ 数　学 2組|追試: １ 英　語 3組|監督 3 回"};
}

void DutySlipsTest::slips()
{
    QFETCH(std::vector<SourcePage>, pages);
    QFETCH(QStringList, teachers);
    QFETCH(bool, withEmpty);
    QFETCH(QStringList, expected);
    QCOMPARE(describe(ListDutySlips(pages, teachers, withEmpty)), expected);
}

void DutySlipsTest::legendNamesTheMarks_data()
{
    QTest::addColumn<QString>("row"); // the teacher's cells over five periods
    QTest::addColumn<QString>("legend");
    QTest::newRow("duties only") << "1,2,,3," << "";
    QTest::newRow("the palette's marks, as they first appear, each once")
        << "×,☆,1,×,仲" << "×＝監督に入らない　☆＝予備の監督　仲＝交代の印";
    QTest::newRow("the school's own marks together, after the known ones")
        << "休,1,☆,出,休" << "☆＝予備の監督　休・出＝学校で決めた印";
}

void DutySlipsTest::legendNamesTheMarks()
{
    QFETCH(QString, row);
    QFETCH(QString, legend);
    const SourcePage p = page(1, "中間", kTwoDays, kSubjects, {"6/14(金)", "6/15(土)"}, {"佐藤:" + row});
    const std::vector<DutySlip> slips = ListDutySlips({p}, {"佐藤"}, true);
    QCOMPARE(slips.size(), size_t(1));
    QCOMPARE(SlipMarkLegend(slips[0]), legend);
}

void DutySlipsTest::namesComeFromRosterThenPages()
{
    test::YearData d;
    d.teacher(1, 1) = "佐藤";
    d.teacher(1, 3) = "鈴木";
    d.teacher(2, 1) = "佐藤"; // teaches in two grades: listed once
    d.teacher(3, 2) = "高橋";
    // A page keeps its own copy of the names; one was picked in by hand.
    const SourcePage p = page(1, "中間", {"１"}, {"国"}, {}, {"佐藤:1", "", "鈴木:", "渡辺:2", "渡辺:3"});
    QCOMPARE(SlipTeacherNames(*d.document(), {p}), (QStringList{"佐藤", "鈴木", "高橋", "渡辺"}));
}

void DutySlipsTest::scopeCoversGradesWithAPageFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    test::YearData d;
    d.dataDir = dir.path() + QLatin1Char('/');
    d.baseName = "監督2026";
    d.year = 2026;
    d.ClassCounts = {4, 3, 2};

    // Grade 2's file on disk with two pages; grade 3 has no file yet.
    test::YearData other = d;
    other.PageNames = QStringList{"前期", "後期"};
    other.cell(1, kSubjectRow, 1) = "国";
    other.cell(1, kFirstTeacherRow, 0) = "佐藤";
    other.cell(1, kFirstTeacherRow, 1) = "3";
    test::SavePages(other, 2);

    d.CurrentGrade = 1;
    d.PageNames = QStringList{"一", "二", "三"};
    d.cell(1, kSubjectRow, 1) = "数";
    const auto doc = d.document();
    YearFiles files = d.files();
    QCOMPARE(int(LoadPages(*doc, files, 2).outcome), int(PagesLoad::Loaded));
    QCOMPARE(int(LoadPages(*doc, files, 3).outcome), int(PagesLoad::NotFound));

    QStringList unreadable;
    const auto current = PagesInScope(*doc, files, 1, 1, PageScope::CurrentPage, unreadable);
    QCOMPARE(current.size(), size_t(1));
    QCOMPARE(current[0].name, QString("二"));
    QCOMPARE(current[0].cells[kSubjectRow][1], QString("数"));

    QCOMPARE(PagesInScope(*doc, files, 1, 1, PageScope::CurrentGrade, unreadable).size(), size_t(3));
    const auto second = PagesInScope(*doc, files, 2, 1, PageScope::CurrentGrade, unreadable);
    QCOMPARE(second.size(), size_t(2));
    QCOMPARE(second[1].name, QString("後期"));

    const auto all = PagesInScope(*doc, files, 1, 1, PageScope::AllGrades, unreadable);
    QCOMPARE(all.size(), size_t(5));
    QCOMPARE(all[0].grade, 1);
    QCOMPARE(all[4].grade, 2);
    QCOMPARE(all[4].name, QString("後期"));
    QCOMPARE(all[4].classCount, 3);
    QCOMPARE(all[4].cells[kFirstTeacherRow][1], QString("3"));
    QVERIFY(unreadable.isEmpty());

    // A page file that cannot be read (a folder stands in its place) is
    // named, and its grade left out.
    QVERIFY(QDir().mkpath(files.pagePath(3)));
    QCOMPARE(int(LoadPages(*doc, files, 3).outcome), int(PagesLoad::Failed));
    QCOMPARE(PagesInScope(*doc, files, 1, 1, PageScope::AllGrades, unreadable).size(), size_t(5));
    QCOMPARE(unreadable, QStringList{"監督2026.da3"});
}

QTEST_GUILESS_MAIN(DutySlipsTest)
#include "DutySlipsTest.moc"
