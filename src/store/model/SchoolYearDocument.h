#pragma once

#include "store/model/Limits.h"
#include "store/model/TeacherSubjects.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <array>
#include <optional>
#include <set>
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

// The files the document is kept in; each knows whether its content
// changed since it was last written or read.
enum class DocumentFile { Roster, Classes, Subjects, Pages1, Pages2, Pages3 };
constexpr int kDocumentFiles = 6;
inline DocumentFile pagesFileOf(int grade) { return DocumentFile(int(DocumentFile::Pages1) + grade - 1); }

// What one edit changed, as the states before and after: single pages, the
// page lists of grades (pages added, removed or replaced) and the roster,
// classes and subjects. Undo puts the states before back, redo the states
// after.
struct DocumentChange {
    struct PageState {
        int grade;
        int page;
        Page before;
        Page after;
    };
    struct GradeState {
        int grade;
        std::vector<Page> before;
        std::vector<Page> after;
    };
    struct MasterData {
        Roster roster;
        ClassCounts counts{};
        ClassTable classes{};
        TeacherSubjects subjects;
        bool operator==(const MasterData &) const = default;
    };
    std::vector<PageState> pages;
    std::vector<GradeState> grades;
    std::optional<MasterData> masterBefore;
    std::optional<MasterData> masterAfter;

    bool isEmpty() const { return pages.empty() && grades.empty() && !masterBefore; }
    // The grade and page the change is best shown on (the first page it touched).
    std::optional<std::pair<int, int>> place() const;
};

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

    // --- edits as units
    // Between beginEdit and its endEdit the operations above tell nothing
    // yet: endEdit sends one signal per page, grade or master data touched.
    // Edits nest; each tells as it ends, and the outermost returns what
    // changed, states before and after, for the undo history.
    void beginEdit();
    DocumentChange endEdit();
    // Puts the states before (undo) or after (redo) of a change back, as one edit.
    void applyChange(const DocumentChange &change, bool undo);

    // --- what the files do not hold yet
    bool isModified(DocumentFile file) const { return m_modified[size_t(file)]; }
    bool isModified() const;
    // The file now holds the document's content (written, or just read).
    void setSaved(DocumentFile file) { m_modified[size_t(file)] = false; }
    void setModified(DocumentFile file) { m_modified[size_t(file)] = true; }
    void setAllSaved() { m_modified.fill(false); }

Q_SIGNALS:
    // Cells of one page changed; cells is in (column, row) coordinates.
    void cellsChanged(int grade, int page, const QRect &cells);
    // A page's name or dates changed, or the whole page was replaced.
    void pageChanged(int grade, int page);
    // Pages of a grade were added, removed or replaced.
    void pagesChanged(int grade);
    // The roster, the classes or the teachers' subjects changed.
    void masterDataChanged();
    // Anything changed: sent once per edit, after the signals above.
    void changed();

private:
    Page &pageRef(int grade, int page);
    std::vector<Page> &gradePages(int grade);
    // Called before a page, a grade's page list or the master data change:
    // the state before goes into the edit's record, the file is marked.
    void touchPage(int grade, int page);
    void touchGrade(int grade);
    void touchMaster(DocumentFile file);
    DocumentChange::MasterData masterData() const;
    void notifyCells(int grade, int page, const QRect &cells);
    void notifyPage(int grade, int page);
    void notifyPages(int grade);
    void notifyMaster();
    void flushSignals();

    int m_year = 0;
    Roster m_roster;
    ClassCounts m_classCounts{};
    ClassTable m_classes{};
    TeacherSubjects m_subjects;
    std::array<std::vector<Page>, kGrades> m_pages;

    std::array<bool, kDocumentFiles> m_modified{};
    // The edit being made: its depth, what it recorded, what it will tell.
    int m_editDepth = 0;
    DocumentChange m_edit;
    std::vector<std::pair<std::pair<int, int>, QRect>> m_pendingCells;
    std::set<std::pair<int, int>> m_pendingPages;
    std::set<int> m_pendingGrades;
    bool m_pendingMaster = false;
};

} // namespace vigilo
