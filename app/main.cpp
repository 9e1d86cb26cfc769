#include <QApplication>
#include <QDebug>

int main(int argc, char* argv[])
{
    // Every component finds its files through the application name, so it is set before any
    // of them exists.
    QCoreApplication::setApplicationName("Palvento");
    QApplication application(argc, argv);
    qInfo() << "Palvento: the application object is not built yet";
    return 0;
}
