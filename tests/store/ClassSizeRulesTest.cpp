/*
 * Tests the rules for class sizes and the settings that hold them: reading a count, deriving a
 * ClassSize after one of the boys, girls or total rows is edited, planning and reporting a paste
 * of spreadsheet cells, class headings, range checks and roster name trimming. CommitSettings is
 * checked against a SchoolYearDocument built by YearData: one bad class must leave counts, class
 * table and roster untouched, with no masterDataChanged signal, while a good commit stores
 * everything. Data-driven cases pair each *_data slot with the slot of the same name.
 */
#include "store/rules/ClassSizeRules.h"
#include "store/files/TabText.h"

#include "YearData.h"

#include <QSignalSpy>
#include <QTest>

using namespace vigilo;

Q_DECLARE_METATYPE(vigilo::ClassSize)
Q_DECLARE_METATYPE(vigilo::SizePastePlan::Write)

class ClassSizeRulesTest : public QObject {
    Q_OBJECT
private slots:
    void readCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        // Only ASCII digits with an optional minus count; anything else, including overflow, reads
        // as 0, the same as an empty cell.
        QTest::newRow("number") << "18" << 18;
        QTest::newRow("negative") << "-3" << -3;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("digits then letters") << "12a" << 0;
        QTest::newRow("full-width digits") << QStringLiteral("１８") << 0;
        QTest::newRow("decimal") << "1.5" << 0;
        QTest::newRow("too large for an int") << "99999999999" << 0;
        // ASCII blanks and tabs around the number are trimmed.
        QTest::newRow("blanks around") << " 18 " << 18;
        QTest::newRow("tab before") << "\t7" << 7;
        // The ideographic space is not trimmed, so the text is not a number.
        QTest::newRow("ideographic space is no blank") << QStringLiteral("　7") << 0;
    }
    void readCount()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(ReadCount(text), value);
    }

    void sizeAfterEdit_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("boys");
        QTest::addColumn<QString>("girls");
        QTest::addColumn<QString>("total");
        QTest::addColumn<ClassSize>("size");
        // Editing boys or girls recomputes the total from the two, ignoring the total field: 18 +
        // 0 = 18 here, and 18 + 17 = 35 in the next row, not the 18 typed.
        QTest::newRow("boys typed") << int(BoysRow) << "18" << "0" << "0" << ClassSize{18, 0, 18};
        QTest::newRow("girls typed, total follows") << int(GirlsRow) << "18" << "17" << "18"
                                                    << ClassSize{18, 17, 35};
        // Unreadable boys read as 0, and the fourth member flags the letters.
        QTest::newRow("letters in boys") << int(BoysRow) << "xy" << "17" << "35" << ClassSize{0, 17, 17, true};
        // Editing the total keeps it and sets boys and girls to 0, even when they held counts.
        QTest::newRow("lone total") << int(TotalRow) << "0" << "0" << "40" << ClassSize{0, 0, 40};
        QTest::newRow("total row ignores the counts") << int(TotalRow) << "5" << "6" << "40"
                                                      << ClassSize{0, 0, 40};
        // Values out of range are kept here, 70 + -2 = 68, and are left for the range check.
        QTest::newRow("out of range kept for later") << int(BoysRow) << "70" << "-2" << "0"
                                                     << ClassSize{70, -2, 68};
        // The sum stops at the largest int instead of wrapping.
        QTest::newRow("sum does not wrap") << int(GirlsRow) << "2147483647" << "5" << "0"
                                           << ClassSize{2147483647, 5, 2147483647};
    }
    void sizeAfterEdit()
    {
        QFETCH(int, row);
        QFETCH(QString, boys);
        QFETCH(QString, girls);
        QFETCH(QString, total);
        QFETCH(ClassSize, size);
        QCOMPARE(SizeAfterEdit(row, boys, girls, total), size);
    }

    // A block pasted from a spreadsheet: rows as the list's rows, columns as
    // its classes, starting at the cell chosen.
    void sizePaste_data()
    {
        using W = SizePastePlan::Write;
        QTest::addColumn<int>("firstClass");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<W>>("writes");
        QTest::addColumn<QString>("notice");
        // Writes are {class, row, value} and come class by class; the class count given to the
        // plan is 6.
        QTest::newRow("boys and girls of two classes")
            << 1 << int(BoysRow) << "18\t17\r\n16\t19\r\n"
            << QList<W>{{1, BoysRow, 18}, {1, GirlsRow, 16}, {2, BoysRow, 17}, {2, GirlsRow, 19}} << QString();
        // A total equal to boys plus girls (18 + 17 = 35) is not written, since the total follows
        // from them.
        QTest::newRow("totals that add up are taken as the sum")
            << 2 << int(BoysRow) << "18\n17\n35"
            << QList<W>{{2, BoysRow, 18}, {2, GirlsRow, 17}} << QString();
        // A total of 40 against a sum of 35 is not written, and the notice names it.
        QTest::newRow("a total that does not add up is said")
            << 2 << int(BoysRow) << "18\n17\n40" << QList<W>{{2, BoysRow, 18}, {2, GirlsRow, 17}}
            << QStringLiteral("次のものは貼り付けていません。\n"
                              "・男子と女子の和と合わない合計（合計は男子と女子から計算しました）：2組 合計「40」");
        QTest::newRow("totals alone")
            << 3 << int(TotalRow) << "35\t36" << QList<W>{{3, TotalRow, 35}, {4, TotalRow, 36}} << QString();
        // A paste accepts full-width digits and surrounding blanks, which ReadCount alone does
        // not.
        QTest::newRow("full-width digits and blanks") << 1 << int(GirlsRow) << QStringLiteral(" １７ ")
                                                      << QList<W>{{1, GirlsRow, 17}} << QString();
        // An empty cell writes 0.
        QTest::newRow("an empty cell is 0") << 1 << int(BoysRow) << "\t5" << QList<W>{{1, BoysRow, 0}, {2, BoysRow, 5}}
                                            << QString();
        // Boys and girls must be whole numbers in 0..50: "abc", 51 and -1 are refused, and 50 in
        // class 4 goes in.
        QTest::newRow("invalid numbers are said, the rest goes in")
            << 1 << int(BoysRow) << "abc\t51\t-1\t50"
            << QList<W>{{4, BoysRow, 50}}
            << QStringLiteral("次のものは貼り付けていません。\n"
                              "・人数として入れられない値（男子・女子は 0～50、合計は 0～100 の整数）："
                              "1組 男子「abc」　2組 男子「51」　3組 男子「-1」");
        // A total may reach 100; 101 is refused.
        QTest::newRow("a total up to 100") << 1 << int(TotalRow) << "100\t101" << QList<W>{{1, TotalRow, 100}}
                                           << QStringLiteral("次のものは貼り付けていません。\n"
                                                             "・人数として入れられない値（男子・女子は 0～50、合計は 0～100 の整数）："
                                                             "2組 合計「101」");
        // Starting at class 5's girls row, the third column would be class 7, past the sixth and
        // last class, and the third row lies below the total, so 3, 6, 7, 8 and 9 are reported.
        // The totals 4 and 5 are neither written nor listed.
        QTest::newRow("past the last class and below the total")
            << 5 << int(GirlsRow) << "1\t2\t3\n4\t5\t6\n7\t8\t9"
            << QList<W>{{5, GirlsRow, 1}, {6, GirlsRow, 2}}
            << QStringLiteral("次のものは貼り付けていません。\n"
                              "・最後のクラスより右か、合計より下にはみ出した分：「3」「6」「7」「8」「9」");
    }
    void sizePaste()
    {
        QFETCH(int, firstClass);
        QFETCH(int, firstRow);
        QFETCH(QString, text);
        QFETCH(QList<SizePastePlan::Write>, writes);
        QFETCH(QString, notice);
        const SizePastePlan plan = PlanSizePaste(firstClass, firstRow, 6, ParseTabText(text));
        QCOMPARE(QList<SizePastePlan::Write>(plan.writes.begin(), plan.writes.end()), writes);
        QCOMPARE(SizePasteNotice(plan), notice);
    }

    void classHeading()
    {
        // Classes 1..9 get full-width digits, 10..20 ASCII digits, and 21 throws RangeError.
        QCOMPARE(ClassHeading(1), QStringLiteral("１"));
        QCOMPARE(ClassHeading(9), QStringLiteral("９"));
        QCOMPARE(ClassHeading(10), QStringLiteral("10"));
        QCOMPARE(ClassHeading(20), QStringLiteral("20"));
        QVERIFY_THROWS_EXCEPTION(RangeError, ClassHeading(21));
    }

    void sizeRangeProblem_data()
    {
        QTest::addColumn<int>("grade");
        QTest::addColumn<int>("cls");
        QTest::addColumn<ClassSize>("size");
        QTest::addColumn<QString>("names"); // empty: accepted
        QTest::addColumn<int>("classCount"); // of the class's grade
        // Both limits are inclusive: 50 boys, 50 girls and a total of 100 pass.
        QTest::newRow("limits accepted") << 1 << 1 << ClassSize{50, 50, 100} << "" << 20;
        QTest::newRow("lone total accepted") << 3 << 20 << ClassSize{0, 0, 100} << "" << 20;
        QTest::newRow("boys above 50") << 2 << 3 << ClassSize{51, 0, 51} << QStringLiteral("２年３組") << 20;
        QTest::newRow("girls negative") << 1 << 12 << ClassSize{0, -1, -1} << QStringLiteral("１年１２組") << 20;
        QTest::newRow("total above 100") << 3 << 20 << ClassSize{0, 0, 101} << QStringLiteral("３年２０組") << 20;
        QTest::newRow("letters flagged") << 2 << 4 << ClassSize{0, 7, 7, true} << QStringLiteral("２年４組の人数に数字でない文字があります") << 20;
        // Columns beyond the class count are no classes: never named.
        QTest::newRow("letters beyond the count") << 2 << 6 << ClassSize{0, 7, 7, true} << "" << 4;
        QTest::newRow("too many beyond the count") << 1 << 19 << ClassSize{60, 0, 60} << "" << 18;
        QTest::newRow("last class of the count") << 1 << 18 << ClassSize{60, 0, 60} << QStringLiteral("１年１８組") << 18;
    }
    // The table starts all zero and only one class is set; the other grades have 20 classes. Only
    // the start of the message is compared.
    void sizeRangeProblem()
    {
        QFETCH(int, grade);
        QFETCH(int, cls);
        QFETCH(ClassSize, size);
        QFETCH(QString, names);
        QFETCH(int, classCount);
        WorkSizeTable t{};
        t[grade - 1][cls - 1] = size;
        std::array<int, kGrades> counts{20, 20, 20};
        counts[grade - 1] = classCount;
        const auto problem = SizeRangeProblem(t, counts);
        QCOMPARE(problem.has_value(), !names.isEmpty());
        if (problem)
            QVERIFY2(problem->startsWith(names), qPrintable(*problem));
    }

    void commitAppliesAllOrNothing()
    {
        test::YearData d;
        // Grade 1 has 5 classes, grade 2 none and grade 3 two; class 18 of grade 1 holds 3 boys
        // and 4 girls, a total of 7.
        d.ClassCounts = {5, 0, 2};
        d.classRecord(1, 18) = {1, 18, 3, 4, 7};
        d.teacher(2, 1) = QStringLiteral("山田");
        const auto doc = d.document();
        SchoolYearDocument &m = *doc;

        // Sizes are indexed [grade - 1][class - 1], and a class beyond the current count is still
        // read.
        WorkSizeTable sizes = WorkSizesOf(m);
        QCOMPARE(sizes[0][17], (ClassSize{3, 4, 7}));
        sizes[0][17] = {18, 17, 35};
        sizes[2][19] = {0, 0, 40};
        std::array<QString, kRosterSize> roster = m.roster();
        // Roster slot 30 is what teacher(2, 1) reads back after the commit.
        roster[30] = QStringLiteral("佐藤");

        // One bad class anywhere: nothing moves.
        WorkSizeTable bad = sizes;
        // Under the new counts {18, 3, 4}, class 3 is grade 2's last, so 60 boys there is out of
        // range and fails the whole commit.
        bad[1][2] = {60, 0, 60}; // the last class of grade 2
        const ClassCounts countsBefore = m.classCounts();
        const ClassTable tableBefore = m.classTable();
        const Roster rosterBefore = m.roster();
        QSignalSpy changed(&m, &SchoolYearDocument::masterDataChanged);
        // A problem comes back as a message, and counts, class table and roster are all left as
        // they were, with no signal.
        const auto problem = CommitSettings(m, {18, 3, 4}, bad, roster);
        QVERIFY(problem);
        QVERIFY(problem->startsWith(QStringLiteral("２年３組")));
        QCOMPARE(m.classCounts(), countsBefore);
        QVERIFY(m.classTable() == tableBefore);
        QVERIFY(m.roster() == rosterBefore);
        QCOMPARE(changed.count(), 0);

        // An empty result means accepted; the change is announced and every value is stored.
        QVERIFY(!CommitSettings(m, {18, 3, 4}, sizes, roster));
        QVERIFY(changed.count() > 0);
        QCOMPARE(m.classCounts(), (ClassCounts{18, 3, 4}));
        QCOMPARE(m.classRecord(1, 18), (ClassRecord{1, 18, 18, 17, 35})); // GradeNo, ClassNo kept
        QCOMPARE(m.classRecord(3, 20).Total, 40);
        QCOMPARE(m.teacher(2, 1), QStringLiteral("佐藤"));
    }

    // A column beyond the class count holds no class; what the model cannot
    // hold there is stored as 0 rather than refusing the whole transaction.
    void commitClearsWhatLiesBeyondTheCount()
    {
        // A fresh document, committed with grade 3 at four classes, so classes 6, 7 and 8 lie
        // beyond the count.
        SchoolYearDocument m(2025);
        WorkSizeTable sizes = WorkSizesOf(m);
        sizes[2][5] = {0, 7, 7, true}; // grade 3, class 6 of 4
        // 60 boys is out of range, but beyond the count it is stored as zeros instead of failing
        // the commit.
        sizes[2][6] = {60, 0, 60};
        sizes[2][7] = {3, 4, 7};
        QVERIFY(!CommitSettings(m, {18, 3, 4}, sizes, m.roster()));
        const auto stored = [&m](int cls) {
            const ClassRecord &r = m.classRecord(3, cls);
            return QList<int>{r.Boys, r.Girls, r.Total};
        };
        // The flagged letters and the out-of-range row both become 0, 0, 0.
        QCOMPARE(stored(6), (QList<int>{0, 0, 0}));
        QCOMPARE(stored(7), (QList<int>{0, 0, 0}));
        QCOMPARE(stored(8), (QList<int>{3, 4, 7})); // what fits is kept
    }

    void trimRosterName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Only ASCII spaces are trimmed from the ends; the one between the names stays.
        QTest::newRow("ASCII spaces") << "  山田 太郎  " << QStringLiteral("山田 太郎");
        // Ideographic spaces are never trimmed, neither at the ends nor inside.
        QTest::newRow("ideographic spaces kept") << QStringLiteral("　山田　太郎　")
                                                 << QStringLiteral("　山田　太郎　");
        // Control characters at the ends (tab, \x01, CR, LF) are removed.
        QTest::newRow("control characters") << QStringLiteral("\t\x01山田\r\n") << QStringLiteral("山田");
        // The outer ASCII spaces go, and the ideographic spaces inside them stay.
        QTest::newRow("mixed edges") << QStringLiteral(" 　山田　 ") << QStringLiteral("　山田　");
        // A name of only blanks is stored as the empty string.
        QTest::newRow("blank") << "   " << "";
    }
    void trimRosterName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(TrimRosterName(typed), stored);
    }
};


QTEST_GUILESS_MAIN(ClassSizeRulesTest)
#include "ClassSizeRulesTest.moc"
