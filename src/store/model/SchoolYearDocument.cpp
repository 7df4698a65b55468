#include "store/model/SchoolYearDocument.h"

#include "store/model/RosterNames.h"

#include "store/model/SchoolYear.h"

namespace vigilo {

namespace {

Page freshPage()
{
    Page page;
    page.cells[kPeriodRow][kNameCol] = QStringLiteral("教師＼校時");
    page.cells[kSubjectRow][kNameCol] = QStringLiteral("教　科");
    return page;
}

} // namespace

SchoolYearDocument::SchoolYearDocument(int year, QObject *parent) : QObject(parent), m_year(year)
{
    for (int g = 1; g <= kGrades; ++g)
        m_pages[g - 1].push_back(newPage(g));
}

QString SchoolYearDocument::baseName() const
{
    return YearBaseNameFor(m_year);
}

const QString &SchoolYearDocument::teacher(int grade, int i) const
{
    return m_roster[RosterIndex(grade, i)];
}

int SchoolYearDocument::classCount(int grade) const
{
    return m_classCounts[checkRange(grade, 1, kGrades) - 1];
}

const ClassRecord &SchoolYearDocument::classRecord(int grade, int cls) const
{
    return m_classes[checkRange(grade, 1, kGrades) - 1][checkRange(cls, 1, kMaxClasses) - 1];
}

int SchoolYearDocument::pageCount(int grade) const
{
    return int(pages(grade).size());
}

const std::vector<Page> &SchoolYearDocument::pages(int grade) const
{
    return m_pages[checkRange(grade, 1, kGrades) - 1];
}

std::vector<Page> &SchoolYearDocument::gradePages(int grade)
{
    return m_pages[checkRange(grade, 1, kGrades) - 1];
}

const Page &SchoolYearDocument::page(int grade, int page) const
{
    const auto &list = pages(grade);
    return list[checkRange(page, 0, int(list.size()) - 1)];
}

Page &SchoolYearDocument::pageRef(int grade, int page)
{
    auto &list = gradePages(grade);
    return list[checkRange(page, 0, int(list.size()) - 1)];
}

const QString &SchoolYearDocument::cell(int grade, int p, int row, int col) const
{
    return page(grade, p).cells[checkRange(row, 0, kRows - 1)][checkRange(col, 0, kCols - 1)];
}

Page SchoolYearDocument::newPage(int grade) const
{
    Page page = freshPage();
    for (int i = 1; i <= kTeachersPerGrade; ++i)
        page.cells[kFirstTeacherRow + i - 1][kNameCol] = teacher(grade, i);
    return page;
}

void SchoolYearDocument::setYear(int year)
{
    m_year = year;
}

void SchoolYearDocument::setCell(int grade, int p, int row, int col, const QString &text)
{
    QString &cell = pageRef(grade, p).cells[checkRange(row, 0, kRows - 1)][checkRange(col, 0, kCols - 1)];
    if (cell == text)
        return;
    cell = text;
    Q_EMIT cellsChanged(grade, p, QRect(col, row, 1, 1));
}

void SchoolYearDocument::fillCells(int grade, int p, const QRect &cells, const QString &text)
{
    Page &page = pageRef(grade, p);
    if (cells.isEmpty())
        return;
    checkRange(cells.left(), 0, kCols - 1);
    checkRange(cells.right(), 0, kCols - 1);
    checkRange(cells.top(), 0, kRows - 1);
    checkRange(cells.bottom(), 0, kRows - 1);
    bool changed = false;
    for (int r = cells.top(); r <= cells.bottom(); ++r)
        for (int c = cells.left(); c <= cells.right(); ++c)
            if (page.cells[r][c] != text) {
                page.cells[r][c] = text;
                changed = true;
            }
    if (changed)
        Q_EMIT cellsChanged(grade, p, cells);
}

void SchoolYearDocument::setPage(int grade, int p, const Page &content)
{
    Page &page = pageRef(grade, p);
    if (page == content)
        return;
    page = content;
    Q_EMIT pageChanged(grade, p);
}

bool SchoolYearDocument::fillEmptyNames(int grade)
{
    bool changed = false;
    for (int p = 0; p < pageCount(grade); ++p) {
        const Page filled = WithRosterNames(page(grade, p), m_roster, grade);
        changed = changed || filled != page(grade, p);
        setPage(grade, p, filled);
    }
    return changed;
}

void SchoolYearDocument::renamePage(int grade, int p, const QString &name)
{
    Page &page = pageRef(grade, p);
    if (page.name == name)
        return;
    page.name = name;
    Q_EMIT pageChanged(grade, p);
}

void SchoolYearDocument::setExamDays(int grade, int p, const PageRow &periodRow, const DayCaptions &captions)
{
    Page &page = pageRef(grade, p);
    bool changed = page.captions != captions;
    for (int c = kFirstPeriodCol; c < kCols; ++c)
        changed = changed || page.cells[kPeriodRow][c] != periodRow[c];
    if (!changed)
        return;
    for (int c = kFirstPeriodCol; c < kCols; ++c)
        page.cells[kPeriodRow][c] = periodRow[c];
    page.captions = captions;
    Q_EMIT pageChanged(grade, p);
}

int SchoolYearDocument::appendPage(int grade)
{
    auto &list = gradePages(grade);
    checkRange(int(list.size()), 0, kMaxPages - 1);
    list.push_back(newPage(grade));
    Q_EMIT pagesChanged(grade);
    return int(list.size()) - 1;
}

void SchoolYearDocument::insertPage(int grade, int index, const Page &content)
{
    auto &list = gradePages(grade);
    checkRange(int(list.size()), 0, kMaxPages - 1);
    checkRange(index, 0, int(list.size()));
    list.insert(list.begin() + index, content);
    Q_EMIT pagesChanged(grade);
}

int SchoolYearDocument::removePage(int grade, int index)
{
    auto &list = gradePages(grade);
    checkRange(int(list.size()), 2, kMaxPages);
    checkRange(index, 0, int(list.size()) - 1);
    list.erase(list.begin() + index);
    Q_EMIT pagesChanged(grade);
    return index > 0 ? index - 1 : 0;
}

void SchoolYearDocument::blankOnlyPage(int grade)
{
    auto &list = gradePages(grade);
    checkRange(int(list.size()), 1, 1);
    // The dates go with the periods: a page without periods shows no dates.
    setPage(grade, 0, newPage(grade));
}

void SchoolYearDocument::setPages(int grade, std::vector<Page> pages)
{
    auto &list = gradePages(grade);
    checkRange(int(pages.size()), 1, kMaxPages);
    list = std::move(pages);
    Q_EMIT pagesChanged(grade);
}

void SchoolYearDocument::setRoster(const Roster &roster)
{
    if (m_roster == roster)
        return;
    m_roster = roster;
    Q_EMIT masterDataChanged();
}

void SchoolYearDocument::setTeacherSubjects(const TeacherSubjects &subjects)
{
    if (m_subjects == subjects)
        return;
    m_subjects = subjects;
    Q_EMIT masterDataChanged();
}

void SchoolYearDocument::setClasses(const ClassCounts &counts, const ClassTable &table)
{
    for (int count : counts)
        checkRange(count, 0, kMaxClasses);
    for (const auto &grade : table)
        for (const ClassRecord &rec : grade) {
            checkRange(rec.GradeNo, 0, kGrades);
            checkRange(rec.ClassNo, 0, kMaxClasses);
            checkRange(rec.Boys, 0, kMaxBoysOrGirls);
            checkRange(rec.Girls, 0, kMaxBoysOrGirls);
            checkRange(rec.Total, 0, kMaxTotal);
        }
    if (m_classCounts == counts && m_classes == table)
        return;
    m_classCounts = counts;
    m_classes = table;
    Q_EMIT masterDataChanged();
}

} // namespace vigilo
