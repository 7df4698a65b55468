/*
 * Keeps a map from sheet and slip keys to fingerprints made of the first 8 bytes of a SHA-256
 * hash, compares the current sheets and slips against it, and stores it as a CR LF text file. A
 * sheet key "S grade page column pass class" may hold several comma-separated fingerprints, one
 * per printed sheet of that class; a slip key "T scope grade page teacher-fingerprint" holds one.
 * changedSheets matches each current sheet with one remaining stored fingerprint, and
 * markSheetsPrinted rebuilds each touched class's list from that result. bytes and fromBytes write
 * and strictly parse the file; LoadPrintRecord and SavePrintRecord wrap them around readWholeFile
 * and WriteFileSafely.
 */
#include "store/files/PrintRecord.h"

#include "store/files/FileAccess.h"
#include "store/model/VigiloError.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace vigilo {

namespace {

// fromBytes requires exactly this first line.
const QByteArray kHeader = QByteArrayLiteral("Vigilo print record 1");
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
const QString kExtension = QStringLiteral(".prn");
constexpr int kFingerprintBytes = 8; // 16 hex digits
const QChar kFieldEnd(0x1F);         // between the texts that are hashed

// The hex fingerprint of texts, each closed so that "ab","c" and "a","bc"
// differ.
QByteArray fingerprintOf(const QStringList &texts)
{
    QString all;
    for (const QString &t : texts)
        all += t + kFieldEnd;
    return QCryptographicHash::hash(all.toUtf8(), QCryptographicHash::Sha256).left(kFingerprintBytes).toHex();
}

// An empty mask selects every index; indices past a non-empty mask's end count as unselected.
bool isSet(const std::vector<bool> &mask, size_t i)
{
    return mask.empty() || (i < mask.size() && mask[i]);
}

// The trailing space keeps page 1's prefix "S 1 1 " from matching page 12's keys "S 1 12 ...".
QByteArray sheetPrefix(int grade, int page)
{
    return QByteArrayLiteral("S ") + QByteArray::number(grade) + ' ' + QByteArray::number(page) + ' ';
}

} // namespace

QString PrintRecord::fileName(const QString &yearBaseName)
{
    return yearBaseName + kExtension;
}

QString PrintRecord::path(const YearFiles &files)
{
    return files.dataDir() + fileName(files.baseName());
}

QByteArray PrintRecord::sheetFingerprint(const ProctorSheet &s)
{
    // Everything the sheet shows: the test and grade, the day and period,
    // the subject, the class and its counts, the proctor. The form itself
    // follows from whether the counts are split by sex.
    return fingerprintOf({QString::number(s.grade), s.test, s.date, s.period, s.subject, QString::number(s.classNo),
                          s.teacher, QString::number(s.counts.Boys), QString::number(s.counts.Girls),
                          QString::number(s.counts.Total), s.splitBySex() ? QStringLiteral("split") : QString()});
}

// Caption, teacher, each day's heading, each entry's period, subject and place text, and the total
// all enter, so withTests and withGrade count through the texts they produce.
QByteArray PrintRecord::slipFingerprint(const DutySlip &slip, const QString &caption)
{
    QStringList texts{caption, slip.teacher};
    for (const SlipDay &day : slip.days) {
        texts << day.heading(slip.withTests);
        for (const SlipEntry &e : day.entries)
            texts << e.period << e.subject << e.placeText(slip.withGrade);
    }
    texts << SlipTotalText(slip);
    return fingerprintOf(texts);
}

// The fingerprint is not part of the key, so two proctors of one class in the same period share a
// key.
QByteArray PrintRecord::sheetKey(int page, const ProctorSheet &sheet)
{
    return sheetPrefix(sheet.grade, page) + QByteArray::number(sheet.column) + ' ' + QByteArray::number(sheet.pass)
           + ' ' + QByteArray::number(sheet.classNo);
}

// The teacher enters as a fingerprint, so the file holds no names and no spaces inside the key's
// last field.
QByteArray PrintRecord::slipKey(PageScope scope, int grade, int page, const QString &teacher)
{
    // Only what the scope depends on: the slips of a grade are the same
    // whichever of its pages is shown.
    if (scope != PageScope::CurrentPage)
        page = 0;
    if (scope == PageScope::AllGrades)
        grade = 0;
    return QByteArrayLiteral("T ") + QByteArray::number(static_cast<int>(scope)) + ' ' + QByteArray::number(grade)
           + ' ' + QByteArray::number(page) + ' ' + fingerprintOf({teacher});
}

