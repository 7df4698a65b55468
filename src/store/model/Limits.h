#pragma once

#include "store/model/VigiloError.h"

#include <QString>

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

using PageRow = std::array<QString, kCols>;
using PageGrid = std::array<PageRow, kRows>; // [row][col]
using DayCaptions = std::array<QString, kDays>;

} // namespace vigilo
