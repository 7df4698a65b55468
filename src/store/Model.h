#pragma once

#include "store/VigiloError.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace vigilo {

inline constexpr int kGrades = 3;
inline constexpr int kMaxClasses = 20;
inline constexpr int kTeachersPerGrade = 30;
inline constexpr int kRosterSize = kGrades * kTeachersPerGrade; // 90
inline constexpr int kMaxPages = 12;
inline constexpr int kRows = 32;
inline constexpr int kCols = 15;
inline constexpr int kDays = 3;   // exam days of a page

// The rows and columns of a page that have a role of their own.
inline constexpr int kPeriodRow = 0;       // period numbers of the exam days ("１", "２", ...)
inline constexpr int kSubjectRow = 1;      // the subject of each period
inline constexpr int kHeaderRows = 2;      // rows 0 and 1: frozen above the teachers
inline constexpr int kFirstTeacherRow = 2; // rows 2..31: one teacher each
inline constexpr int kNameCol = 0;         // teacher names (and the row captions)
inline constexpr int kFirstPeriodCol = 1;  // columns 1..14: one exam period each

// Limits of a class's sizes.
inline constexpr int kMaxBoysOrGirls = 50;
inline constexpr int kMaxTotal = 100;

// The name of a page the user has not named yet.
inline const QString kNewPageName = QStringLiteral("新規");

// Place of teacher i (1..30) of grade (1..3) in the roster of the school.
inline int RosterIndex(int grade, int i)
{
    return (checkRange(grade, 1, kGrades) - 1) * kTeachersPerGrade + checkRange(i, 1, kTeachersPerGrade) - 1;
}

struct ClassRecord {
    std::uint8_t GradeNo = 0;
    std::uint8_t ClassNo = 0;
    std::uint8_t Boys = 0;
    std::uint8_t Girls = 0;
    std::uint8_t Total = 0;
    bool operator==(const ClassRecord &) const = default;
};

struct PrintSettings {
    int PreviewLeft = 0;
    int PreviewTop = 0;
    int PreviewWidth = 300;
    int PreviewHeight = 600;
    int FontSize = 9;
    int CellWidth = 30;
    int CellHeight = 18;
    bool TwoSheetsHealthPE = false;
    bool TwoSheetsTechHome = false;
    bool operator==(const PrintSettings &) const = default;
};

using PageGrid = std::array<std::array<QString, kCols>, kRows>; // [row][col]
using DayCaptions = std::array<QString, kDays>;

// The data files of one school year, used to remember which of them must not
// be written back (they could not be read completely).
enum class DataFile { Roster, Classes, Pages1, Pages2, Pages3 };
inline DataFile pageFileOf(int grade)
{
    checkRange(grade, 1, kGrades);
    return static_cast<DataFile>(static_cast<int>(DataFile::Pages1) + grade - 1);
}

// The one school year the program works on. Owned by main() and handed by
// reference to every window. Checked accessors throw RangeError instead of
// touching memory outside the arrays.
class Model {
public:
    // --- where things live
    QString DataDir;          // directory of the data files, ends with a separator
    QString SettingsPath;     // full path of the settings file

    // --- the school year
    int SchoolYear = 0;
    QString YearBaseName;     // "監督" + SchoolYear
    int CurrentGrade = 1;     // 1..3

    std::array<int, kGrades> ClassCounts{};
    std::array<std::array<ClassRecord, kMaxClasses>, kGrades> ClassTable{};
    std::array<QString, kRosterSize> TeacherRoster;
    bool RosterChanged = false;

    // --- pages of the current grade
    QStringList PageNames{kNewPageName};
    std::array<PageGrid, kMaxPages> PageCells;
    std::array<DayCaptions, kMaxPages> PageExtras;
    int CurrentPage = 0;      // 0..11, see setCurrentPage

    // --- window places and palette captions (settings file)
    int WindowLeft = 0;
    int WindowTop = 0;
    int WindowHeight = 400;
    int NumberLeft = 0;
    int NumberTop = 0;
    int SubjectLeft = 0;
    int SubjectTop = 0;
    std::array<QString, 3> UserMarkTexts; // captions of user mark buttons 3, 4, 5
    PrintSettings printSettings;

    // --- files that could not be read completely this run; never written back
    std::array<bool, 5> unwritable{};
    bool isUnwritable(DataFile f) const { return unwritable[static_cast<int>(f)]; }
    void markUnwritable(DataFile f) { unwritable[static_cast<int>(f)] = true; }

    // --- checked access
    int classCount(int grade) const { return ClassCounts[checkRange(grade, 1, kGrades) - 1]; }
    ClassRecord &classRecord(int grade, int cls)
    {
        return ClassTable[checkRange(grade, 1, kGrades) - 1][checkRange(cls, 1, kMaxClasses) - 1];
    }
    const ClassRecord &classRecord(int grade, int cls) const
    {
        return ClassTable[checkRange(grade, 1, kGrades) - 1][checkRange(cls, 1, kMaxClasses) - 1];
    }
    // Teacher i (1..30) of grade g (1..3).
    QString &teacher(int grade, int i) { return TeacherRoster[RosterIndex(grade, i)]; }
    const QString &teacher(int grade, int i) const { return TeacherRoster[RosterIndex(grade, i)]; }
    QString &cell(int page, int row, int col)
    {
        return PageCells[checkRange(page, 0, kMaxPages - 1)][checkRange(row, 0, kRows - 1)]
                        [checkRange(col, 0, kCols - 1)];
    }
    const QString &cell(int page, int row, int col) const
    {
        return PageCells[checkRange(page, 0, kMaxPages - 1)][checkRange(row, 0, kRows - 1)]
                        [checkRange(col, 0, kCols - 1)];
    }
    QString &extra(int page, int day0)
    {
        return PageExtras[checkRange(page, 0, kMaxPages - 1)][checkRange(day0, 0, kDays - 1)];
    }
    const QString &extra(int page, int day0) const
    {
        return PageExtras[checkRange(page, 0, kMaxPages - 1)][checkRange(day0, 0, kDays - 1)];
    }
    void setCurrentPage(int p) { CurrentPage = checkRange(p, 0, kMaxPages - 1); }
    int pageCount() const { return static_cast<int>(PageNames.size()); }

    // --- file names (in DataDir)
    QString rosterPath() const { return DataDir + YearBaseName + QStringLiteral(".dat"); }
    QString classPath() const { return DataDir + YearBaseName + QStringLiteral(".cls"); }
    QString pagePath(int grade) const
    {
        return DataDir + YearBaseName + QStringLiteral(".da") + QString::number(checkRange(grade, 1, kGrades));
    }
    QString pageFileName(int grade) const
    {
        return YearBaseName + QStringLiteral(".da") + QString::number(checkRange(grade, 1, kGrades));
    }
};

} // namespace vigilo
