#pragma once

#include "store/files/Cp932.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace vigilo::test {

// Shift-JIS bytes of a plain text, for building fixtures. The mappings that
// matter are checked against literal bytes in the codec test.
inline QByteArray sj(const QString &text)
{
    const auto bytes = cp932().encode(text);
    if (!bytes)
        qFatal("fixture text has no Shift-JIS form");
    return *bytes;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

// Bytes as hex, so that a failed comparison shows where they differ.
inline QByteArray hex(const QByteArray &bytes) { return bytes.toHex(' '); }

} // namespace vigilo::test
