#include "app/CommandLine.h"

#include "app/Version.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace vigilo {

QString versionText()
{
    return QStringLiteral("Vigilo %1\n").arg(QLatin1String(kProgramVersion));
}

QString usageText()
{
    return QStringLiteral(
        "使い方: vigilo [オプション]\n"
        "\n"
        "中学校の定期テストの監督割り当てを作り、監督表と考査時間割を印刷します。\n"
        "オプションなしで起動すると、ウィンドウが開きます。\n"
        "\n"
        "  -h, --help       この説明を表示して終了します\n"
        "  -v, --version    バージョンを表示して終了します\n"
        "\n"
        "データと設定は、プログラムのフォルダーに書き込めるときはそこに、\n"
        "書き込めないとき（インストールした場合）は利用者ごとのデータフォルダーに保存されます。\n");
}

CommandLineRequest readCommandLine(const QStringList &arguments)
{
    // The first argument is the program itself. Qt's own options may come
    // first (vigilo -platform offscreen --version), so every argument is looked at.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--"))
            break;
        if (a == QLatin1String("--help") || a == QLatin1String("-h") || a == QLatin1String("-?")
            || a == QLatin1String("/?"))
            return {true, 0, usageText()};
        if (a == QLatin1String("--version") || a == QLatin1String("-v"))
            return {true, 0, versionText()};
    }
    return {};
}

std::optional<int> handleCommandLine(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLineRequest request = readCommandLine(arguments);
    if (!request.exit)
        return std::nullopt;
#ifdef Q_OS_WIN
    // A windowed program has no console of its own: print into the one it
    // was started from, in UTF-8.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        SetConsoleOutputCP(CP_UTF8);
    }
#endif
    const QByteArray bytes = request.text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    return request.exitCode;
}

} // namespace vigilo
