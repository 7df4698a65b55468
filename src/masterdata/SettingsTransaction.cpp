#include "masterdata/SettingsTransaction.h"

#include "store/ClassSizeRules.h"
#include "widgets/Messenger.h"
#include "masterdata/InitialSettingsDialog.h"
#include "masterdata/ClassSizesDialog.h"
#include "masterdata/RosterDialog.h"

#include <QPushButton>

namespace vigilo {

SettingsTransaction::SettingsTransaction(Model &m, QWidget *mainWindow, Messenger &messenger)
    : m_model(m), m_messenger(messenger)
{
    m_settings = std::make_unique<InitialSettingsDialog>(m, mainWindow);
    m_roster = std::make_unique<RosterDialog>(m, messenger, m_settings.get());
    m_classSizes = std::make_unique<ClassSizesDialog>(m_roster->workClassCounts(), messenger, m_settings.get());

    // The roster holds the working counts; the settings dialog edits them.
    m_settings->setWorkClassCounts(&m_roster->workClassCounts());
    QObject::connect(m_settings.get(), &InitialSettingsDialog::classSizesRequested, m_classSizes.get(),
                     [this] { m_classSizes->exec(); });
    QObject::connect(m_settings.get(), &InitialSettingsDialog::teachersRequested, m_roster.get(),
                     [this] { m_roster->exec(); });
    m_settings->setOkCheck([this] { return checkSizes(); });
}

SettingsTransaction::~SettingsTransaction()
{
    m_classSizes.reset();
    m_roster.reset();
    m_settings.reset();
}

void SettingsTransaction::load()
{
    bool anyEmpty = false;
    for (int n : m_model.ClassCounts)
        anyEmpty = anyEmpty || n == 0;
    m_settings->classSizesButton()->setEnabled(!anyEmpty); // the sum rule takes over on show
    m_classSizes->prepare();
    m_classSizes->workSizes() = WorkSizesOf(m_model);
    m_roster->workClassCounts() = ShownClassCounts(m_model);
    m_roster->workRoster() = m_model.TeacherRoster;
}

bool SettingsTransaction::exec()
{
    return m_settings->exec() == QDialog::Accepted;
}

bool SettingsTransaction::checkSizes()
{
    if (const auto problem = SizeRangeProblem(m_classSizes->workSizes(), m_roster->workClassCounts())) {
        m_messenger.info(m_settings.get(), *problem);
        return false;
    }
    return true;
}

void SettingsTransaction::commit()
{
    if (const auto problem = CommitSettings(m_model, m_roster->workClassCounts(), m_classSizes->workSizes(),
                                            m_roster->workRoster()))
        throw VigiloError(*problem); // OK refuses these before the dialog closes
}

void runSettingsTransaction(Model &m, QWidget *mainWindow, Messenger &messenger)
{
    SettingsTransaction transaction(m, mainWindow, messenger);
    transaction.load();
    if (transaction.exec())
        transaction.commit();
}

} // namespace vigilo
