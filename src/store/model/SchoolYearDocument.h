#pragma once

#include "store/model/Limits.h"
#include "store/model/TeacherSubjects.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <array>
#include <vector>

namespace vigilo {

// One page of proctor assignments: its tab caption, the dates of its exam
// days and the cells (header rows, name column, one column per period).
struct Page {
    QString name = kNewPageName;
    DayCaptions captions;
    PageGrid cells;
    bool operator==(const Page &) const = default;
};

using Roster = std::array<QString, kRosterSize>;
using ClassTable = std::array<std::array<ClassRecord, kMaxClasses>, kGrades>;
using ClassCounts = std::array<int, kGrades>;

// The school year the program works on: the roster, the classes and the
// pages of all three grades. It is the one owner of these data; windows read
// it through const references and change it only through the operations
// below, which check their arguments (RangeError) before touching anything
// and then tell what changed.
class SchoolYearDocument : public QObject {
    Q_OBJECT
public:
    explicit SchoolYearDocument(int year = 0, QObject *parent = nullptr);

    // --- reading
    int year() const { return m_year; }
    QString baseName() const; // "監督" + year: the data files' names

    const Roster &roster() const { return m_roster; }
    // Teacher i (1..30) of grade (1..3).
    const QString &teacher(int grade, int i) const;
    int classCount(int grade) const;
    const ClassCounts &classCounts() const { return m_classCounts; }
    const ClassRecord &classRecord(int grade, int cls) const;
    const ClassTable &classTable() const { return m_classes; }
    // What each teacher teaches: who patrols which period.
    const TeacherSubjects &teacherSubjects() const { return m_subjects; }

    int pageCount(int grade) const;
    const Page &page(int grade, int page) const;
    const std::vector<Page> &pages(int grade) const;
    const QString &cell(int grade, int page, int row, int col) const;

    // A page as new: named kNewPageName, no dates, only its name column
    // filled from the roster of grade.
    Page newPage(int grade) const;

    // --- changing
    void setYear(int year);
    void setCell(int grade, int page, int row, int col, const QString &text);
    // The same text into each cell of cells (columns x rows, inclusive).
    void fillCells(int grade, int page, const QRect &cells, const QString &text);
    void setPage(int grade, int page, const Page &content);
    void renamePage(int grade, int page, const QString &name);
    // Row 0 of the period columns and the dates, as the exam-day window sets them.
    void setExamDays(int grade, int page, const PageRow &periodRow, const DayCaptions &captions);
    // Appends a new page; a grade with kMaxPages pages throws RangeError.
    int appendPage(int grade);
    // Puts a page back at index (0..count); the later pages move up.
    void insertPage(int grade, int index, const Page &content);
    // Removes a page of a grade with more than one; returns the page to
    // show next: the one before, or the first.
    int removePage(int grade, int index);
    // The only page of a grade made new again.
    void blankOnlyPage(int grade);
    // Replaces every page of a grade (a page file read): 1..kMaxPages pages.
    void setPages(int grade, std::vector<Page> pages);
    void setRoster(const Roster &roster);
    // The empty name cells of every page of grade from the roster
    // (WithRosterNames); true when a page changed.
    bool fillEmptyNames(int grade);
    // Class counts 0..kMaxClasses and the table of the classes.
    void setClasses(const ClassCounts &counts, const ClassTable &table);
    void setTeacherSubjects(const TeacherSubjects &subjects);

Q_SIGNALS:
    // Cells of one page changed; cells is in (column, row) coordinates.
    void cellsChanged(int grade, int page, const QRect &cells);
    // A page's name or dates changed, or the whole page was replaced.
    void pageChanged(int grade, int page);
    // Pages of a grade were added, removed or replaced.
    void pagesChanged(int grade);
    // The roster, the classes or the teachers' subjects changed.
    void masterDataChanged();

private:
    Page &pageRef(int grade, int page);
    std::vector<Page> &gradePages(int grade);

    int m_year = 0;
    Roster m_roster;
    ClassCounts m_classCounts{};
    ClassTable m_classes{};
    TeacherSubjects m_subjects;
    std::array<std::vector<Page>, kGrades> m_pages;
};

} // namespace vigilo
