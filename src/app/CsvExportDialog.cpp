#include "app/CsvExportDialog.h"

#include "printing/OutputFileName.h"
#include "store/files/FileAccess.h"
#include "store/model/Limits.h"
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

QString chooseWithDialog(QWidget *parent, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("CSV に書き出す"), suggested,
                                        QStringLiteral("CSV ファイル (*.csv)"));
}

QGroupBox *choiceBox(QWidget *parent, const QString &title, QRadioButton *&first, QRadioButton *&second,
                     const QString &firstCaption, const QString &secondCaption)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    first = new QRadioButton(firstCaption, box);
    second = new QRadioButton(secondCaption, box);
    first->setChecked(true);
    layout->addWidget(first);
    layout->addWidget(second);
    return box;
}

} // namespace

CsvExportDialog::CsvExportDialog(const SchoolYearDocument &doc, const YearFiles &files, int grade, int page,
                                 Messenger &messenger, QWidget *parent)
    : QDialog(parent), m_doc(doc), m_files(files), m_grade(grade), m_page(page), m_messenger(messenger), m_choosePath(chooseWithDialog)
{
    setWindowTitle(QStringLiteral("CSV に書き出す"));
    useDialogButtons(this);
    setFont(pGothic(12));
    QRadioButton *currentPage = nullptr;
    QRadioButton *utf8 = nullptr;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(choiceBox(this, QStringLiteral("書き出すページ"), currentPage, m_allPages,
                                QStringLiteral("表示中のページ"), QStringLiteral("この学年の全ページ")));
    layout->addWidget(choiceBox(this, QStringLiteral("文字コード"), utf8, m_shiftJis,
                                QStringLiteral("UTF-8（BOM 付き、Excel で開けます）"),
                                QStringLiteral("Shift-JIS（古い表計算ソフト向け）")));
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
    const QString test = m_allPages->isChecked() ? QStringLiteral("全ページ") : m_doc.page(m_grade, m_page).name;
    const QString name = outputFileStem(m_grade, test, QStringLiteral("監督表"));
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(docs.isEmpty() ? QDir::homePath() : docs).filePath(name + QLatin1Char('.') + kCsvSuffix);
}

void CsvExportDialog::exportTable()
{
    QStringList unreadable;
    const auto pages = PagesInScope(m_doc, m_files, m_grade, m_page,
                                    m_allPages->isChecked() ? PageScope::CurrentGrade : PageScope::CurrentPage,
                                    unreadable);
    const QString text = CsvText(PagesTable(pages));
    const auto encoding = m_shiftJis->isChecked() ? CsvEncoding::ShiftJis : CsvEncoding::Utf8WithBom;
    const std::optional<QByteArray> bytes = EncodeCsv(text, encoding);
    if (!bytes) {
        m_messenger.error(this, QStringLiteral("Shift-JIS で表せない文字があるため書き出せません。"
                                       "UTF-8 を選んでください"));
        return;
    }
    QString path = m_choosePath(this, suggestedPath());
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + kCsvSuffix;
    replaceFile(path, *bytes); // tells the teacher through the error box when it fails
    m_messenger.info(this, QStringLiteral("CSV を書き出しました。\n%1").arg(QDir::toNativeSeparators(path)));
    accept();
}

} // namespace vigilo
