#include "printing/PdfSave.h"

#include "store/FileAccess.h"
#include "widgets/Messenger.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>

namespace vigilo {

namespace {

const QString kPdfSuffix = QStringLiteral("pdf");
const QByteArray kPdfEnd = QByteArrayLiteral("%%EOF");
constexpr int kTailBytes = 32;
constexpr double kMarginMm = 5.0;

// Whether the file is a whole PDF: a writer stopped by a full disk leaves
// one without its closing trailer.
bool isCompletePdf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < kTailBytes)
        return false;
    f.seek(f.size() - kTailBytes);
    return f.read(kTailBytes).contains(kPdfEnd);
}

// Puts from in the place of to, replacing it; 0 or the system's error number.
int moveOver(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    // Windows will not rename onto an existing file.
    if (QFile::exists(to) && !QFile::remove(to))
        return EACCES;
    return QFile::rename(from, to) ? 0 : EACCES;
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
#endif
}

} // namespace

const QString PdfSave::kButtonCaption = QStringLiteral("PDF に保存…");

QString PdfSave::defaultPath(const QString &jobTitle, const QDate &date, const QString &folder)
{
    return QDir(folder).filePath(jobTitle + QLatin1Char('_') + date.toString(Qt::ISODate) + QLatin1Char('.')
                                 + kPdfSuffix);
}

QString PdfSave::documentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

QString PdfSave::chooseWithDialog(QWidget *parent, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("PDF に保存"), suggested,
                                        QStringLiteral("PDF ファイル (*.pdf)"));
}

QPageLayout PdfSave::a4Portrait()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

PdfSave::Result PdfSave::save(QWidget *parent, Messenger &messenger, const PathChooser &choose,
                              const QString &jobTitle, const QPageLayout &layout, const Draw &draw,
                              const QDate &today)
{
    QString path = choose(parent, defaultPath(jobTitle, today, documentsFolder()));
    if (path.isEmpty())
        return Result::NotChosen;
    if (QFileInfo(path).suffix().compare(kPdfSuffix, Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + kPdfSuffix;
    const QString shown = QDir::toNativeSeparators(path);
    const auto fail = [&](const QString &message) {
        messenger.error(parent, message);
        return Result::Failed;
    };

    const QFileInfo target(path);
    if (target.isDir())
        return fail(saveFailureMessage(shown, EISDIR));
    if (const int err = probeWritable(target.absolutePath()))
        return fail(saveFailureMessage(shown, err));
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return fail(saveFailureMessage(shown, errno != 0 ? errno : EIO));
    temp.close(); // the printer opens it by name

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(layout);
    printer.setDocName(jobTitle);
    printer.setOutputFileName(temp.fileName());
    const PrintOutcome outcome = draw(printer);
    if (outcome == PrintOutcome::Cancelled)
        return Result::Cancelled;
    if (outcome == PrintOutcome::Failed || !isCompletePdf(temp.fileName()))
        return fail(saveFailureMessage(shown, QStringLiteral("PDF を最後まで書き込めませんでした")));

    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    if (const int err = moveOver(temp.fileName(), path))
        return fail(saveFailureMessage(shown, err));
    temp.setAutoRemove(false); // it is the chosen file now
    messenger.info(parent, QStringLiteral("PDF を保存しました。\n%1").arg(shown));
    return Result::Saved;
}

} // namespace vigilo
