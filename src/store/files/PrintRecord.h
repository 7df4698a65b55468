#pragma once

#include "store/files/DataFiles.h"
#include "store/output/DutySlips.h"
#include "store/output/ProctorSheetList.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

namespace vigilo {

// What each proctor sheet and each teacher's slip looked like when it last
// went to the printer or into a PDF, so that after a change only the sheets
// and slips that differ need printing again.
//
// A sheet is known by its grade, page, period column, set (pass) and class;
// when two teachers proctor the same class in a period, the class has two
// sheets there, and each is matched with one printed before. A slip is known
// by its teacher and the pages it covers (the page shown, its grade, or all
// grades). What is kept of each is a fingerprint of everything printed on
// it: a sheet that prints the same has the same fingerprint.
//
// Kept in "監督<year>.prn" beside the year's other files: plain ASCII, CR LF,
// a header line and then one line per sheet or slip:
//
//     Vigilo print record 1
//     S <grade> <page> <column> <pass> <class> <fingerprint>[,<fingerprint>...]
//     T <scope> <grade> <page> <teacher's fingerprint> <fingerprint>
//
// A missing or damaged file reads as an empty record: everything is new.
class PrintRecord {
public:
    static QString fileName(const QString &yearBaseName); // "監督2026.prn"
    static QString path(const YearFiles &files);

    // For each of sheets (whole periods of page `page`, as listProctorSheets
    // lists them): whether it has never been printed or prints differently
    // now.
    std::vector<bool> changedSheets(int page, const std::vector<ProctorSheet> &sheets) const;
    // Remembers sheets (whole periods, as above) as printed now; with a mask,
    // only those whose flag is set. What was printed before of their classes
    // is kept where it still matches a sheet, and dropped where not.
    // For each of sheets (as above): whether it replaces a different sheet of
    // its class printed before, so that it is marked "差し替え".
    std::vector<bool> replacedSheets(int page, const std::vector<ProctorSheet> &sheets) const;
    void markSheetsPrinted(int page, const std::vector<ProctorSheet> &sheets, const std::vector<bool> &mask = {});
    // Whether any sheet of the page has been printed.
    bool pagePrinted(int grade, int page) const;
    // How many sheets of the page are new or differ from what was printed,
    // over all its periods; 0 when no sheet of the page has been printed.
    int changedSinceLastPrint(const SchoolYearDocument &doc, int grade, int page, const PrintSettings &print) const;

    // The slips of one scope around page `page` of grade `grade`, printed
    // with caption: whether each is new or differs.
    std::vector<bool> changedSlips(PageScope scope, int grade, int page, const std::vector<DutySlip> &slips,
                                   const QString &caption) const;
    // Whether each slip replaces a different one printed before.
    std::vector<bool> replacedSlips(PageScope scope, int grade, int page, const std::vector<DutySlip> &slips,
                                    const QString &caption) const;
    void markSlipsPrinted(PageScope scope, int grade, int page, const std::vector<DutySlip> &slips,
                          const QString &caption, const std::vector<bool> &mask = {});

    bool isEmpty() const { return m_prints.empty(); }
    int size() const { return int(m_prints.size()); }
    bool operator==(const PrintRecord &) const = default;

    // The file's bytes, and the record from them (empty when damaged).
    QByteArray bytes() const;
    static PrintRecord fromBytes(const QByteArray &bytes);

    // Fingerprints of what a sheet and a slip print.
    static QByteArray sheetFingerprint(const ProctorSheet &sheet);
    static QByteArray slipFingerprint(const DutySlip &slip, const QString &caption);

private:
    static QByteArray sheetKey(int page, const ProctorSheet &sheet);
    static QByteArray slipKey(PageScope scope, int grade, int page, const QString &teacher);

    std::map<QByteArray, QByteArray> m_prints; // key → fingerprint
};

// The year's record; a missing, unreadable or damaged file gives an empty
// one, without a word: it only means that every sheet counts as new.
PrintRecord LoadPrintRecord(const YearFiles &files);

// Writes the record through a temporary file, but only when its bytes
// differ from the file's; nothing is written into a folder known to be
// read-only. Returns whether it wrote; throws VigiloError naming the file.
bool SavePrintRecord(const PrintRecord &record, const YearFiles &files);

} // namespace vigilo
