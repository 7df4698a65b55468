#pragma once

#include <QIcon>
#include <QPixmap>

namespace vigilo::AppIcons {

// One drawn set: a kanji on a coloured tile, so the buttons read at a glance
// for Japanese users and need no image files beside the program.
QIcon program();
QIcon exit();
QIcon settings();
QIcon save();
QIcon addPage();
QIcon deletePage();
QIcon pageName();
QIcon dates();
QIcon subjects();
QIcon timetable();
QIcon sheets();
QIcon deleteName();
QIcon pickName();
QIcon coverageCheck();
QIcon dutyCounts();
QIcon dutySlips();
QIcon exportCsv();
QIcon undo();
QIcon redo();
QIcon autoFill();
QIcon patrolList();

} // namespace vigilo::AppIcons
