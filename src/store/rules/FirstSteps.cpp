/*
 * Works out which first-test steps already show in the document's data for one grade and its shown
 * page, in a single scan of the roster, the page's captions, its header rows and its teacher
 * cells. Each flag is set on the first sign of its step. The test-name rule can then clear
 * ExamDays, and Absences is decided last from marks or class numbers.
 */
#include "store/rules/FirstSteps.h"

#include "store/model/SchoolYearDocument.h"

namespace vigilo {

namespace {

// Accepts only integers from 1 to kMaxClasses, whatever the grade's own class count; a mark or an
// empty cell fails toInt.
bool isClassNumber(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 1 && n <= kMaxClasses;
}

} // namespace

FirstStepsDone FirstStepsDoneIn(const SchoolYearDocument &doc, int grade, int page)
{
    // Zero-initialised, so Check and Print are never set and stay false.
    FirstStepsDone done{};
    const auto at = [](FirstStep step) { return static_cast<int>(step); };
    done[at(FirstStep::Classes)] = doc.classCount(grade) > 0;
    for (int i = 1; i <= kTeachersPerGrade; ++i) {
        if (!doc.roster()[RosterIndex(grade, i)].trimmed().isEmpty())
            done[at(FirstStep::Roster)] = true;
    }
    const Page &shown = doc.page(grade, page);
    for (const QString &caption : shown.captions) {
        if (!caption.trimmed().isEmpty())
            done[at(FirstStep::ExamDays)] = true;
    }
    bool marked = false;
    for (int col = kFirstPeriodCol; col < kCols; ++col) {
        if (!shown.cells[kPeriodRow][col].trimmed().isEmpty())
            done[at(FirstStep::ExamDays)] = true;
        if (!shown.cells[kSubjectRow][col].trimmed().isEmpty())
            done[at(FirstStep::Subjects)] = true;
        for (int row = kFirstTeacherRow; row < kRows; ++row) {
            const QString &text = shown.cells[row][col];
            // For example "3" in a teacher row sets Duties, while "×" in a column with a subject
            // sets marked.
            if (isClassNumber(text))
                done[at(FirstStep::Duties)] = true;
            else if (!text.trimmed().isEmpty() && !shown.cells[kSubjectRow][col].isEmpty())
                marked = true;
        }
    }
    // Outputs are headed by the test's name: "新規" is not one yet.
    if (shown.name.trimmed().isEmpty() || shown.name == kNewPageName)
        done[at(FirstStep::ExamDays)] = false;
    // A class number also completes Absences, so a school with no absences to enter can move on.
    done[at(FirstStep::Absences)] = marked || done[at(FirstStep::Duties)];
    return done;
}

} // namespace vigilo
