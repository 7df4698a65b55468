#pragma once

#include "store/Settings.h"

#include <QString>

class QWidget;

namespace vigilo {

class Messenger;

// On the first start of a program that keeps its data beside itself (a build
// folder, a copied folder), the teacher is told where the school year will
// be kept: deleting or replacing that folder deletes the data too. Empty
// when there is nothing to say: the settings file is already there, or the
// data go to the per-user folder of an installed program.
QString dataPlaceNotice(const AppPaths &paths, const QString &programFilePath);

void tellDataPlace(const AppPaths &paths, const QString &programFilePath, Messenger &messenger,
                   QWidget *parent);

} // namespace vigilo
