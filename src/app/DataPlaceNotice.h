#pragma once

#include "store/files/Settings.h"

#include <QString>

#include <functional>

class QWidget;

namespace vigilo {

class MainWindow;
class Messenger;

// On the first start of a program that keeps its data beside itself (a build
// folder, a copied folder), the teacher is told where the school year will
// be kept: deleting or replacing that folder deletes the data too. Empty
// when there is nothing to say: the settings file is already there, or the
// data go to the per-user folder of an installed program.
QString dataPlaceNotice(const AppPaths &paths, const QString &programFilePath);

void tellDataPlace(const AppPaths &paths, const QString &programFilePath, Messenger &messenger,
                   QWidget *parent);

// For the start of the program: tells it over the shown main window, with
// the folder the window has loaded from.
std::function<void(MainWindow &)> dataPlaceTeller(Messenger &messenger, const QString &programFilePath);

} // namespace vigilo