// Each class's stored list is split once, lazily, and every sheet removes one equal fingerprint
// from it. Example: stored "a,b" and current fingerprints b, c, b: the first b matches, c does
// not, and the second b finds none left, giving false, true, true.
std::vector<bool> PrintRecord::changedSheets(int page, const std::vector<ProctorSheet> &sheets) const
{
    // What is left of each class's printed sheets to match: a class with two
    // proctors has two, and each matches one sheet.
    std::map<QByteArray, QList<QByteArray>> left;
    std::vector<bool> changed(sheets.size());
    for (size_t i = 0; i < sheets.size(); ++i) {
        const QByteArray key = sheetKey(page, sheets[i]);
        if (!left.count(key)) {
            const auto it = m_prints.find(key);
            left[key] = it == m_prints.end() ? QList<QByteArray>{} : it->second.split(',');
        }
        changed[i] = !left[key].removeOne(sheetFingerprint(sheets[i]));
    }
    return changed;
}

// A class with no entry at all counts as changed but not replaced.
std::vector<bool> PrintRecord::replacedSheets(int page, const std::vector<ProctorSheet> &sheets) const
{
    std::vector<bool> replaced = changedSheets(page, sheets);
    for (size_t i = 0; i < sheets.size(); ++i)
        replaced[i] = replaced[i] && m_prints.count(sheetKey(page, sheets[i])) > 0;
    return replaced;
}

// Only the classes of the given sheets are rewritten; other keys are left as they are. Example:
// stored "a,b", sheets with b (unchanged) and c (changed), mask {false,true}: the class keeps
// "b,c".
void PrintRecord::markSheetsPrinted(int page, const std::vector<ProctorSheet> &sheets, const std::vector<bool> &mask)
{
    // A class's sheets now on paper: those printed now and those printed
    // before that are still as they were. A sheet printed before and
    // changed since is no longer; a changed one left out still needs
    // printing.
    const std::vector<bool> changed = changedSheets(page, sheets);
    std::map<QByteArray, QList<QByteArray>> onPaper;
    for (size_t i = 0; i < sheets.size(); ++i) {
        QList<QByteArray> &prints = onPaper[sheetKey(page, sheets[i])];
        if (isSet(mask, i) || !changed[i])
            prints << sheetFingerprint(sheets[i]);
    }
    for (auto &[key, prints] : onPaper) {
        // A class with nothing on paper loses its entry instead of keeping an empty list.
        if (prints.isEmpty()) {
            m_prints.erase(key);
            continue;
        }
        // Sorting makes the stored list independent of sheet order, so the same prints give the
        // same bytes and SavePrintRecord can skip the write.
        std::sort(prints.begin(), prints.end());
        m_prints[key] = prints.join(',');
    }
}

bool PrintRecord::pagePrinted(int grade, int page) const
{
    const QByteArray prefix = sheetPrefix(grade, page);
    // The map is ordered, so the first key not below the prefix starts with it if any key does;
    // slip keys begin with "T" and never match.
    const auto it = m_prints.lower_bound(prefix);
    return it != m_prints.end() && it->first.startsWith(prefix);
}

int PrintRecord::changedSinceLastPrint(const SchoolYearDocument &doc, int grade, int page,
                                       const PrintSettings &print) const
{
    // A page with nothing printed reports 0 even though all its sheets are new.
    if (!pagePrinted(grade, page))
        return 0;
    const auto sheets = listProctorSheets(doc, grade, page, print, listSheetPeriods(doc.page(grade, page)));
    const std::vector<bool> changed = changedSheets(page, sheets);
    return int(std::count(changed.begin(), changed.end(), true));
}

std::vector<bool> PrintRecord::changedSlips(PageScope scope, int grade, int page, const std::vector<DutySlip> &slips,
                                            const QString &caption) const
{
    std::vector<bool> changed(slips.size());
    for (size_t i = 0; i < slips.size(); ++i) {
        const auto it = m_prints.find(slipKey(scope, grade, page, slips[i].teacher));
        // A missing entry or a different fingerprint counts as changed; replacedSlips differs only
        // in that a missing entry is not a replacement.
        changed[i] = it == m_prints.end() || it->second != slipFingerprint(slips[i], caption);
    }
    return changed;
}

