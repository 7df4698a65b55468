#pragma once

#include "FakeMessenger.h"
#include "app/MainWindow.h"
#include "store/Model.h"
#include "store/Settings.h"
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
    Model model;
    FakeMessenger msg;
    std::unique_ptr<MainWindow> window;

    AppPaths paths() const
    {
        return {dir.path() + QLatin1Char('/'), dir.path() + QStringLiteral("/vigilo.ini"),
                dir.path() + QStringLiteral("/vigilo.hlp")};
    }
    QString file(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    // A model of its own that writes into the folder, for setting up files.
    Model folderModel() const
    {
        Model m;
        m.DataDir = dir.path() + QLatin1Char('/');
        m.YearBaseName = kBase;
        return m;
    }
    MainWindow &start()
    {
        window = std::make_unique<MainWindow>(model, paths(), msg, kToday);
        window->show();
        return *window;
    }
    GridWidget &grid() { return window->grid(); }
};

} // namespace vigilo::test
