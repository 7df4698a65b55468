#include "app/CommandLine.h"

#include "app/Version.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shellapi.h>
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

#ifdef Q_OS_WIN
namespace {

// A windowed program has no console of its own. Output goes where the
// starter put it: a pipe or a file gets the same UTF-8 bytes as on other
// systems, the console of the starting prompt gets the text itself (no code
// page in between), and a start from Explorer or a shortcut gets a box.
void showOnWindows(const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const auto writeConsole = [&](HANDLE console) {
        DWORD written = 0;
        return WriteConsoleW(console, lines.utf16(), DWORD(lines.size()), &written, nullptr) != 0;
    };
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN) {
        if (GetConsoleMode(out, &mode) && writeConsole(out))
            return;
        const QByteArray bytes = text.toUtf8();
        DWORD written = 0;
        if (WriteFile(out, bytes.constData(), DWORD(bytes.size()), &written, nullptr))
            return;
    }
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr);
        const bool shown = console != INVALID_HANDLE_VALUE && writeConsole(console);
        if (console != INVALID_HANDLE_VALUE)
            CloseHandle(console);
        FreeConsole();
        if (shown)
            return;
    }
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t *>(lines.utf16()), L"Vigilo", MB_OK | MB_ICONINFORMATION);
}

} // namespace
#endif

std::optional<int> handleCommandLine(int argc, char **argv)
{
    QStringList arguments;
#ifdef Q_OS_WIN
    // argv is in the ANSI code page: a file name outside it would be lost.
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    int count = 0;
    if (wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments << QString::fromWCharArray(wide[i]);
        LocalFree(wide);
    }
#else
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
#endif
    const CommandLineRequest request = readCommandLine(arguments);
    if (!request.exit)
        return std::nullopt;
#ifdef Q_OS_WIN
    showOnWindows(request.text);
#else
    const QByteArray bytes = request.text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
#endif
    return request.exitCode;
}

} // namespace vigilo
