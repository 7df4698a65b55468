/*
 * Builds the first-start notice that says where the data are kept and shows it through the
 * Messenger. dataPlaceTeller wraps tellDataPlace in a callback. That callback takes the data
 * folder and the settings path from the window's PageEditor at the moment it runs.
 */
#include "app/DataPlaceNotice.h"

#include "app/MainWindow.h"
#include "editor/PageEditor.h"
#include "widgets/Messenger.h"

#include <QDir>
#include <QFileInfo>

namespace vigilo {

QString dataPlaceNotice(const AppPaths &paths, const QString &programFilePath)
{
    if (QFileInfo::exists(paths.settingsPath))
        return {};
    const QString programDir = QFileInfo(programFilePath).absoluteDir().canonicalPath();
    const QString dataDir = QDir(paths.dataDir).canonicalPath();
    // canonicalPath is empty for a folder that does not exist, so a missing program folder gives
    // no notice. Comparing canonical paths lets two spellings of one folder match.
    if (programDir.isEmpty() || dataDir != programDir)
        return {};
    return QStringLiteral("Vigilo のデータ（教師名簿、クラス、監督表、設定）は、"
                          "プログラムと同じ次のフォルダーに保存されます。\n\n%1\n\n"
                          "このフォルダーを消したり入れ替えたりすると、データも消えます。"
                          "別のパソコンへ移すときは、このフォルダーごとコピーしてください。")
        .arg(QDir::toNativeSeparators(dataDir));
}

void tellDataPlace(const AppPaths &paths, const QString &programFilePath, Messenger &messenger,
                   QWidget *parent)
{
    const QString text = dataPlaceNotice(paths, programFilePath);
    if (!text.isEmpty())
        messenger.info(parent, text);
}

std::function<void(MainWindow &)> dataPlaceTeller(Messenger &messenger, const QString &programFilePath)
{
    // The messenger is captured by reference, so it must outlive the returned function; the
    // program path is captured by value.
    return [&messenger, programFilePath](MainWindow &window) {
        if (window.welcomePanel())
            return; // the welcome names the folder
        const PageEditor &pages = window.pages();
        tellDataPlace(AppPaths{pages.files().dataDir(), pages.settings().path, {}}, programFilePath, messenger,
                      &window);
    };
}

} // namespace vigilo
