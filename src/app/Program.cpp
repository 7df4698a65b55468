#include "app/Program.h"

#include "widgets/DeferredIconStyle.h"
#include "widgets/Fonts.h"
#include "app/FolderGuard.h"
#include "app/MainWindow.h"
#include "app/ShutdownSignals.h"
#include "app/VigiloApplication.h"
#include "store/files/DataFolderLock.h"
#include "store/files/FileAccess.h"
#include "store/model/Limits.h"
#include "store/model/SchoolYear.h"
#include "store/files/Settings.h"
#include "widgets/Messenger.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QStyle>
#include <QTimer>
#include <QTranslator>

namespace vigilo {

bool LoadQtJapanese(VigiloApplication &app)
{
    auto *translator = new QTranslator(&app);
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // Beside the program first (a copied Windows folder), then Qt's own.
    const QString dirs[] = {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString &dir : dirs) {
        if (translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"), dir))
            return QCoreApplication::installTranslator(translator);
    }
    delete translator;
    return false;
}

int RunProgram(VigiloApplication &app, Messenger &messenger, const QString &programFilePath,
               const std::function<void(MainWindow &)> &started, const QDate &today)
{
    IgnoreFileSizeSignal();
    if (!LoadQtJapanese(app))
        qInfo("Qt's Japanese translations (qtbase_ja.qm) are not installed");
    InstallFontSubstitutions();
    app.setStyle(new DeferredIconStyle(app.style()->name()));

    const QString yearBase = YearBaseNameFor(SchoolYearFor(today));
    const AppPaths paths = ResolveAppPaths(programFilePath, yearBase);

    // Nothing is read or written before the lock: a second copy must leave
    // the files exactly as the first one has them.
    FolderGuard guard(paths);
    const DataFolderLock::State state = guard.state();
    if (state == DataFolderLock::State::HeldByOther) {
        guard.wakeRunning();
        messenger.info(nullptr, AlreadyOpenMessage(paths.dataDir, guard.holder()));
        return 1;
    }
    if (state == DataFolderLock::State::Locked) {
        for (const QString &name : removeStrayTemporaries(paths.dataDir, DataFileNames(yearBase, paths)))
            qInfo("removed %s, left behind by a save that was interrupted",
                  qUtf8Printable(QDir::toNativeSeparators(paths.dataDir + name)));
    }

    // The signals are caught before the window exists: a log-out while a
    // start-up message is open must still end through the closing sequence.
    // Until the event loop runs, a request only dismisses the boxes (again
    // and again, as start-up may open another) and is carried out once the
    // window is whole.
    ShutdownSignals shutdownSignals;
    MainWindow *running = nullptr;
    bool closeRequested = false;
    QTimer dismisser;
    dismisser.setInterval(50);
    QObject::connect(&dismisser, &QTimer::timeout, [] { DismissOpenWindows(nullptr); });
    QObject::connect(&shutdownSignals, &ShutdownSignals::closeRequested, [&](int number) {
        qInfo("signal %d: closing", number);
        if (running) {
            running->closeForSystem();
            return;
        }
        closeRequested = true;
        DismissOpenWindows(nullptr);
        dismisser.start();
    });

    MainWindow window(paths, messenger, today);
    const auto closedOnRequest = [&] {
        if (!closeRequested)
            return false;
        dismisser.stop();
        closeRequested = false;
        return window.closeForSystem();
    };
    if (closedOnRequest())
        return 0;
    guard.listen();
    QObject::connect(&guard, &FolderGuard::woken, &window, [&window] {
        qInfo("another copy was started on these files: this window comes to the front");
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
        window.raise();
        window.activateWindow();
    });
    // Saved into another folder, the program works there: the lock and the
    // beacon go with it.
    window.setFolderMover([&guard](const AppPaths &to) { return guard.moveTo(to); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager &manager) {
                         const bool mayAsk = manager.allowsInteraction();
                         window.saveForSession(mayAsk);
                         if (mayAsk)
                             manager.release();
                     },
                     Qt::DirectConnection);

    window.show();
    if (started)
        started(window);
    if (closedOnRequest())
        return 0;
    running = &window;
    return app.exec();
}

} // namespace vigilo
