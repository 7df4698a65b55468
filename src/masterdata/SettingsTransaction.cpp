/*
 * Runs one settings session over three dialogs. The constructor builds the initial settings dialog
 * as parent of the roster and class-size dialogs and wires its two buttons to open them modally.
 * load copies the document into their working copies, exec shows the settings dialog, and commit
 * writes the copies back, so the calls must come in that order, as runSettingsTransaction makes
 * them. The roster dialog holds the working class counts, which the class-size dialog receives at
 * construction and the settings dialog receives as a pointer.
 */
#include "masterdata/SettingsTransaction.h"

#include <QTimer>

#include "store/rules/ClassSizeRules.h"
#include "widgets/Messenger.h"
#include "masterdata/InitialSettingsDialog.h"
#include "masterdata/ClassSizesDialog.h"
#include "masterdata/RosterDialog.h"

#include <QPushButton>
#include <QTimer>

namespace vigilo {

SettingsTransaction::SettingsTransaction(SchoolYearDocument &doc, YearFiles &files, ProgramSettings &settings,
                                         QWidget *mainWindow, Messenger &messenger)
    : m_doc(doc), m_files(files), m_messenger(messenger)
{
    // Created first because the other two dialogs take it as their parent widget.
    m_settings = std::make_unique<InitialSettingsDialog>(settings.print, mainWindow);
    m_roster = std::make_unique<RosterDialog>(doc, messenger, m_settings.get());
    // Needs m_roster already built, since it is handed the roster's working counts.
    m_classSizes = std::make_unique<ClassSizesDialog>(m_roster->workClassCounts(), messenger, m_settings.get());

    // The roster holds the working counts; the settings dialog edits them.
    m_settings->setWorkClassCounts(&m_roster->workClassCounts());
    // Each lambda opens its dialog modally over the settings dialog; with the dialog as context
    // object, the connection ends when that dialog is destroyed.
    QObject::connect(m_settings.get(), &InitialSettingsDialog::classSizesRequested, m_classSizes.get(),
                     [this] { m_classSizes->exec(); });
    QObject::connect(m_settings.get(), &InitialSettingsDialog::teachersRequested, m_roster.get(),
                     [this] { m_roster->exec(); });
    m_settings->setOkCheck([this] { return checkSizes(); });
}

// The two child dialogs are reset before their parent so each detaches from it; if m_settings went
// first, Qt would delete its children and the later resets would delete them again.
SettingsTransaction::~SettingsTransaction()
{
    m_classSizes.reset();
    m_roster.reset();
    m_settings.reset();
}

void SettingsTransaction::load()
{
    // A grade with no classes disables the sizes button, e.g. counts {4, 0, 3} give anyEmpty true.
    bool anyEmpty = false;
    for (int n : m_doc.classCounts())
        anyEmpty = anyEmpty || n == 0;
    m_settings->classSizesButton()->setEnabled(!anyEmpty); // the sum rule takes over on show
    m_classSizes->prepare();
    m_classSizes->workSizes() = WorkSizesOf(m_doc);
    m_roster->workClassCounts() = m_doc.classCounts();
    m_roster->workRoster() = m_doc.roster();
    m_roster->setWorkSubjects(m_doc.teacherSubjects());
}

bool SettingsTransaction::exec(bool rosterFirst)
{
    // The zero timer runs the roster once the settings dialog's event loop has started, so the
    // roster opens over a shown settings dialog instead of blocking before it appears.
    if (rosterFirst)
        QTimer::singleShot(0, m_roster.get(), [this] { m_roster->exec(); });
    return m_settings->exec() == QDialog::Accepted;
}

bool SettingsTransaction::checkSizes()
{
    // A returned message means the sizes do not fit the working counts; returning false keeps the
    // settings dialog open.
    if (const auto problem = SizeRangeProblem(m_classSizes->workSizes(), m_roster->workClassCounts())) {
        m_messenger.info(m_settings.get(), *problem);
        return false;
    }
    return true;
}

// Subjects are set only after CommitSettings has taken the counts, sizes and roster without a
// problem; a problem throws and skips them.
void SettingsTransaction::commit()
{
    // Names a grade tab stored before the roster's Cancel reach the document
    // too; the document knows what changed and its files follow.
    if (const auto problem = CommitSettings(m_doc, m_roster->workClassCounts(), m_classSizes->workSizes(),
                                            m_roster->workRoster()))
        throw VigiloError(*problem); // OK refuses these before the dialog closes
    m_doc.setTeacherSubjects(m_roster->workSubjects());
}

// The transaction lives on the stack, so its dialogs are destroyed on every return, and also when
// commit throws.
bool runSettingsTransaction(SchoolYearDocument &doc, YearFiles &files, ProgramSettings &settings,
                            QWidget *mainWindow, Messenger &messenger, bool rosterFirst)
{
    SettingsTransaction transaction(doc, files, settings, mainWindow, messenger);
    transaction.load();
    if (!transaction.exec(rosterFirst))
        return false;
    transaction.commit();
    return true;
}

} // namespace vigilo
