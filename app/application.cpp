#include "app/application.h"

#include "app/app_context.h"
#include "app/main_window.h"

#include <QApplication>
#include <QScreen>

int RunTarvish(int argc, char **argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvish"));
    QApplication::setApplicationVersion(QStringLiteral("3.02"));
    // Ties the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tarvish.Tarvish"));
    AppContext context;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    MainWindow window(context, arguments);
    // The whole screen, as a frame window that the user may size.
    if (const QScreen *screen = QApplication::primaryScreen()) window.resize(screen->availableSize());
    window.show();
    return QApplication::exec();
}
