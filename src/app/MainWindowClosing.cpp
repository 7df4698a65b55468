// The main window's saving and closing: the explicit save, the ordered save
// at close with its retries, a folder chosen when this one cannot be
// written, and the closes asked for by the session and by signals.
#include "app/MainWindow.h"

#include "app/ShutdownSignals.h"
#include "editor/EditHistory.h"
#include "editor/NumberPalette.h"
#include "editor/PageEditor.h"
#include "store/files/DataFiles.h"
#include "store/files/FileAccess.h"
#include "store/files/SaveSequence.h"
#include "widgets/Messenger.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>

namespace vigilo {

SaveSequence::Hooks MainWindow::saveHooks(bool closing)
{
    return SaveSequence::Hooks{
        [this, closing] {
            m_pages->endTextEditing();
            if (closing)
                m_numberPalette->closePalette();
            else
                m_numberPalette->recordIntoSettings();
            m_settings.windowLeft = pos().x();
            m_settings.windowTop = pos().y();
            m_settings.windowHeight = height();
        }};
}

namespace {

QString cannotSaveHereQuestion(const AppPaths &paths, const QString &whatIfNot)
{
    return QStringLiteral("フォルダー '%1' には書き込めないため（%2）、変更をここに保存できません。\n\n"
                          "変更を別のフォルダーに保存しますか？%3")
        .arg(QDir::toNativeSeparators(paths.dataDir), systemErrorReason(paths.readOnlyError, true), whatIfNot);
}

// What a save into dir would replace, and the plans of other school years
// kept there (they stay, but the settings file they share would not).
QString replaceQuestion(const QString &dir, const QString &baseName, const QStringList &names)
{
    QStringList present;
    for (const QString &name : names) {
        if (QFileInfo::exists(dir + name))
            present << name;
    }
    static const QRegularExpression yearFile(QStringLiteral("^監督(\\d{4})\\.(dat|cls|da[123])$"));
    QStringList otherYears;
    for (const QString &name : QDir(dir).entryList(QDir::Files)) {
        const QRegularExpressionMatch m = yearFile.match(name);
        if (m.hasMatch() && !name.startsWith(baseName + QLatin1Char('.'))
            && !otherYears.contains(m.captured(1) + QStringLiteral("年度"))) {
            otherYears << m.captured(1) + QStringLiteral("年度");
        }
    }
    if (present.isEmpty())
        return {};
    QString text = QStringLiteral("フォルダー '%1' にはすでに %2 があります。")
                       .arg(QDir::toNativeSeparators(dir), present.join(QStringLiteral("、")));
    if (!otherYears.isEmpty()) {
        text += QStringLiteral("\n\nこのフォルダーは %1 の監督表にも使われています。"
                               "それらのファイルはそのまま残りますが、設定は置き換わります。")
                    .arg(otherYears.join(QStringLiteral("・")));
    }
    return text + QStringLiteral("\n\n上書きしますか？");
}

} // namespace

bool MainWindow::saveIntoChosenFolder(const QString &question, const QString &declineCaption)
{
    const AppPaths before = m_paths;
    bool movedAway = false;
    for (;;) {
        if (!m_messenger.choose(this, question, QStringLiteral("別のフォルダーに保存"), declineCaption)) {
            // A folder taken over on an earlier round is given back.
            if (movedAway)
                m_moveFolder(before);
            return false;
        }
        const QString chosen = m_messenger.chooseFolder(this, QStringLiteral("保存先のフォルダーを選んでください"));
        if (chosen.isEmpty())
            continue;
        const QString dir = QDir(chosen).absolutePath() + QLatin1Char('/');
        if (QDir(dir) == QDir(before.dataDir))
            continue;
        if (const int err = probeWritable(dir)) {
            m_messenger.error(this, QStringLiteral("フォルダー '%1' にも保存できません: %2")
                                .arg(QDir::toNativeSeparators(dir), systemErrorReason(err, true)));
            continue;
        }
        const QStringList names = DataFileNames(m_doc->baseName(), before);
        const QString replacing = replaceQuestion(dir, m_doc->baseName(), names);
        if (!replacing.isEmpty()
            && !m_messenger.choose(this, replacing, QStringLiteral("上書きする"),
                                   QStringLiteral("別のフォルダーを選ぶ"))) {
            continue;
        }
        AppPaths target = before;
        target.dataDir = dir;
        target.settingsPath = dir + QFileInfo(before.settingsPath).fileName();
        target.readOnlyError = 0;
        // Another copy of the program working there would overwrite this
        // save at its close, and this one its work.
        if (m_moveFolder) {
            if (!m_moveFolder(target)) {
                m_messenger.error(this, QStringLiteral("フォルダー '%1' は、もうひとつの Vigilo が使っています。\n\n"
                                                       "別のフォルダーを選んでください。")
                                            .arg(QDir::toNativeSeparators(dir)));
                continue;
            }
            movedAway = true;
        }
        // The copy must be complete: the files this save does not write
        // (other grades, an unchanged roster, the settings' own lines) go too.
        QStringList failed;
        for (const QString &name : names) {
            const QString from = before.dataDir + name;
            if (!QFileInfo(from).isFile())
                continue;
            try {
                replaceFile(dir + name, readWholeFile(from));
            } catch (const VigiloError &e) {
                failed << e.message();
            }
        }
        if (!failed.isEmpty()) {
            m_messenger.error(this, failed.join(QLatin1Char('\n')));
            continue;
        }
        m_paths = target;
        m_files.setDataDir(dir);
        m_files.setFolderReadOnly(false);
        m_settings.path = m_paths.settingsPath;
        return true;
    }
}

namespace {

QString failedFilesMessage(const std::vector<SaveSequence::Failure> &failures)
{
    return QStringLiteral("次のファイルを保存できませんでした。\n\n%1")
        .arg(SaveSequence::messages(failures).join(QLatin1Char('\n')));
}

} // namespace

void MainWindow::scheduleAutoSave()
{
    // Written when the edits pause, and at the latest half a wait after
    // that even while they go on.
    if (!m_unsavedSince.isValid())
        m_unsavedSince.start();
    const qint64 latest = kAutoSaveDelayMs * 3 / 2 - m_unsavedSince.elapsed();
    m_autoSave.start(int(std::clamp<qint64>(latest, 0, kAutoSaveDelayMs)));
}

void MainWindow::showSaveStatus(bool failed)
{
    if (!m_saveStatus)
        return;
    const QString time = QTime::currentTime().toString(QStringLiteral("H:mm"));
    if (m_paths.readOnlyError != 0)
        m_saveStatus->setText(QStringLiteral("このフォルダーには保存できません（上書き保存で別のフォルダーへ）"));
    else if (failed)
        m_saveStatus->setText(QStringLiteral("保存できませんでした %1（あとでもう一度保存します）").arg(time));
    else
        m_saveStatus->setText(QStringLiteral("保存しました %1").arg(time));
}

bool MainWindow::saveNow()
{
    m_autoSave.stop();
    m_unsavedSince.invalidate();
    if (m_closing || m_inCloseSequence || !m_numberPalette)
        return true;
    // A folder that takes no file: the work stays in memory, and the
    // teacher heard why at the start.
    if (m_paths.readOnlyError != 0) {
        if (m_saver.hasUnsaved())
            showSaveStatus(true);
        return false;
    }
    const int writesBefore = m_saver.writeCount();
    const auto failures = m_saver.run(saveHooks(false));
    if (!failures.empty()) {
        showSaveStatus(true);
        if (!m_toldSaveFailure) {
            m_toldSaveFailure = true;
            m_messenger.error(this, failedFilesMessage(failures)
                                        + QStringLiteral("\n\n変更は消えていません。このまま作業を続けられます。"
                                                         "このあとも、変更のたびにもう一度保存します。"));
        }
        return false;
    }
    m_toldSaveFailure = false;
    if (m_saver.writeCount() != writesBefore)
        showSaveStatus(false);
    return true;
}

bool MainWindow::saveAll()
{
    m_autoSave.stop();
    m_unsavedSince.invalidate();
    if (m_paths.readOnlyError != 0
        && !saveIntoChosenFolder(cannotSaveHereQuestion(m_paths, QString()), QStringLiteral("キャンセル"))) {
        return false;
    }
    const auto failures = m_saver.run(saveHooks(false), true);
    showSaveStatus(!failures.empty());
    if (failures.empty())
        return true;
    m_messenger.error(this, failedFilesMessage(failures));
    return false;
}

void MainWindow::saveForSession(bool mayAsk)
{
    if (m_closing || m_inCloseSequence)
        return;
    m_autoSave.stop();
    m_unsavedSince.invalidate();
    if (m_paths.readOnlyError != 0) {
        if (mayAsk)
            saveAll();
        return;
    }
    const auto failures = m_saver.run(saveHooks(false), true);
    showSaveStatus(!failures.empty());
    if (!failures.empty() && mayAsk)
        m_messenger.error(this, failedFilesMessage(failures));
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Work the teacher walks away from goes into the files at once.
    const bool leaving = (event->type() == QEvent::ActivationChange && !isActiveWindow())
                         || (event->type() == QEvent::WindowStateChange && isMinimized());
    if (leaving && m_autoSave.isActive())
        QTimer::singleShot(0, this, [this] { saveNow(); });
}

bool MainWindow::closeForSystem()
{
    if (m_closing)
        return true;
    if (m_inCloseSequence)
        return false;
    // Whatever the teacher has open is given up, so that the close can
    // save the document and end.
    DismissOpenWindows(this);
    if (!close())
        return false;
    QCoreApplication::quit();
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    // A system request while the close is asking, or while start-up still
    // shows its messages and the palettes do not exist yet.
    if (m_inCloseSequence || !m_numberPalette) {
        event->ignore();
        return;
    }
    m_inCloseSequence = true;
    m_autoSave.stop();
    // In a folder that takes no file, only work not saved elsewhere is worth a question.
    const bool save = m_paths.readOnlyError == 0
        || (m_saver.hasUnsaved()
            && saveIntoChosenFolder(
                cannotSaveHereQuestion(m_paths, QStringLiteral("保存せずに終了すると、変更は失われます。")),
                QStringLiteral("保存せずに終了")));
    if (save) {
        for (bool first = true;; first = false) {
            const auto failures = m_saver.run(first ? saveHooks(true) : SaveSequence::Hooks{}, true);
            if (failures.empty())
                break;
            const QString list = SaveSequence::messages(failures).join(QLatin1Char('\n'));
            if (!SaveSequence::anyRetryable(failures)) {
                m_messenger.error(this, QStringLiteral("次のファイルを保存できませんでした。\n\n%1").arg(list));
                break;
            }
            const QString text = QStringLiteral("次のファイルを保存できませんでした。\n\n%1\n\n"
                                                "もう一度保存しますか？ 終了すると、これらの変更は失われます。")
                                     .arg(list);
            if (!m_messenger.choose(this, text, QStringLiteral("もう一度保存"), QStringLiteral("保存せずに終了")))
                break;
        }
    } else {
        m_numberPalette->closePalette();
    }
    m_inCloseSequence = false;
    m_closing = true;
    event->accept();
}

} // namespace vigilo
