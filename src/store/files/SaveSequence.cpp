/*
 * Writes the school year's modified files and the program settings in a fixed order. The
 * document's modified flags pick the files, and a copy of the last written settings decides
 * whether the settings are due. run collects a Failure for each write that threw instead of
 * stopping. A file's flag is cleared only after its write succeeded, so a failed file is tried
 * again by the next run. m_writes counts successful writes across runs.
 */
#include "store/files/SaveSequence.h"

#include "store/files/DataFiles.h"
#include "store/files/Settings.h"
#include "store/files/SubjectsFile.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace vigilo {

namespace {

Q_LOGGING_CATEGORY(lcSave, "vigilo.save")

DataFile dataFileOf(DocumentFile file)
{
    // Maps each document file to the data file whose writability isDue checks; page files go
    // through pageFileOf with their grade number.
    switch (file) {
    case DocumentFile::Roster: return DataFile::Roster;
    case DocumentFile::Classes: return DataFile::Classes;
    case DocumentFile::Subjects: return DataFile::Subjects;
    case DocumentFile::Pages1: return pageFileOf(1);
    case DocumentFile::Pages2: return pageFileOf(2);
    case DocumentFile::Pages3: return pageFileOf(3);
    }
    // Reached only for a value outside the enumerators.
    return DataFile::Classes;
}

// The order in which hasUnsaved looks at the files; it stops at the first one due.
constexpr DocumentFile kOrder[] = {DocumentFile::Classes, DocumentFile::Roster, DocumentFile::Subjects,
                                   DocumentFile::Pages1,  DocumentFile::Pages2, DocumentFile::Pages3};

} // namespace

SaveSequence::SaveSequence(SchoolYearDocument &doc, YearFiles &files, ProgramSettings &settings)
    : m_doc(doc), m_files(files), m_settings(settings)
{
}

bool SaveSequence::isDue(DocumentFile file) const
{
    // A modified file whose data file is unwritable is not due, so it neither counts as unsaved
    // nor is written.
    return m_doc.isModified(file) && !m_files.isUnwritable(dataFileOf(file));
}

bool SaveSequence::hasUnsaved() const
{
    for (DocumentFile file : kOrder)
        if (isDue(file))
            return true;
    return false;
}

void SaveSequence::write(DocumentFile file)
{
    switch (file) {
    case DocumentFile::Roster: SaveRoster(m_doc, m_files); break;
    case DocumentFile::Classes: SaveClasses(m_doc, m_files); break;
    case DocumentFile::Subjects: SaveTeacherSubjects(m_doc, m_files); break;
    case DocumentFile::Pages1: SavePages(m_doc, m_files, 1); break;
    case DocumentFile::Pages2: SavePages(m_doc, m_files, 2); break;
    case DocumentFile::Pages3: SavePages(m_doc, m_files, 3); break;
    }
}

std::vector<SaveSequence::Failure> SaveSequence::run(const Hooks &hooks, bool complete)
{
    if (complete) {
        // A school year not written yet gets its classes and the grade the
        // teacher works on, as it always has at the close.
        if (!QFileInfo(m_files.classPath()).isFile())
            m_doc.setModified(DocumentFile::Classes);
        // Marks the shown grade's page file modified when it does not exist yet, so the loop below
        // creates it.
        if (!QFileInfo(m_files.pagePath(m_settings.grade)).isFile())
            m_doc.setModified(pagesFileOf(m_settings.grade));
    }
    // The hook runs before the settings are compared below, so window places it stores count as a
    // change in this run.
    if (hooks.storeWindows)
        hooks.storeWindows();

    // A new year's settings file comes with its first data file or the close.
    const bool dataDue = hasUnsaved();
    std::vector<Failure> failures;
    // On success it counts the write and returns true. On a VigiloError or any other
    // std::exception it logs, adds exactly one Failure and returns false, so the caller may adjust
    // failures.back().
    const auto attempt = [&](const QString &what, const auto &write) {
        try {
            write();
            ++m_writes;
            return true;
        } catch (const VigiloError &e) {
            qCWarning(lcSave, "%s not saved: %s", qUtf8Printable(what), qUtf8Printable(e.message()));
            failures.push_back({e.message(), true});
        } catch (const std::exception &e) {
            // Not a fault of the disk's: a bug. The teacher hears what failed,
            // the log what happened.
            qCCritical(lcSave, "%s not saved: %s", qUtf8Printable(what), e.what());
            failures.push_back({QStringLiteral("%1 を保存できませんでした（プログラムの内部エラー）。").arg(what), true});
        }
        return false;
    };
    for (DocumentFile file : {DocumentFile::Classes, DocumentFile::Roster, DocumentFile::Subjects}) {
        if (isDue(file) && attempt(m_files.fileName(dataFileOf(file)), [&] { write(file); }))
            m_doc.setSaved(file);
    }
    // Due when not given up and either no settings are known from the file or they differ from the
    // copy last written.
    const bool settingsDue = !m_settingsGivenUp && (!m_savedSettings || !(*m_savedSettings == m_settings));
    // While the file's state is unknown, the settings wait for a complete run or a due data file;
    // once known, any change is written.
    if (settingsDue && (complete || dataDue || m_savedSettings)) {
        // The snapshot written is what gets remembered, so m_savedSettings matches the file.
        const ProgramSettings written = m_settings;
        if (attempt(m_settings.path, [&] { SaveSettings(written); })) {
            m_savedSettings = written;
        } else if (QFileInfo(m_settings.path).isDir()) {
            // A folder where the settings file belongs stays there however
            // often the teacher tries: say it once and let it go.
            failures.back().retryable = false;
            m_settingsGivenUp = true;
        }
    }
    // Page files come after the settings, as the last step of the sequence.
    for (DocumentFile file : {DocumentFile::Pages1, DocumentFile::Pages2, DocumentFile::Pages3}) {
        if (isDue(file) && attempt(m_files.fileName(dataFileOf(file)), [&] { write(file); }))
            m_doc.setSaved(file);
    }
    return failures;
}

bool SaveSequence::anyRetryable(const std::vector<Failure> &failures)
{
    // An empty list gives false.
    for (const Failure &f : failures) {
        if (f.retryable)
            return true;
    }
    return false;
}

QStringList SaveSequence::messages(const std::vector<Failure> &failures)
{
    QStringList lines;
    for (const Failure &f : failures)
        lines << f.message;
    return lines;
}

} // namespace vigilo
