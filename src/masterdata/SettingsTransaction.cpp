#include "masterdata/SettingsTransaction.h"

#include "store/ClassSizeRules.h"
#include "widgets/Messenger.h"
#include "masterdata/InitialSettingsDialog.h"
#include "masterdata/ClassSizesDialog.h"
#include "masterdata/RosterDialog.h"

#include <QPushButton>

namespace vigilo {

SettingsTransaction::SettingsTransaction(Model &m, QWidget *mainWindow, Messenger &msg)
    : m_model(m), m_msg(msg)
{
    m_init = std::make_unique<InitialSettingsDialog>(m, mainWindow);
    m_teacher = std::make_unique<RosterDialog>(m, msg, m_init.get());
    m_room = std::make_unique<ClassSizesDialog>(m_teacher->WorkClassCounts, msg, m_init.get());

    // The roster holds the working counts; the settings dialog edits them.
    m_init->setWorkClassCounts(&m_teacher->WorkClassCounts);
    QObject::connect(m_init.get(), &InitialSettingsDialog::classSizesRequested, m_room.get(), [this] { m_room->exec(); });
    QObject::connect(m_init.get(), &InitialSettingsDialog::teachersRequested, m_teacher.get(), [this] { m_teacher->exec(); });
    m_init->setOkCheck([this] { return checkSizes(); });
}

SettingsTransaction::~SettingsTransaction()
{
    m_room.reset();
    m_teacher.reset();
    m_init.reset();
}

void SettingsTransaction::load()
{
    bool anyEmpty = false;
    for (int n : m_model.ClassCounts)
        anyEmpty = anyEmpty || n == 0;
    m_init->classSizesButton()->setEnabled(!anyEmpty); // the sum rule takes over on show
    m_room->prepare();
    m_room->WorkSizes = WorkSizesOf(m_model);
    m_teacher->WorkClassCounts = ShownClassCounts(m_model);
    m_teacher->WorkRoster = m_model.TeacherRoster;
}

bool SettingsTransaction::exec()
{
    return m_init->exec() == QDialog::Accepted;
}

bool SettingsTransaction::checkSizes()
{
    if (const auto problem = SizeRangeProblem(m_room->WorkSizes)) {
        m_msg.info(m_init.get(), *problem);
        return false;
    }
    return true;
}

void SettingsTransaction::commit()
{
    if (const auto problem = CommitSettings(m_model, m_teacher->WorkClassCounts, m_room->WorkSizes,
                                            m_teacher->WorkRoster))
        throw VigiloError(*problem); // OK refuses these before the dialog closes
}

void runSettingsTransaction(Model &m, QWidget *mainWindow, Messenger &msg)
{
    SettingsTransaction t(m, mainWindow, msg);
    t.load();
    if (t.exec())
        t.commit();
}

} // namespace vigilo
