#pragma once

#include "store/files/DataFiles.h"
#include "store/files/Settings.h"

#include <memory>

class QWidget;

namespace vigilo {

class Messenger;
class InitialSettingsDialog;
class ClassSizesDialog;
class RosterDialog;

// One run of the initial settings: the three dialogs live together, work on
// copies of the document's classes, roster and teachers' subjects, and the
// copies go back only
// on the final OK. Sizes the document cannot hold are refused at that OK,
// naming the class; the dialog then stays open and nothing is applied.
class SettingsTransaction {
public:
    SettingsTransaction(SchoolYearDocument &doc, YearFiles &files, ProgramSettings &settings, QWidget *mainWindow,
                        Messenger &messenger);
    ~SettingsTransaction(); // releases the class sizes, the roster, then the settings

    // Copies the document into the working copies and prepares the dialogs.
    void load();
    // Shows the initial settings modally; true when left with OK. With
    // rosterFirst, the roster opens over it at once.
    bool exec(bool rosterFirst = false);
    // Writes the working copies into the document (after OK).
    void commit();

    InitialSettingsDialog &settingsDialog() const { return *m_settings; }
    ClassSizesDialog &classSizesDialog() const { return *m_classSizes; }
    RosterDialog &rosterDialog() const { return *m_roster; }

private:
    bool checkSizes();

    SchoolYearDocument &m_doc;
    YearFiles &m_files;
    Messenger &m_messenger;
    // Declared in creation order; destroyed the other way round.
    std::unique_ptr<InitialSettingsDialog> m_settings;
    std::unique_ptr<RosterDialog> m_roster;
    std::unique_ptr<ClassSizesDialog> m_classSizes;
};

// The main window's "設定(&O)": one whole settings transaction.
// True when it was confirmed.
bool runSettingsTransaction(SchoolYearDocument &doc, YearFiles &files, ProgramSettings &settings,
                            QWidget *mainWindow, Messenger &messenger, bool rosterFirst = false);

} // namespace vigilo
