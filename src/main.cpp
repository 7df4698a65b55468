#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vigilo"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Vigilo"));
    w.show();
    return app.exec();
}
