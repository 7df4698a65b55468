#pragma once

#include "widgets/GridWidget.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QString>
#include <QTest>
#include <QToolTip>

// The tooltip a grid shows for a cell, as the pointer resting on it would
// bring up. A tooltip fades out: the one before is waited away first.
inline QString gridToolTipAt(vigilo::GridWidget &grid, int col, int row)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("(an earlier tooltip stays)");
    QWidget *viewport = grid.viewport();
    const QPoint pos = grid.cellRect(col, row).center();
    QHelpEvent event(QEvent::ToolTip, pos, viewport->mapToGlobal(pos));
    QCoreApplication::sendEvent(viewport, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}
