/*
 * The dialog offers a page scope and an output format as two radio groups, and the first choice of
 * each (current page, workbook) starts checked. On accept, exportTable runs inside
 * runShowingErrors with the messenger. It builds the bytes first, either a workbook or CSV text
 * encoded as UTF-8 with BOM or as Shift-JIS, and only then asks for a path through m_choosePath.
 * So an encoding failure is reported before any file dialog. After writing, it reports the path
 * and any files it could not read, then closes.
 */
#include "app/CsvExportDialog.h"

#include "printing/OutputFileName.h"
#include "store/files/FileAccess.h"
#include "store/model/Limits.h"
#include "store/output/WorkbookExport.h"
#include "widgets/Messenger.h"
#include "widgets/UiFont.h"
#include "widgets/WindowFrame.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace vigilo {

namespace {

const QString kCsvSuffix = QStringLiteral("csv");
const QString kWorkbookSuffix = QStringLiteral("xlsx");

QString chooseWithDialog(QWidget *parent, const QString &suggested)
{
    // The file filter follows the suggested path's suffix, so the dialog lists the chosen format's
    // files.
    const bool workbook = QFileInfo(suggested).suffix() == kWorkbookSuffix;
    return QFileDialog::getSaveFileName(parent, QStringLiteral("書き出す"), suggested,
                                        workbook ? QStringLiteral("Excel ブック (*.xlsx)")
                                                 : QStringLiteral("CSV ファイル (*.csv)"));
}

// Sets each pointer in choices to a new button inside the box and checks the first one, so choices
// must not be empty.
QGroupBox *choiceBox(QWidget *parent, const QString &title, const std::vector<std::pair<QRadioButton **, QString>> &choices)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    for (const auto &[button, caption] : choices) {
        *button = new QRadioButton(caption, box);
        layout->addWidget(*button);
    }
    (*choices.front().first)->setChecked(true);
    return box;
}

} // namespace

CsvExportDialog::CsvExportDialog(const SchoolYearDocument &doc, const YearFiles &files, int grade, int page,
                                 Messenger &messenger, QWidget *parent)
    : QDialog(parent), m_doc(doc), m_files(files), m_grade(grade), m_page(page), m_messenger(messenger), m_choosePath(chooseWithDialog)
{
    setWindowTitle(QStringLiteral("Excel・CSV に書き出す"));
    useDialogButtons(this);
    setFont(pGothic(12));
    // The current-page scope is what remains when neither other scope button is checked, so this
    // button needs no member.
    QRadioButton *currentPage = nullptr;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(choiceBox(this, QStringLiteral("書き出すページ"),
                                {{&currentPage, QStringLiteral("表示中のページ")},
                                 {&m_allPages, QStringLiteral("この学年の全ページ")},
                                 {&m_allGrades, QStringLiteral("全学年の全ページ")}}));
    layout->addWidget(choiceBox(
        this, QStringLiteral("形式"),
        {{&m_workbook, QStringLiteral("Excel ブック（.xlsx）：欄の文字も色もそのまま、印刷の設定付き")},
         {&m_utf8, QStringLiteral("CSV（UTF-8、BOM 付き）")},
         {&m_shiftJis, QStringLiteral("CSV（Shift-JIS、古い表計算ソフト向け）")}}));
    auto *buttons = new QDialogButtonBox(this);
    m_export = buttons->addButton(QStringLiteral("書き出す…"), QDialogButtonBox::AcceptRole);
    m_export->setObjectName(QStringLiteral("exportButton"));
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this,
            [this] { runShowingErrors(&m_messenger, this, [this] { exportTable(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString CsvExportDialog::suggestedPath() const
{
    int grade = m_grade;
    // With all grades the stem gets grade 0 and 全学年, with all pages the current grade and 全ページ,
    // and otherwise the current page's name.
    QString test = m_doc.page(m_grade, m_page).name;
    if (m_allGrades->isChecked()) {
        grade = 0;
        test = QStringLiteral("全学年");
    } else if (m_allPages->isChecked()) {
        test = QStringLiteral("全ページ");
    }
    const QString name = outputFileStem(grade, test, QStringLiteral("監督表"));
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suffix = m_workbook->isChecked() ? kWorkbookSuffix : kCsvSuffix;
    // Falls back to the home folder when the platform reports no documents folder.
    return QDir(docs.isEmpty() ? QDir::homePath() : docs).filePath(name + QLatin1Char('.') + suffix);
}

PageScope CsvExportDialog::scope() const
{
    if (m_allGrades->isChecked())
        return PageScope::AllGrades;
    return m_allPages->isChecked() ? PageScope::CurrentGrade : PageScope::CurrentPage;
}

QString CsvExportDialog::chooseFile(const QString &suffix)
{
    QString path = m_choosePath(this, suggestedPath());
    // A name without a suffix gets the format's: 表 with csv becomes 表.csv. A name that already has
    // any suffix is kept as typed.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    return path;
}

void CsvExportDialog::exportTable()
{
    QStringList unreadable;
    QByteArray bytes;
    QString suffix = kCsvSuffix;
    if (m_workbook->isChecked()) {
        // unreadable collects the files that could not be read. Their pages are left out and named
        // in the closing message.
        const std::optional<QByteArray> book =
            WorkbookBytes(WorkbookPagesInScope(m_doc, m_files, m_grade, m_page, scope(), unreadable));
        if (!book) {
            m_messenger.error(this, QStringLiteral("Excel ブックを作れませんでした。CSV で書き出してください。"));
            return;
        }
        bytes = *book;
        suffix = kWorkbookSuffix;
    } else {
        const auto pages = PagesInScope(m_doc, m_files, m_grade, m_page, scope(), unreadable);
        const auto encoding = m_shiftJis->isChecked() ? CsvEncoding::ShiftJis : CsvEncoding::Utf8WithBom;
        // EncodeCsv gives nothing when the text cannot be encoded, which the message puts down to
        // characters Shift-JIS cannot hold.
        const std::optional<QByteArray> csv = EncodeCsv(CsvText(PagesTable(pages)), encoding);
        if (!csv) {
            m_messenger.error(this, QStringLiteral("Shift-JIS で表せない文字があるため書き出せません。"
                                                   "UTF-8 を選んでください"));
            return;
        }
        bytes = *csv;
    }
    // The path is asked for only after the bytes exist, so the teacher is never sent to a file
    // dialog for an export that cannot be written.
    const QString path = chooseFile(suffix);
    if (path.isEmpty())
        return;
    replaceFile(path, bytes); // tells the teacher through the error box when it fails
    QString done = QStringLiteral("%1を書き出しました。\n%2")
                       .arg(m_workbook->isChecked() ? QStringLiteral("Excel ブック") : QStringLiteral("CSV"),
                            QDir::toNativeSeparators(path));
    if (!unreadable.isEmpty())
        done += QStringLiteral("\n\n読み込めなかったファイルのページは入っていません：%1")
                    .arg(unreadable.join(QStringLiteral("、")));
    m_messenger.info(this, done);
    // Reached only after a write with a non-empty path, so the dialog stays open after every
    // earlier return.
    accept();
}

} // namespace vigilo
