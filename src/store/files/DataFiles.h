#pragma once

#include "store/model/SchoolYearDocument.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vigilo {

// The data files of one school year. The teachers' subjects have a file of
// their own, so that the roster's stays as it always was.
enum class DataFile { Roster, Classes, Pages1, Pages2, Pages3, Subjects };
DataFile pageFileOf(int grade);

// Where the school year's files live, and which of them were read only in
// part this run: those are never written back.
class YearFiles {
public:
    YearFiles() = default;
    YearFiles(const QString &dataDir, const QString &baseName) : m_dataDir(dataDir), m_baseName(baseName) {}

    const QString &dataDir() const { return m_dataDir; } // ends with a separator
    const QString &baseName() const { return m_baseName; }
    void setDataDir(const QString &dir) { m_dataDir = dir; }
    void setBaseName(const QString &baseName) { m_baseName = baseName; }

    QString fileName(DataFile file) const;
    QString path(DataFile file) const { return m_dataDir + fileName(file); }
    QString rosterPath() const { return path(DataFile::Roster); }
    QString classPath() const { return path(DataFile::Classes); }
    QString pagePath(int grade) const { return path(pageFileOf(grade)); }
    QString pageFileName(int grade) const { return fileName(pageFileOf(grade)); }
    QString subjectsPath() const { return path(DataFile::Subjects); }

    bool isUnwritable(DataFile f) const { return m_unwritable[static_cast<int>(f)]; }
    void markUnwritable(DataFile f) { m_unwritable[static_cast<int>(f)] = true; }
    // Whether a grade has pages of its own: its file was there at the start
    // or has been written since. A grade without one has never been planned.
    bool hasPageFile(int grade) const { return m_pageFiles[checkRange(grade, 1, kGrades) - 1]; }
    void setHasPageFile(int grade) { m_pageFiles[checkRange(grade, 1, kGrades) - 1] = true; }
    // The folder is known to take no file (the start found it read-only).
    bool folderReadOnly() const { return m_folderReadOnly; }
    void setFolderReadOnly(bool readOnly) { m_folderReadOnly = readOnly; }

private:
    QString m_dataDir;
    QString m_baseName;
    std::array<bool, 6> m_unwritable{};
    std::array<bool, kGrades> m_pageFiles{};
    bool m_folderReadOnly = false;
};

// What is wrong with a file that could not be read completely: the file,
// and for its content the line (1-based) and the field.
struct ReadError {
    QString file;   // the file's name, or its path for an input/output error
    int line = 0;   // 0: the file as a whole
    QString field;  // "学級数", "男子", ...; empty when no field is to blame
    QString reason; // "'x' は整数ではありません", "25 は 0〜20 の範囲外です"
    bool inputOutput = false; // the file could not be read at all; reason names it
    // "監督2026.cls の 1 行目: 学級数 25 は 0〜20 の範囲外です", or for the file
    // as a whole "監督2026.da1: ページがひとつもありません"; an input or output
    // error is its reason alone, which names the file already.
    QString message() const;
};

// Readers take the bytes of a file and its name for their messages. They
// never throw on content: what could be read comes back with the first error.
struct RosterRead {
    Roster roster;
    std::optional<ReadError> error;
};
RosterRead ReadRoster(const QByteArray &bytes, const QString &fileName);

struct ClassesRead {
    ClassCounts counts{};
    ClassTable table{};
    std::optional<ReadError> error;
};
// Class counts are 0..kMaxClasses; a count out of range stops the reading
// and leaves that grade and the later ones without classes.
ClassesRead ReadClasses(const QByteArray &bytes, const QString &fileName);

struct PagesRead {
    std::vector<Page> pages; // at most kMaxPages
    std::optional<ReadError> error;
};
// A file of no page at all, or of more than kMaxPages, is an error; the
// pages read before it are returned.
PagesRead ReadPages(const QByteArray &bytes, const QString &fileName);

// The same from the files of the year into the document. A file that is
// missing reads as nothing (the document keeps what it holds); a file with an
// error gives the document what was read of it and is marked unwritable.
std::optional<ReadError> LoadRoster(SchoolYearDocument &doc, YearFiles &files);
std::optional<ReadError> LoadClasses(SchoolYearDocument &doc, YearFiles &files);

enum class PagesLoad { Loaded, NotFound, Failed };
struct PagesLoadResult {
    PagesLoad outcome = PagesLoad::Loaded;
    std::optional<ReadError> error; // with Failed
};
// Grade g's pages from its page file. A missing file gives the grade one new
// page (NotFound); after an error the grade keeps the pages read before it,
// or one new page when there were none.
PagesLoadResult LoadPages(SchoolYearDocument &doc, YearFiles &files, int grade);
QString PageFileNotFoundMessage(const YearFiles &files, int grade);

// Writers go through a temporary file and throw VigiloError naming the file
// and the reason; a file marked unwritable is skipped without writing.
QByteArray PagesFileBytes(const SchoolYearDocument &doc, int grade, const QString &path);
void SavePages(const SchoolYearDocument &doc, YearFiles &files, int grade);
void SaveClasses(const SchoolYearDocument &doc, const YearFiles &files);
void SaveRoster(const SchoolYearDocument &doc, const YearFiles &files);

// Writes bytes to path through a temporary file; throws VigiloError naming the
// file and the reason. Exposed for the settings file and for tests.
void WriteFileSafely(const QString &path, const QByteArray &bytes);

} // namespace vigilo
