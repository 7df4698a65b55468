/*
 * Builds each teacher's duty slip from a list of source pages. For every teacher, gatherPage walks
 * the subject columns of every page, turns that teacher's cells into class duties or marks, counts
 * them on the slip and files them into day buckets. orderedDays then sorts the buckets and their
 * entries into the slip's days. PagesInScope picks the pages to read and SlipTeacherNames the
 * names that can be asked for, while SlipTotalText and SlipMarkLegend sum up the marks of a
 * finished slip.
 */
#include "store/output/DutySlips.h"

#include "store/files/DataFiles.h"
#include "store/output/ProctorSheetList.h"
#include "store/model/TextFields.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>

namespace vigilo {

namespace {

// The caption of a day's first period in row 0; each cell that holds it starts a new exam day.
const QString kFirstPeriod = QStringLiteral("１");
// schoolYearKey moves the months before this one past December.
constexpr int kFirstSchoolMonth = 4; // April

// Gathers what the slips read of one page into a SourcePage, together with its grade's class
// count, so that later steps need no document.
SourcePage pageOf(const SchoolYearDocument &doc, int grade, int page)
{
    const Page &p = doc.page(grade, page);
    return {grade, p.name, p.cells, p.captions, doc.classCount(grade)};
}

// The number of a period caption, full-width or not; 0 when it is none.
int periodNumber(const QString &text)
{
    // Any character that is not a digit makes the whole text 0, so such periods sort before period
    // 1; an empty text is 0 as well. For example "１２" gives 12.
    int n = 0;
    for (const QChar ch : text) {
        const int d = ch.digitValue();
        if (d < 0)
            return 0;
        n = n * 10 + d;
    }
    return n;
}

// Month and day of a date caption as a key in school-year order; -1 when
// the caption holds no date.
int schoolYearKey(const QString &caption)
{
    // Only a leading month/day counts; the rest of the caption, such as "(金)", is ignored.
    static const QRegularExpression date(QStringLiteral("^(\\d{1,2})/(\\d{1,2})"));
    const auto match = date.match(caption);
    if (!match.hasMatch())
        return -1;
    int month = match.captured(1).toInt();
    // For example "6/14" gives 614 and "1/10" gives 1310, so a January date follows a December one
    // (1231).
    if (month < kFirstSchoolMonth)
        month += 12;
    return month * 100 + match.captured(2).toInt();
}

// Identity of an exam day: bucketFor compares the caption for dated days and the source for
// undated ones.
struct DayKey {
    int dateKey = -1;  // school-year order of a dated day
    int source = 0;    // first page (in scope order) and day where it appears
    QString date;      // the caption, which also merges dated days
};

// An entry with the keys orderedDays sorts it by: period number, then source.
struct OrderedEntry {
    int period = 0;
    int source = 0;
    SlipEntry entry;
};

struct DayBucket {
    DayKey key;
    std::vector<OrderedEntry> entries;
    QStringList tests;
};

// The bucket of a day: dated days are one bucket per date caption, undated
// ones one per page and day.
DayBucket &bucketFor(std::vector<DayBucket> &days, const DayKey &key)
{
    for (DayBucket &d : days) {
        // A dated key matches only a dated bucket with the same caption, so one date on several
        // pages or grades shares a bucket. An undated key matches only the same page and day.
        const bool same = key.dateKey >= 0 ? d.key.dateKey >= 0 && d.key.date == key.date
                                           : d.key.dateKey < 0 && d.key.source == key.source;
        if (same)
            return d;
    }
    // New buckets go at the end, so buckets stand in the order they first appear, and the stable
    // sort keeps that order for undated days.
    days.push_back({key, {}, {}});
    return days.back();
}

// Adds the teacher's cells of one page to the day buckets and the counts.
void gatherPage(const SourcePage &page, int pageIndex, DutySlip &slip, std::vector<DayBucket> &days)
{
    // With a count of 0 every class number is out of range, so the page yields only marks.
    const int classes = std::clamp(page.classCount, 0, kMaxClasses);
    int day = 0;
    for (int c = kFirstPeriodCol; c < kCols; ++c) {
        // The day counter rises before the subject check, so a first period without a subject
        // still starts its day.
        if (page.cells[kPeriodRow][c] == kFirstPeriod)
            ++day;
        const QString &subject = page.cells[kSubjectRow][c];
        if (subject.isEmpty())
            continue;
        for (int r = kFirstTeacherRow; r < kRows; ++r) {
            const QString &text = page.cells[r][c];
            if (page.cells[r][kNameCol] != slip.teacher || text.isEmpty())
                continue;
            SlipEntry e{page.cells[kPeriodRow][c], printedSubjectName(subject), page.grade, 0, {}};
            // A number outside 1..classes is dropped, counting neither as a duty nor as a mark.
            if (const auto n = ParseInteger(text)) {
                if (*n < 1 || *n > classes)
                    continue;
                e.classNo = *n;
                ++slip.duties;
            } else {
                e.mark = text;
                ++slip.marks;
            }
            // Day 0 (columns before the first "１") and days past kDays get no date.
            const QString date = day >= 1 && day <= kDays ? page.dates[day - 1] : QString();
            // The stride of kDays + 1 keeps the days 0..kDays of one page below those of the next
            // page, so source orders entries by page, then by day.
            const int source = pageIndex * (kDays + 1) + day;
            // An undated day takes the page's name as its caption, which SlipDay::heading prints.
            const DayKey key{schoolYearKey(date), source, date.isEmpty() ? page.name : date};
            DayBucket &bucket = bucketFor(days, key);
            bucket.entries.push_back({periodNumber(e.period), source, e});
            if (!bucket.tests.contains(page.name))
                bucket.tests << page.name;
        }
    }
}

// Dated days first, by the school year; undated ones keep page order.
// Entries by period, then by page.
std::vector<SlipDay> orderedDays(std::vector<DayBucket> &days)
{
    // Undated days get INT_MAX and so follow every dated day; the stable sort keeps the order in
    // which they were gathered.
    const auto order = [](const DayBucket &d) { return d.key.dateKey < 0 ? INT_MAX : d.key.dateKey; };
    std::stable_sort(days.begin(), days.end(),
                     [&](const DayBucket &a, const DayBucket &b) { return order(a) < order(b); });
    std::vector<SlipDay> out;
    for (DayBucket &d : days) {
        // Entries with equal period and source keep the row order in which they were gathered.
        std::stable_sort(d.entries.begin(), d.entries.end(), [](const OrderedEntry &a, const OrderedEntry &b) {
            return a.period != b.period ? a.period < b.period : a.source < b.source;
        });
        SlipDay day{d.key.date, {}, d.tests};
        for (const OrderedEntry &e : d.entries)
            day.entries.push_back(e.entry);
        out.push_back(std::move(day));
    }
    return out;
}

} // namespace

QString SlipEntry::placeText(bool withGrade) const
{
    if (!isDuty())
        return mark;
    return withGrade ? QStringLiteral("%1年%2組").arg(grade).arg(classNo) : QStringLiteral("%1組").arg(classNo);
}

QString SlipDay::heading(bool withTests) const
{
    // Only the date is printed when no tests are asked for, or when the one test name equals the
    // date, as for an undated day of a single page.
    if (!withTests || tests == QStringList{date})
        return date;
    return date + QStringLiteral("　") + tests.join(QStringLiteral("・"));
}

QString SlipTotalText(const DutySlip &slip)
{
    QStringList marks;
    std::map<QString, int> counts;
    // counts[e.mark]++ is 0 only for a mark's first appearance, so marks lists each mark once, in
    // the order first seen.
    for (const SlipDay &day : slip.days)
        for (const SlipEntry &e : day.entries)
            if (!e.isDuty() && counts[e.mark]++ == 0)
                marks << e.mark;
    QString text = QStringLiteral("監督 %1 回").arg(slip.duties);
    for (const QString &mark : marks)
        text += QStringLiteral("　%1 %2").arg(mark).arg(counts[mark]);
    return text;
}

QString SlipMarkLegend(const DutySlip &slip)
{
    // The palette marks with their printed meanings; any other mark counts as the school's own.
    static const std::map<QString, QString> kMeanings{
        {QStringLiteral("☆"), QStringLiteral("予備の監督")},
        {QStringLiteral("×"), QStringLiteral("監督に入らない")},
        {QStringLiteral("仲"), QStringLiteral("交代の印")},
    };
    QStringList parts;
    QStringList own;
    for (const SlipDay &day : slip.days)
        for (const SlipEntry &e : day.entries) {
            if (e.isDuty())
                continue;
            const auto known = kMeanings.find(e.mark);
            // Known marks become "mark＝meaning" parts in the order first seen; unknown ones
            // collect in own and are named together in one last part.
            const QString part = known == kMeanings.end() ? QString() : e.mark + QStringLiteral("＝") + known->second;
            if (known != kMeanings.end() && !parts.contains(part))
                parts << part;
            else if (known == kMeanings.end() && !own.contains(e.mark))
                own << e.mark;
        }
    if (!own.isEmpty())
        parts << own.join(QStringLiteral("・")) + QStringLiteral("＝学校で決めた印");
    return parts.join(QStringLiteral("　"));
}

std::vector<SourcePage> PagesInScope(const SchoolYearDocument &doc, const YearFiles &files, int grade, int page,
                                     PageScope scope, QStringList &unreadable)
{
    std::vector<SourcePage> out;
    // The shown page alone is read, and no file is checked.
    if (scope == PageScope::CurrentPage) {
        out.push_back(pageOf(doc, grade, page));
        return out;
    }
    // The shown grade is always read. Other grades are read only in AllGrades scope and only when
    // they have a page file. Those for which isUnwritable holds are skipped, and their file names
    // are added to unreadable.
    for (int g = 1; g <= kGrades; ++g) {
        if (g != grade) {
            if (scope != PageScope::AllGrades || !files.hasPageFile(g))
                continue;
            if (files.isUnwritable(pageFileOf(g))) {
                unreadable << files.pageFileName(g);
                continue;
            }
        }
        for (int p = 0; p < doc.pageCount(g); ++p)
            out.push_back(pageOf(doc, g, p));
    }
    return out;
}

QStringList SlipTeacherNames(const SchoolYearDocument &doc, const std::vector<SourcePage> &pages)
{
    QStringList names;
    // Roster names come first and page names after; empty names are skipped, and contains keeps
    // each name once.
    for (const QString &name : doc.roster())
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    for (const SourcePage &page : pages)
        for (int r = kFirstTeacherRow; r < kRows; ++r) {
            const QString &name = page.cells[r][kNameCol];
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        }
    return names;
}

std::vector<DutySlip> ListDutySlips(const std::vector<SourcePage> &pages, const QStringList &teachers,
                                    bool withEmpty)
{
    // True only when the pages span more than one grade. On an empty list any_of calls nothing, so
    // front() is never reached.
    const bool withGrade = std::any_of(pages.begin(), pages.end(),
                                       [&](const SourcePage &p) { return p.grade != pages.front().grade; });
    std::vector<DutySlip> out;
    for (const QString &teacher : teachers) {
        DutySlip slip;
        slip.teacher = teacher;
        slip.withGrade = withGrade;
        slip.withTests = pages.size() > 1;
        std::vector<DayBucket> days;
        for (size_t p = 0; p < pages.size(); ++p)
            gatherPage(pages[p], int(p), slip, days);
        // An empty slip is dropped before its days are ordered, unless withEmpty is set.
        if (slip.entryCount() == 0 && !withEmpty)
            continue;
        slip.days = orderedDays(days);
        out.push_back(std::move(slip));
    }
    return out;
}

} // namespace vigilo
