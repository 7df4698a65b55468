#pragma once

#include "printing/PrintJob.h"
#include "store/rules/Patrols.h"

#include <QString>
#include <QStringList>

#include <vector>

class QPaintDevice;
class QPainter;
class QPrinter;

namespace vigilo {

// What the patrol list of one page prints: its heading and every period
// with a subject, with the teachers who go round the classrooms then.
struct PatrolSheet {
    QString title;                      // "1年 第2回定期考査 巡回表"
    std::vector<PatrolPeriod> periods;  // left to right
};
// The sheet of page `page` of a grade.
PatrolSheet PatrolSheetOf(const SchoolYearDocument &doc, int grade, int page);

// "巡回表": one page, a table of the periods (date, period, subject and the
// patrolling teachers) under the heading. The table is laid out in
// millimetres on the device's whole area; when the names do not fit the
// page, the text is made smaller until they do, so that the list stays on
// one sheet and no name is cut or broken over two lines.
class PatrolListPainter {
public:
    static const QString kJobTitle;  // "巡回表"
    static const QString kNobody;    // "（なし）": a period nobody patrols

    // One line of the table as it reads.
    struct Row {
        QString date;        // shown at the first period of a day only
        QString period;      // "２校時"; empty before the first day
        QString subject;
        QStringList teachers;
        bool startsDay = false;  // a day begins here (a stronger rule above)
        bool operator==(const Row &) const = default;
    };
    static std::vector<Row> rows(const std::vector<PatrolPeriod> &periods);

    // Where everything goes on a device, in mm from its top-left corner.
    struct PlacedRow {
        float top = 0;
        float height = 0;
        std::vector<QStringList> nameLines;  // the teachers, line by line
    };
    struct Layout {
        float width = 0;       // the device's area
        float height = 0;
        float titleSize = 0;   // character sizes
        float textSize = 0;
        float tableTop = 0;
        float tableBottom = 0;
        float columns[5] = {}; // left edges of date, period, subject, teachers; the right edge
        std::vector<PlacedRow> rows;
        bool fits = false;     // the table ends above the bottom of the area
    };
    static Layout layout(QPaintDevice &device, const PatrolSheet &sheet);

    static void draw(QPainter &painter, const PatrolSheet &sheet);

    // The sheet as one print job on printer.
    static PrintOutcome print(QPrinter &printer, const PatrolSheet &sheet);
};

} // namespace vigilo
