#include "printing/PdfSave.h"

#include "store/files/FileAccess.h"
#include "widgets/Messenger.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>

namespace vigilo {

namespace {

const QString kPdfSuffix = QStringLiteral("pdf");
const QByteArray kPdfStart = QByteArrayLiteral("%PDF");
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

// Whether the file holds nothing or the start of a PDF, as a save cut off
// leaves it.
bool looksLikeCutOffPdf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.size() == 0 || f.read(kPdfStart.size()) == kPdfStart;
}

// The temporary file of an earlier save of `path` that never got to its
// rename (a crash, a power cut): the PDF's own name, a dot and the six
// letters or digits QTemporaryFile puts for "XXXXXX", holding nothing or a
// PDF. Nothing else is taken.
void removeStrayTemporaries(const QString &path)
{
    const QFileInfo pdf(path);
    const QRegularExpression stray(QLatin1Char('^') + QRegularExpression::escape(pdf.fileName())
                                   + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    QDir folder = pdf.absoluteDir();
    const QStringList candidates = folder.entryList({pdf.fileName() + QStringLiteral(".*")},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : candidates) {
        if (stray.match(name).hasMatch() && looksLikeCutOffPdf(folder.filePath(name)))
            folder.remove(name);
    }
}

} // namespace

const QString PdfSave::kButtonCaption = QStringLiteral("PDF に保存…");

QString PdfSave::defaultPath(const QString &fileStem, const QString &folder)
{
    return QDir(folder).filePath(fileStem + QLatin1Char('.') + kPdfSuffix);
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
                              const QString &jobTitle, const QString &fileStem, const QPageLayout &layout,
                              const Draw &draw)
{
    QString path = choose(parent, defaultPath(fileStem, documentsFolder()));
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
    QString tempPath;
    {
        // Closed for real at the end of this block (QTemporaryFile::close()
        // keeps its handle, and Windows renames no open file); the printer
        // opens it by name.
        QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
        temp.setAutoRemove(false);
        if (!temp.open())
            return fail(saveFailureMessage(shown, errno != 0 ? errno : EIO));
        tempPath = temp.fileName();
    }
    struct Remover {
        QString path;
        ~Remover()
        {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    } remover{tempPath};

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(layout);
    printer.setDocName(jobTitle);
    printer.setOutputFileName(tempPath);
    const PrintOutcome outcome = draw(printer);
    if (outcome == PrintOutcome::Cancelled)
        return Result::Cancelled;
    if (outcome == PrintOutcome::Failed || !isCompletePdf(tempPath))
        return fail(saveFailureMessage(shown, QStringLiteral("PDF を最後まで書き込めませんでした")));

    QFile::setPermissions(tempPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ReadOther);
    if (const int err = renameOver(tempPath, path))
        return fail(saveFailureMessage(shown, err));
    remover.path.clear(); // it is the chosen file now
    removeStrayTemporaries(path);
    messenger.info(parent, QStringLiteral("PDF を保存しました。\n%1").arg(shown));
    return Result::Saved;
}

} // namespace vigilo
