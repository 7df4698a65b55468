#pragma once

#include "store/Model.h"

#include <QString>

namespace vigilo {

// The five data files of a school year (roster, classes, one page file per
// grade). Readers throw VigiloError with the user's message; on failure the
// model keeps what was stored before the error and the file is marked
// unwritable in the model, so that partly read data never overwrites it.
// Writers go through a temporary file and throw VigiloError naming the file
// and the reason; a file marked unwritable is skipped without writing.
// Messages of the readers: "'%s' は整数ではありません", "範囲チェックエラー", or
// the input/output texts ("ファイルへのアクセスが拒否されました", "I/O エラー (n)", ...).

void LoadRoster(Model &m);
void LoadClasses(Model &m);

enum class PagesLoad { Loaded, NotFound };
// Replaces the pages with those of grade g's page file. When the file does not
// exist: StartWithOneNewPage, and NotFound is returned (the caller tells the user with
// PageFileNotFoundMessage). After an error the pages are cleared and
// PageNames holds the names read so far: none for an empty or unreadable file,
// 13 when a 13th page stopped the reading; CurrentPage is left as it was.
PagesLoad LoadPages(Model &m, int grade);
QString PageFileNotFoundMessage(const Model &m, int grade);

void SavePages(const Model &m, int grade);
void SaveClasses(const Model &m);
void SaveRoster(const Model &m);

// Writes bytes to path through a temporary file; throws VigiloError naming the
// file and the reason. Exposed for the settings file and for tests.
void WriteFileSafely(const QString &path, const QByteArray &bytes);

} // namespace vigilo
