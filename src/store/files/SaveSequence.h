#pragma once

#include "store/files/DataFiles.h"
#include "store/files/Settings.h"
#include "store/model/SchoolYearDocument.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vigilo {

// Brings the files up to the document, in the order of the close: the class
// file, the roster, the teachers' subjects, the settings, the page files of
// the grades. A file is written only when its content changed since it was
// last read or written (the document knows which; the settings are compared
// with what was last written), never when it was read only in part. A file
// that fails stays due and is tried again by the next run. The autosave,
// the explicit save, the close and a close asked for by the system all run
// the one sequence the main window keeps.
class SaveSequence {
public:
    struct Hooks {
        std::function<void()> storeWindows; // palette and window places -> settings
    };
    struct Failure {
        QString message;
        bool retryable = true; // false when trying again cannot help
    };

    SaveSequence(SchoolYearDocument &doc, YearFiles &files, ProgramSettings &settings);

    // The settings as their file holds them (just read).
    void setSettingsSaved(const ProgramSettings &asInFile) { m_savedSettings = asInFile; }

    // Writes what is due. A complete run (the explicit save, the close) also
    // makes the files a new school year has not written yet: the classes,
    // the page file of the grade shown and the settings.
    std::vector<Failure> run(const Hooks &hooks = {}, bool complete = false);
    // Whether anything is not in its file yet (files read only in part
    // excepted: they are never written).
    bool hasUnsaved() const;
    // Files written so far.
    int writeCount() const { return m_writes; }

    static bool anyRetryable(const std::vector<Failure> &failures);
    static QStringList messages(const std::vector<Failure> &failures);

private:
    bool isDue(DocumentFile file) const;
    void write(DocumentFile file);

    SchoolYearDocument &m_doc;
    YearFiles &m_files;
    ProgramSettings &m_settings;
    std::optional<ProgramSettings> m_savedSettings;
    bool m_settingsGivenUp = false;
    int m_writes = 0;
};

} // namespace vigilo
