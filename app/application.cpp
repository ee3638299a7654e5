#include "app/application.h"

#include "app/app_context.h"
#include "app/main_window.h"

#include <QApplication>
#include <QScreen>

int RunTarvish(int argc, char **argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvish"));
    QApplication::setApplicationVersion(QStringLiteral("3.02"));
    AppContext context;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    MainWindow window(context, arguments);
    // The whole screen, as a frame window that the user may size.
    if (const QScreen *screen = QApplication::primaryScreen()) window.resize(screen->availableSize());
    window.show();
    return QApplication::exec();
}
