#include "store/files/SaveSequence.h"

#include "store/files/DataFiles.h"
#include "store/files/Settings.h"
#include "store/files/SubjectsFile.h"

#include <QFileInfo>

namespace vigilo {

SaveSequence::SaveSequence(const SchoolYearDocument &doc, YearFiles &files, ProgramSettings &settings, Hooks hooks)
    : m_doc(doc), m_files(files), m_settings(settings), m_hooks(std::move(hooks))
{
}

std::vector<SaveSequence::Failure> SaveSequence::run()
{
    if (!m_started) {
        m_started = true;
        // The steps are fixed here, with the state of this moment: a retry
        // writes the same grade and the roster decision stands.
        m_steps.push_back({[this] { SaveClasses(m_doc, m_files); }});
        if (m_files.rosterChanged())
            m_steps.push_back({[this] { SaveRoster(m_doc, m_files); }});
        // The subjects' file is compared with what it holds and left alone
        // (bytes and time) when nothing in it changed.
        m_steps.push_back({[this] { SaveTeacherSubjects(m_doc, m_files); }});
        if (m_hooks.storeWindows)
            m_hooks.storeWindows();
        m_steps.push_back({[this] { SaveSettings(m_settings); }, false, true});
        // The grade shown, and any grade left with pages not yet written.
        for (int grade = 1; grade <= kGrades; ++grade) {
            if (grade == m_settings.grade || m_files.hasUnsavedPages(grade))
                m_steps.push_back({[this, grade] { SavePages(m_doc, m_files, grade); }});
        }
    }

    std::vector<Failure> failures;
    for (Step &s : m_steps) {
        if (s.done)
            continue;
        try {
            s.write();
            s.done = true;
        } catch (const VigiloError &e) {
            failures.push_back({e.message(), true});
        } catch (const std::exception &e) {
            failures.push_back({QString::fromLocal8Bit(e.what()), true});
        }
        // A folder where the settings file belongs stays there however often
        // the teacher tries: say it once and let it go.
        if (!s.done && s.settings && QFileInfo(m_settings.path).isDir()) {
            failures.back().retryable = false;
            s.done = true;
        }
    }
    return failures;
}

bool SaveSequence::finished() const
{
    if (!m_started)
        return false;
    for (const Step &s : m_steps) {
        if (!s.done)
            return false;
    }
    return true;
}

bool SaveSequence::anyRetryable(const std::vector<Failure> &failures)
{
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
