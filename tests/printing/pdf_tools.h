// What poppler-utils read from a PDF file the tests wrote.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The page count pdfinfo reads from the file; -1 when it cannot.
inline int PdfPages(const QString &path) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), QStringList{path});
    if (!info.waitForFinished(30000)) return -1;
    for (const QByteArray &line : info.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
}
