#pragma once

#include "printing/PrintFrame.h"

class QPaintDevice;
class QPainter;

namespace vigilo {

struct ProctorSheet;

// Draws the proctor sheet: the printed form (boxes, enrolment and absentee
// tables, labels) and the data of one class in one period.
class ProctorSheetPainter {
public:
    static constexpr float kWidth = 130.0f;  // mm
    static constexpr float kHeight = 230.0f; // mm

    // The frame that centres one sheet on the device's page. Its offsets are
    // negative when the page is smaller than the sheet.
    static PrintFrame centredFrame(const QPaintDevice &device);
    // Whether a whole sheet fits on the device's page.
    static bool fitsOn(const QPaintDevice &device);

    // The form, then the data on it. The data name the test under the title
    // and the grade in the class box, so that sheets of the same class of
    // two grades or two tests cannot be mixed up.
    static void draw(QPainter &painter, const PrintFrame &frame, const ProctorSheet &sheet);
    static void drawForm(QPainter &painter, const PrintFrame &frame, bool splitBySex);
    static void fill(QPainter &painter, const PrintFrame &frame, const ProctorSheet &sheet);

    // The character size of the proctor's name: names wider than a few
    // device pixels at 10 mm are stretched over the 32 mm slot by their
    // CP932 length (a name of two full-width characters prints at 16 mm).
    static float teacherNameSize(QPainter &painter, const PrintFrame &frame, const QString &name);
};

} // namespace vigilo
