/*
 * Holds one school year: for each grade a list of pages, plus the roster, the class counts and
 * table, and the teachers' subjects. Every setter compares first. Then it marks the file behind
 * the data as modified through a touch method, writes the new value, and reports it through a
 * notify method. Between beginEdit and endEdit, the touch methods record each thing's state before
 * its first change, and the notify methods queue their signals. endEdit sends the queued signals
 * at every nesting level; the outermost one returns a DocumentChange with the after-states,
 * leaving out whatever came back to where it was. applyChange plays such a change backwards or
 * forwards.
 */
#include "store/model/SchoolYearDocument.h"

#include "store/model/RosterNames.h"

#include "store/model/SchoolYear.h"

#include <algorithm>

namespace vigilo {

namespace {

// Only the two caption cells of the name column are set here.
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
    // Each grade starts with one page, whose names come from the roster as it stands at
    // construction.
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
    // The page index counts from 0 and is checked against the list's current size, while the grade
    // counts from 1.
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
    // Unlike WithRosterNames, a new page takes every name from the roster, empty ones included.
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
    const QString &cell = pageRef(grade, p).cells[checkRange(row, 0, kRows - 1)][checkRange(col, 0, kCols - 1)];
    // An unchanged text touches nothing: no modified flag is set, no state is recorded and no
    // signal is sent.
    if (cell == text)
        return;
    // touchPage must run before the write, so that inside an edit it records the page as it was.
    touchPage(grade, p);
    pageRef(grade, p).cells[row][col] = text;
    notifyCells(grade, p, QRect(col, row, 1, 1));
}

void SchoolYearDocument::fillCells(int grade, int p, const QRect &cells, const QString &text)
{
    // Called only for its range check of grade and page, so that check happens even for an empty
    // rectangle.
    pageRef(grade, p);
    if (cells.isEmpty())
        return;
    // right() and bottom() are inclusive, so these four checks cover every cell the loops below
    // visit.
    checkRange(cells.left(), 0, kCols - 1);
    checkRange(cells.right(), 0, kCols - 1);
    checkRange(cells.top(), 0, kRows - 1);
    checkRange(cells.bottom(), 0, kRows - 1);
    bool changed = false;
    for (int r = cells.top(); r <= cells.bottom(); ++r)
        for (int c = cells.left(); c <= cells.right(); ++c)
            if (page(grade, p).cells[r][c] != text) {
                // The page is recorded once, before its first changed cell. The notification
                // covers the whole rectangle, even cells that already held the text.
                if (!changed)
                    touchPage(grade, p);
                pageRef(grade, p).cells[r][c] = text;
                changed = true;
            }
    if (changed)
        notifyCells(grade, p, cells);
}

void SchoolYearDocument::setPage(int grade, int p, const Page &content)
{
    if (pageRef(grade, p) == content)
        return;
    touchPage(grade, p);
    pageRef(grade, p) = content;
    notifyPage(grade, p);
}

bool SchoolYearDocument::fillEmptyNames(int grade)
{
    bool changed = false;
    // setPage compares first, so pages on which the fill changes nothing stay untouched.
    for (int p = 0; p < pageCount(grade); ++p) {
        const Page filled = WithRosterNames(page(grade, p), m_roster, grade);
        changed = changed || filled != page(grade, p);
        setPage(grade, p, filled);
    }
    return changed;
}

void SchoolYearDocument::renamePage(int grade, int p, const QString &name)
{
    if (pageRef(grade, p).name == name)
        return;
    touchPage(grade, p);
    pageRef(grade, p).name = name;
    notifyPage(grade, p);
}

void SchoolYearDocument::setExamDays(int grade, int p, const PageRow &periodRow, const DayCaptions &captions)
{
    const Page &current = pageRef(grade, p);
    // Only the period columns of the period row take part; that row's name cell is neither
    // compared nor written.
    bool changed = current.captions != captions;
    for (int c = kFirstPeriodCol; c < kCols; ++c)
        changed = changed || current.cells[kPeriodRow][c] != periodRow[c];
    if (!changed)
        return;
    touchPage(grade, p);
    Page &page = pageRef(grade, p);
    for (int c = kFirstPeriodCol; c < kCols; ++c)
        page.cells[kPeriodRow][c] = periodRow[c];
    page.captions = captions;
    notifyPage(grade, p);
}

int SchoolYearDocument::appendPage(int grade)
{
    // Adding needs fewer than kMaxPages pages; the return value is the index of the new last page.
    checkRange(pageCount(grade), 0, kMaxPages - 1);
    touchGrade(grade);
    auto &list = gradePages(grade);
    list.push_back(newPage(grade));
    notifyPages(grade);
    return int(list.size()) - 1;
}

void SchoolYearDocument::insertPage(int grade, int index, const Page &content)
{
    checkRange(pageCount(grade), 0, kMaxPages - 1);
    // index may equal the count, which puts the page at the end.
    checkRange(index, 0, pageCount(grade));
    touchGrade(grade);
    auto &list = gradePages(grade);
    list.insert(list.begin() + index, content);
    notifyPages(grade);
}

int SchoolYearDocument::removePage(int grade, int index)
{
    // A grade keeps at least one page, so removing needs two or more.
    checkRange(pageCount(grade), 2, kMaxPages);
    checkRange(index, 0, pageCount(grade) - 1);
    touchGrade(grade);
    auto &list = gradePages(grade);
    list.erase(list.begin() + index);
    notifyPages(grade);
    // The page to show next is the one before, or the new first page. Example: removing page 3
    // gives 2, and removing page 0 gives 0.
    return index > 0 ? index - 1 : 0;
}

void SchoolYearDocument::blankOnlyPage(int grade)
{
    // Only for a grade with exactly one page; that page is replaced by a new page with names from
    // the current roster.
    checkRange(pageCount(grade), 1, 1);
    // The dates go with the periods: a page without periods shows no dates.
    setPage(grade, 0, newPage(grade));
}

void SchoolYearDocument::setPages(int grade, std::vector<Page> pages)
{
    checkRange(int(pages.size()), 1, kMaxPages);
    if (this->pages(grade) == pages)
        return;
    touchGrade(grade);
    gradePages(grade) = std::move(pages);
    notifyPages(grade);
}

void SchoolYearDocument::setRoster(const Roster &roster)
{
    if (m_roster == roster)
        return;
    touchMaster(DocumentFile::Roster);
    m_roster = roster;
    notifyMaster();
}

void SchoolYearDocument::setTeacherSubjects(const TeacherSubjects &subjects)
{
    if (m_subjects == subjects)
        return;
    touchMaster(DocumentFile::Subjects);
    m_subjects = subjects;
    notifyMaster();
}

void SchoolYearDocument::setClasses(const ClassCounts &counts, const ClassTable &table)
{
    // Every count and every record is checked before anything is compared or assigned.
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
    touchMaster(DocumentFile::Classes);
    m_classCounts = counts;
    m_classes = table;
    notifyMaster();
}

// --- edits as units

bool SchoolYearDocument::isModified() const
{
    // True once any file's flag is set; none of these methods sets a flag back to false.
    return std::find(m_modified.begin(), m_modified.end(), true) != m_modified.end();
}

DocumentChange::MasterData SchoolYearDocument::masterData() const
{
    return {m_roster, m_classCounts, m_classes, m_subjects};
}

void SchoolYearDocument::touchPage(int grade, int page)
{
    // Marks the grade's pages file even outside an edit. Inside an edit, the page's state before
    // its first change is kept once.
    m_modified[size_t(pagesFileOf(grade))] = true;
    if (m_editDepth == 0)
        return;
    // A grade whose list is recorded holds this page's state already.
    for (const auto &g : m_edit.grades)
        if (g.grade == grade)
            return;
    for (const auto &p : m_edit.pages)
        if (p.grade == grade && p.page == page)
            return;
    m_edit.pages.push_back({grade, page, this->page(grade, page), {}});
}

void SchoolYearDocument::touchGrade(int grade)
{
    m_modified[size_t(pagesFileOf(grade))] = true;
    if (m_editDepth == 0)
        return;
    for (const auto &g : m_edit.grades)
        if (g.grade == grade)
            return;
    // Pages of the grade recorded before keep their earlier states.
    std::vector<Page> before = pages(grade);
    auto &recorded = m_edit.pages;
    for (auto it = recorded.begin(); it != recorded.end();) {
        if (it->grade == grade) {
            // The grade's list is not recorded yet, so it still has the length it had when these
            // pages were recorded, and their indices still hold.
            before[size_t(it->page)] = std::move(it->before);
            it = recorded.erase(it);
        } else {
            ++it;
        }
    }
    // From here on touchPage skips this grade, because this earlier list covers all of its pages.
    m_edit.grades.push_back({grade, std::move(before), {}});
}

void SchoolYearDocument::touchMaster(DocumentFile file)
{
    m_modified[size_t(file)] = true;
    // Only the first master change inside an edit records the master data, so masterBefore holds
    // the state at the edit's start.
    if (m_editDepth > 0 && !m_edit.masterBefore)
        m_edit.masterBefore = masterData();
}

void SchoolYearDocument::notifyCells(int grade, int page, const QRect &cells)
{
    if (m_editDepth == 0) {
        Q_EMIT cellsChanged(grade, page, cells);
        Q_EMIT changed();
        return;
    }
    // The cells of one page merge into one bounding rectangle, which may take in unchanged cells
    // between them.
    for (auto &[where, rect] : m_pendingCells)
        if (where == std::pair(grade, page)) {
            rect = rect.united(cells);
            return;
        }
    m_pendingCells.push_back({{grade, page}, cells});
}

void SchoolYearDocument::notifyPage(int grade, int page)
{
    if (m_editDepth == 0) {
        Q_EMIT pageChanged(grade, page);
        Q_EMIT changed();
        return;
    }
    // A set, so a page touched several times is reported once.
    m_pendingPages.insert({grade, page});
}

void SchoolYearDocument::notifyPages(int grade)
{
    if (m_editDepth == 0) {
        Q_EMIT pagesChanged(grade);
        Q_EMIT changed();
        return;
    }
    m_pendingGrades.insert(grade);
}

void SchoolYearDocument::notifyMaster()
{
    if (m_editDepth == 0) {
        Q_EMIT masterDataChanged();
        Q_EMIT changed();
        return;
    }
    m_pendingMaster = true;
}

void SchoolYearDocument::beginEdit()
{
    // Edits nest; only the outermost edit's endEdit returns the recorded change.
    ++m_editDepth;
}

DocumentChange SchoolYearDocument::endEdit()
{
    Q_ASSERT(m_editDepth > 0);
    if (m_editDepth <= 0)
        return {};
    // Every edit tells what it did as it ends (an edit may wait in a window
    // the teacher works in, inside an edit around it); what the outermost
    // recorded is its change.
    flushSignals();
    if (--m_editDepth > 0)
        return {};
    // std::exchange leaves m_edit empty for the next edit.
    DocumentChange change = std::exchange(m_edit, DocumentChange());
    // States after, and nothing of what came back to where it was.
    for (auto it = change.pages.begin(); it != change.pages.end();) {
        it->after = page(it->grade, it->page);
        // Example: a cell set to "x" and back to "" inside one edit leaves before equal to after,
        // so the page drops out of the change.
        it = it->after == it->before ? change.pages.erase(it) : it + 1;
    }
    for (auto it = change.grades.begin(); it != change.grades.end();) {
        it->after = pages(it->grade);
        it = it->after == it->before ? change.grades.erase(it) : it + 1;
    }
    // Master data that ended as it started keeps neither state, so the change does not touch it.
    if (change.masterBefore) {
        change.masterAfter = masterData();
        if (*change.masterAfter == *change.masterBefore) {
            change.masterBefore.reset();
            change.masterAfter.reset();
        }
    }

    return change;
}

void SchoolYearDocument::flushSignals()
{
    // One signal for each thing touched; a grade's list covers its pages.
    const auto cells = std::exchange(m_pendingCells, {});
    const auto pagesTouched = std::exchange(m_pendingPages, {});
    const auto grades = std::exchange(m_pendingGrades, {});
    const bool master = std::exchange(m_pendingMaster, false);
    const bool any = !cells.empty() || !pagesTouched.empty() || !grades.empty() || master;
    // Signals go out in this order: master data, page lists, single pages, then cells. Each is
    // skipped when something before it already covers it, or when its page has been removed.
    if (master)
        Q_EMIT masterDataChanged();
    for (int grade : grades)
        Q_EMIT pagesChanged(grade);
    for (const auto &[grade, page] : pagesTouched)
        if (!grades.count(grade) && page < pageCount(grade))
            Q_EMIT pageChanged(grade, page);
    for (const auto &[where, rect] : cells)
        if (!grades.count(where.first) && !pagesTouched.count(where) && where.second < pageCount(where.first))
            Q_EMIT cellsChanged(where.first, where.second, rect);
    // A single changed() follows, however many signals came before it.
    if (any)
        Q_EMIT changed();
}

void SchoolYearDocument::applyChange(const DocumentChange &change, bool undo)
{
    // Replaying runs as one edit, so its signals arrive together at the end. Inside an outer edit,
    // the setters record into that edit; on its own, the change endEdit returns is dropped.
    beginEdit();
    const auto state = [undo](const auto &s) -> const auto & { return undo ? s.before : s.after; };
    // Undo restores the recorded pages last record first, then the grade lists; redo sets the
    // lists first, then the pages.
    if (undo) {
        for (auto it = change.pages.rbegin(); it != change.pages.rend(); ++it)
            setPage(it->grade, it->page, state(*it));
    }
    for (const auto &g : change.grades)
        setPages(g.grade, state(g));
    if (!undo) {
        for (const auto &p : change.pages)
            setPage(p.grade, p.page, state(p));
    }
    // Each setter compares first, so only the parts of the master data that differ are touched.
    if (const auto &master = undo ? change.masterBefore : change.masterAfter) {
        setRoster(master->roster);
        setClasses(master->counts, master->classes);
        setTeacherSubjects(master->subjects);
    }
    endEdit();
}

std::optional<std::pair<int, int>> DocumentChange::place() const
{
    // Where to show the change: the first page recorded, or the first recorded grade with page -1
    // when only lists changed; there is no place when only master data changed.
    if (!pages.empty())
        return std::pair(pages.front().grade, pages.front().page);
    if (!grades.empty())
        return std::pair(grades.front().grade, -1);
    return std::nullopt;
}

} // namespace vigilo
