#pragma once

#include "store/Model.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace vigilo::fuzz {

// One data folder for the whole run, in memory where the system has one.
inline const QString &dataDir()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/vigilo-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/vigilo-fuzz-XXXXXX"));
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

inline Model freshModel()
{
    Model m;
    m.DataDir = dataDir();
    m.YearBaseName = QStringLiteral("監督2025");
    return m;
}

inline void writeInput(const QString &path, const std::uint8_t *data, std::size_t size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "cannot write the fuzz input\n");
        std::abort();
    }
}

inline QByteArray readBack(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

// A broken invariant is a finding: stop so that libFuzzer keeps the input.
inline void require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace vigilo::fuzz
