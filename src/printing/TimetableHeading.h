#pragma once

#include "printing/TimetablePrinter.h"

#include <QWidget>

namespace vigilo {

// The top of the timetable's paper in the preview: the title and the dates
// over their days, drawn by the printout's own routine at the preview's
// scale, so that they show as they will print.
class TimetableHeading : public QWidget {
    Q_OBJECT
public:
    explicit TimetableHeading(QWidget *parent = nullptr);

    // The page and its layout on paper; pixelsPerMm is the preview's scale
    // (the preview grid's width stands for the printable width).
    void setContent(const TimetablePage &page, const TimetableDrawing &drawing, double pixelsPerMm);
    const TimetablePage &page() const { return m_page; }
    const TimetableDrawing &drawing() const { return m_drawing; }
    double pixelsPerMm() const { return m_pixelsPerMm; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TimetablePage m_page;
    TimetableDrawing m_drawing;
    double m_pixelsPerMm = 1;
};

} // namespace vigilo
