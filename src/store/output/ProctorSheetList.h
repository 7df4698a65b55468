#pragma once

#include "store/model/SchoolYearDocument.h"
#include "store/files/Settings.h"

#include <QString>

#include <vector>

namespace vigilo {

// A period that can be printed: a column of the page with a subject, and the
// date caption of its exam day.
struct SheetPeriod {
    int column = 0;   // 1..14
    QString date;     // empty when the day has no date or the column lies before the first day
    QString subject;  // the abbreviation in row 1
    // How the period is listed for choosing: date, two spaces, subject.
    QString caption() const { return date + QStringLiteral("  ") + subject; }
    bool operator==(const SheetPeriod &) const = default;
};

// One printed sheet: one class in one period, naming one proctor.
struct ProctorSheet {
    int column = 0;        // the period's column, 1..14
    int pass = 1;          // 1, or 2 for the second set of a two-set subject
    int classNo = 0;       // 1..20
    int row = 0;           // the proctor's grid row, 2..31
    QString date;          // date caption of the period's day
    QString period;        // the period number within its day, as in row 0 ("１")
    QString subject;       // the printed subject name
    QString teacher;       // the proctor's name
    ClassRecord counts;    // boys, girls, total of the class
    int grade = 0;         // 1..3, printed with the class
    QString test;          // the page's name, which names the test
    bool replacement = false; // replaces a sheet of this class printed before ("差し替え")

    // Classes with boys or girls entered get the table split by sex.
    bool splitBySex() const { return counts.Boys != 0 || counts.Girls != 0; }
};

// The periods of a page that have a subject, in column order.
// Each day starts at a "１" in row 0; a column before the first one belongs
// to no day and gets an empty date.
std::vector<SheetPeriod> listSheetPeriods(const Page &page);

// The printed name of a subject abbreviation ("国" → "国　語"); other texts
// stay as they are. For "技/家" printed in two sets, pass 1 is "技　術" and
// pass 2 "家　庭".
QString printedSubjectName(const QString &abbreviation, int pass = 0);

// How many sets of sheets a subject prints: two for "技/家" and "保体" when
// their switches are on, otherwise one.
int sheetPasses(const QString &abbreviation, const PrintSettings &settings);

// The sheets of the chosen periods of a page of a grade, in print
// order: periods as given, then pass, then class, then the proctor's row.
// A row counts when it has a teacher and its cell reads as the class number.
// Each sheet names the grade and the page it comes from.
std::vector<ProctorSheet> listProctorSheets(const SchoolYearDocument &doc, int grade, int page,
                                           const PrintSettings &print, const std::vector<SheetPeriod> &periods);

} // namespace vigilo
