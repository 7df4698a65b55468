#pragma once

#include "FakeMessenger.h"
#include "app/MainWindow.h"
#include "YearData.h"
#include "editor/PageEditor.h"
#include "store/files/Settings.h"
#include "widgets/GridWidget.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace vigilo::test {

// The day the main-window tests pretend it is: school year 2025, so the
// files are named 監督2025.*.
inline const QDate kToday(2025, 6, 1);
inline const QString kBase = QStringLiteral("監督2025");

// A data folder in a temporary directory and a main window started on it.
// Tests derive from it and add the files they need.
struct MainWindowFixture {
    QTemporaryDir dir;
    FakeMessenger msg;
    std::unique_ptr<MainWindow> window;

    AppPaths paths() const
    {
        return {dir.path() + QLatin1Char('/'), dir.path() + QStringLiteral("/vigilo.ini"),
                dir.path() + QStringLiteral("/vigilo.hlp")};
    }
    QString file(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    // Data of their own that write into the folder, for setting up files.
    YearData folderModel() const
    {
        YearData m;
        m.dataDir = dir.path() + QLatin1Char('/');
        m.baseName = kBase;
        return m;
    }
    MainWindow &start()
    {
        window = std::make_unique<MainWindow>(paths(), msg, kToday);
        window->show();
        return *window;
    }
    GridWidget &grid() { return window->grid(); }

    // What the running window holds.
    SchoolYearDocument &doc() const { return window->document(); }
    int gradeShown() const { return window->pages().grade(); }
    int pageShown() const { return window->pages().page(); }
    // Cell of page p of the grade shown.
    const QString &cell(int p, int row, int col) const { return doc().cell(gradeShown(), p, row, col); }
    const QString &extra(int p, int day) const { return doc().page(gradeShown(), p).captions.at(day); }
    QStringList pageNames() const
    {
        QStringList names;
        for (const Page &page : doc().pages(gradeShown()))
            names << page.name;
        return names;
    }
};

} // namespace vigilo::test
