#include "guicommon/qt_text.h"

#include "model/windows1252.h"

#include <QFile>

QString FromWindows1252(std::string_view text) {
    const std::string utf8 = Windows1252ToUtf8(text);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string ToWindows1252(const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToWindows1252(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

QString FromLocalPath(const std::string &path) {
    return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
}

std::string ToLocalPath(const QString &path) {
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}
