// The floor of start-up and memory: a Qt Widgets program that shows one
// window with a 32 x 14 table of short texts, and nothing else.
#include "FirstPaintExit.h"

#include <QApplication>
#include <QTableWidget>

int main(int argc, char **argv)
{
    constexpr int kTableRows = 32;
    constexpr int kTableCols = 14;
    QApplication app(argc, argv);
    vigilo::bench::FirstPaintExit exit([](QWidget *w) { return w->objectName() == QLatin1String("floor"); });
    QTableWidget table(kTableRows, kTableCols);
    table.setObjectName(QStringLiteral("floor"));
    for (int r = 0; r < kTableRows; ++r)
        for (int c = 0; c < kTableCols; ++c)
            table.setItem(r, c, new QTableWidgetItem(QString::number((r + c) % 20 + 1)));
    table.resize(800, 700);
    table.show();
    return app.exec();
}
