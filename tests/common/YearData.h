#pragma once

// The school year as plain arrays, for setting up a test: fill in what the
// test needs, then hand it to a document or write it into a folder as the
// program would.

#include "store/files/DataFiles.h"
#include "store/model/SchoolYearDocument.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace vigilo::test {

struct YearData {
    QString dataDir;                       // ends with '/'
    QString baseName = QStringLiteral("監督2025");
    int year = 2025;
    int CurrentGrade = 1;                  // whose pages the arrays below are
    std::array<int, kGrades> ClassCounts{};
    ClassTable Classes{};
    Roster TeacherRoster;
    QStringList PageNames{kNewPageName};
    std::array<PageGrid, kMaxPages> PageCells{};
    std::array<DayCaptions, kMaxPages> PageExtras{};

    QString &cell(int page, int row, int col) { return PageCells.at(page).at(row).at(col); }
    QString &extra(int page, int day) { return PageExtras.at(page).at(day); }
    QString &teacher(int grade, int i) { return TeacherRoster.at(size_t(RosterIndex(grade, i))); }
    ClassRecord &classRecord(int grade, int cls) { return Classes.at(grade - 1).at(cls - 1); }

    std::vector<Page> pages() const
    {
        std::vector<Page> out;
        for (int p = 0; p < PageNames.size() && p < kMaxPages; ++p)
            out.push_back(Page{PageNames[p], PageExtras[p], PageCells[p]});
        return out;
    }
    // Roster, classes and the pages above as grade CurrentGrade's.
    void fill(SchoolYearDocument &doc) const
    {
        doc.setRoster(TeacherRoster);
        doc.setClasses(ClassCounts, Classes);
        if (!PageNames.isEmpty())
            doc.setPages(CurrentGrade, pages());
    }
    std::unique_ptr<SchoolYearDocument> document() const
    {
        auto doc = std::make_unique<SchoolYearDocument>(year);
        fill(*doc);
        return doc;
    }
    YearFiles files() const { return YearFiles(dataDir, baseName); }
};

// Writes the data as the program writes its files.
inline void SaveRoster(const YearData &d)
{
    SaveRoster(*d.document(), d.files());
}
inline void SaveClasses(const YearData &d)
{
    SaveClasses(*d.document(), d.files());
}
inline void SavePages(const YearData &d, int grade)
{
    YearData g = d;
    g.CurrentGrade = grade;
    YearFiles files = d.files();
    SavePages(*g.document(), files, grade);
}

// A grade's page file as it stands on disk.
struct DiskPages {
    bool loaded = false; // read completely
    std::vector<Page> pages;
    QStringList PageNames;
    const QString &cell(int page, int row, int col) const { return pages.at(page).cells.at(row).at(col); }
    const QString &extra(int page, int day) const { return pages.at(page).captions.at(day); }
};
inline DiskPages ReadPagesBack(const QString &dataDir, int grade, const QString &baseName = QStringLiteral("監督2025"))
{
    SchoolYearDocument doc;
    YearFiles files(dataDir.endsWith(QLatin1Char('/')) ? dataDir : dataDir + QLatin1Char('/'), baseName);
    DiskPages out;
    out.loaded = LoadPages(doc, files, grade).outcome == PagesLoad::Loaded;
    out.pages = doc.pages(grade);
    for (const Page &page : out.pages)
        out.PageNames << page.name;
    return out;
}

} // namespace vigilo::test
