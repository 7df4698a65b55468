#pragma once

#include "printing/PrintFrame.h"

#include <QPointF>
#include <QString>

#include <vector>

class QPaintDevice;
class QPainter;

namespace vigilo {

struct DutySlip;

// Draws the teachers' own slips, four to a sheet (two across, two down) in
// the printable area, with dashed cut lines between them.
class DutySlipPainter {
public:
    static constexpr int kSlipsPerSheet = 4;
    static constexpr float kLineHeight = 6.0f;   // mm, one line of the list
    static constexpr float kListTop = 29.0f;     // mm from the slip's top
    static constexpr float kFooterHeight = 16.0f;

    // One line of a slip's list.
    struct Line {
        enum Kind { Day, Entry, More, Nothing } kind = Entry;
        QString first;   // the date, the period ("１校時"), or the note
        QString subject;
        QString place;   // "3組" or the mark
        bool operator==(const Line &) const = default;
    };

    // The slip's lines for a list of the given height in mm. What does not
    // fit ends in a line "ほか n 件" counting the entries left out.
    static std::vector<Line> lines(const DutySlip &slip, float listHeight);

    // The middle of the paper, where the cut lines go, in mm from the
    // printable area's top-left corner; the area's middle on a device that
    // is not a printer.
    static QPointF paperMiddle(const QPaintDevice &device);
    // Size of one slip in mm on the device.
    static float slipWidth(const QPaintDevice &device);
    static float slipHeight(const QPaintDevice &device);
    // The frame of slip index (0..3) of a sheet.
    static PrintFrame slipFrame(const QPaintDevice &device, int index);

    static void drawCutLines(QPainter &painter);
    // Slip index (0..3) of the sheet; caption names what the slips cover.
    static void draw(QPainter &painter, int index, const DutySlip &slip, const QString &caption);
};

} // namespace vigilo
