/*
 * Paints the timetable heading with the printout's own drawTimetableHeading at one preview scale
 * for both axes, on white. setContent stores the page, layout and scale and schedules a repaint; a
 * scale of zero or less paints nothing.
 */
#include "printing/TimetableHeading.h"

#include "printing/PrintFrame.h"

#include <QPainter>

namespace vigilo {

TimetableHeading::TimetableHeading(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white); // paper
    setPalette(pal);
}

void TimetableHeading::setContent(const TimetablePage &page, const TimetableDrawing &drawing, double pixelsPerMm)
{
    m_page = page;
    m_drawing = drawing;
    m_pixelsPerMm = pixelsPerMm;
    update();
}

void TimetableHeading::paintEvent(QPaintEvent *)
{
    if (m_pixelsPerMm <= 0)
        return;
    QPainter painter(this);
    PrintFrame frame;
    frame.pixelsPerMmX = m_pixelsPerMm;
    frame.pixelsPerMmY = m_pixelsPerMm;
    drawTimetableHeading(painter, frame, m_page, m_drawing);
}

} // namespace vigilo
