#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vigilo {

// Reading and replacing whole files with the system's error number at hand,
// so that every failure a teacher can meet is told in Japanese, naming the
// file and what to do.

// Japanese reason and advice for a system error number (errno values; the
// C runtime uses the same numbers on Windows). forWriting changes the advice
// and what a missing path means (a vanished folder rather than a file).
QString systemErrorReason(int err, bool forWriting);
QString systemErrorAdvice(int err, bool forWriting);

// "'path' を読み込めませんでした: reason。advice" and its saving twin.
QString readFailureMessage(const QString &path, int err);
QString saveFailureMessage(const QString &path, const QString &reason);
QString saveFailureMessage(const QString &path, int err);

// The whole file; throws VigiloError(readFailureMessage) when it cannot be
// opened or read (also when a folder stands in its place).
QByteArray readWholeFile(const QString &path);

// Replaces path by bytes through a temporary file beside it, named like the
// file plus "." and six letters or digits. The data reach the disk before
// the rename, and the folder after it, so neither a crash nor a power cut
// leaves anything but the old or the new bytes. Throws VigiloError
// (saveFailureMessage) and leaves the old file untouched on failure.
void replaceFile(const QString &path, const QByteArray &bytes);

// Puts the closed file from in the place of to, replacing it in one step;
// 0 or the system's error number (EBUSY: another program holds to open).
int renameOver(const QString &from, const QString &to);

// 0 when a file can be created in dir, otherwise the system's error number.
int probeWritable(const QString &dir);

// Removes the temporary files of an interrupted replaceFile beside each of
// fileNames in dir: exactly "<name>.XXXXXX", and only when <name> itself is
// there and complete (non-empty and ending with a line break). Returns what
// was removed, as file names.
QStringList removeStrayTemporaries(const QString &dir, const QStringList &fileNames);

} // namespace vigilo
