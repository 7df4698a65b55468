#pragma once

#include "printing/PrintJob.h"

#include <QString>

class QPainter;
class QPrinter;

namespace vigilo {

struct AbsenceNotice;

// "変更のお知らせ": one A4 page for the staff room board telling who takes
// the duties of a teacher absent on a test day. The heading, the grade and
// test, the day and periods, the absent teacher, then a table of the
// duties: period, class, subject and the replacement ("未定" when open).
class ChangeNoticePainter {
public:
    static const QString kTitle; // "変更のお知らせ"

    // Texts of the heading lines as they print.
    static QString testLine(const AbsenceNotice &notice);    // "1年　2学期期末"
    static QString whenLine(const AbsenceNotice &notice);    // "日　時　6/10(水)　1〜4時限"
    static QString teacherLine(const AbsenceNotice &notice); // "お休みの先生　田中　先生"

    // Draws the notice on the painter's device, whose top left is the
    // printable area's.
    static void draw(QPainter &painter, const AbsenceNotice &notice);
    // One page as one job.
    static PrintOutcome print(QPrinter &printer, const AbsenceNotice &notice);
    // "1年_期末_変更のお知らせ"
    static QString fileStem(const AbsenceNotice &notice);
};

} // namespace vigilo