std::vector<bool> PrintRecord::replacedSlips(PageScope scope, int grade, int page, const std::vector<DutySlip> &slips,
                                             const QString &caption) const
{
    std::vector<bool> replaced(slips.size());
    for (size_t i = 0; i < slips.size(); ++i) {
        const auto it = m_prints.find(slipKey(scope, grade, page, slips[i].teacher));
        replaced[i] = it != m_prints.end() && it->second != slipFingerprint(slips[i], caption);
    }
    return replaced;
}

void PrintRecord::markSlipsPrinted(PageScope scope, int grade, int page, const std::vector<DutySlip> &slips,
                                   const QString &caption, const std::vector<bool> &mask)
{
    // Unselected slips keep whatever entry they had; selected ones overwrite it.
    for (size_t i = 0; i < slips.size(); ++i)
        if (isSet(mask, i))
            m_prints[slipKey(scope, grade, page, slips[i].teacher)] = slipFingerprint(slips[i], caption);
}

QByteArray PrintRecord::bytes() const
{
    // Map order makes the lines sorted by key, so equal records give equal bytes.
    QByteArray out = kHeader + kLineEnd;
    for (const auto &[key, print] : m_prints)
        out += key + ' ' + print + kLineEnd;
    return out;
}

PrintRecord PrintRecord::fromBytes(const QByteArray &bytes)
{
    // The patterns bound the values: sheet grade 1–3, pass 1–2, other numbers one or two digits;
    // slip scope 0–2, grade 0–3, 16-digit lowercase hex fingerprints.
    static const QRegularExpression sheet(QStringLiteral("^S [1-3] \\d{1,2} \\d{1,2} [12] \\d{1,2}$"));
    static const QRegularExpression slip(QStringLiteral("^T [0-2] [0-3] \\d{1,2} [0-9a-f]{16}$"));
    static const QRegularExpression sheetPrints(QStringLiteral("^[0-9a-f]{16}(,[0-9a-f]{16})*$"));
    static const QRegularExpression slipPrint(QStringLiteral("^[0-9a-f]{16}$"));
    PrintRecord record;
    QList<QByteArray> lines = bytes.split('\n');
    // Empty input splits into one empty piece and fails the CR LF test, giving an empty record.
    if (lines.isEmpty() || !bytes.endsWith(kLineEnd))
        return {};
    lines.removeLast(); // after the last line end
    for (QByteArray &line : lines) {
        if (!line.endsWith('\r'))
            return {};
        line.chop(1);
    }
    if (lines.isEmpty() || lines.front() != kHeader)
        return {};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        // Keys contain spaces, so the value begins after the last one.
        const qsizetype cut = line.lastIndexOf(' ');
        if (cut < 0)
            return {};
        const QString key = QString::fromLatin1(line.left(cut));
        const QByteArray value = line.mid(cut + 1);
        const QString prints = QString::fromLatin1(value);
        // A sheet-shaped key must carry a sheet list; anything else must be a valid slip key with
        // a single fingerprint.
        const bool sound = sheet.match(key).hasMatch() ? sheetPrints.match(prints).hasMatch()
                                                       : slip.match(key).hasMatch() && slipPrint.match(prints).hasMatch();
        // A repeated key makes the whole file count as damaged.
        if (!sound || record.m_prints.count(key.toLatin1()))
            return {};
        record.m_prints[key.toLatin1()] = value;
    }
    return record;
}

PrintRecord LoadPrintRecord(const YearFiles &files)
{
    const QString path = PrintRecord::path(files);
    // A missing file yields an empty record without an attempt to read.
    if (!QFileInfo::exists(path))
        return {};
    try {
        return PrintRecord::fromBytes(readWholeFile(path));
    } catch (const VigiloError &) {
        return {};
    }
}

bool SavePrintRecord(const PrintRecord &record, const YearFiles &files)
{
    // Returns false without writing when the folder is read-only, when the file already holds
    // these bytes, or when there is no file and the record is empty; an empty record over an
    // existing file is still written, header only.
    if (files.folderReadOnly())
        return false;
    const QString path = PrintRecord::path(files);
    const QByteArray bytes = record.bytes();
    if (QFileInfo::exists(path)) {
        try {
            if (readWholeFile(path) == bytes)
                return false;
        } catch (const VigiloError &) {
            // Unreadable now: the write below tells why, or mends it.
        }
    } else if (record.isEmpty()) {
        return false;
    }
    WriteFileSafely(path, bytes);
    return true;
}

} // namespace vigilo
