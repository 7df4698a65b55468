// The program as main.cpp starts it, on the folder given as the first
// argument, ending when its main window has been painted.
#include "DataSetWriter.h"
#include "FirstPaintExit.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "app/VigiloApplication.h"
#include "widgets/Messenger.h"

#include <QDir>

int main(int argc, char **argv)
{
    vigilo::VigiloApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return 2;
    vigilo::bench::FirstPaintExit exit([](QWidget *w) { return qobject_cast<vigilo::MainWindow *>(w) != nullptr; });
    vigilo::BoxMessenger messenger;
    // The program looks for its files beside its own path.
    const QString programPath = QDir(args.at(1)).filePath(QStringLiteral("vigilo"));
    return vigilo::RunProgram(app, messenger, programPath, {}, vigilo::bench::kBenchToday);
}
