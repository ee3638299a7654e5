// Prints, one a line, the MIME type the desktop's database gives each file.
#include <QMimeDatabase>

#include <cstdio>

int main(int argc, char **argv) {
    QMimeDatabase database;
    for (int i = 1; i < argc; ++i) {
        const QString name = database.mimeTypeForFile(QString::fromLocal8Bit(argv[i])).name();
        std::printf("%s\n", name.toLocal8Bit().constData());
    }
    return 0;
}
