#pragma once

#include "store/files/DataFiles.h"
#include "store/model/SchoolYearDocument.h"
#include "store/files/Settings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vigilo {

// Everything the program writes, in the order of the close: the class file,
// the roster file when it changed, the teachers' subjects when they differ
// from their file, the palette's place and captions, the settings file, the page files of the
// current grade and of any grade whose pages could not be written when it
// was left. The window's close, the explicit save and a close requested by the
// system all run it. A round writes what is still unwritten; a failed file
// can be tried again with the next round.
class SaveSequence {
public:
    struct Hooks {
        std::function<void()> storeWindows;   // palette and window places -> settings
    };
    struct Failure {
        QString message;
        bool retryable = true; // false when trying again cannot help
    };

    SaveSequence(const SchoolYearDocument &doc, YearFiles &files, ProgramSettings &settings, Hooks hooks);

    // Runs the unwritten steps; the hook runs in the first round only.
    std::vector<Failure> run();
    bool finished() const;
    // Whether any failure of the last round could succeed on another round.
    static bool anyRetryable(const std::vector<Failure> &failures);
    // The lines of the failures, for a message.
    static QStringList messages(const std::vector<Failure> &failures);

private:
    struct Step {
        std::function<void()> write;
        bool done = false;
        bool settings = false;
    };
    const SchoolYearDocument &m_doc;
    YearFiles &m_files;
    ProgramSettings &m_settings;
    Hooks m_hooks;
    bool m_started = false;
    std::vector<Step> m_steps;
};

} // namespace vigilo
