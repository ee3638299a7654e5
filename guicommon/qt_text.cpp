/*
 * Converts between the core's UTF-8 std::string texts and QString, and between file-system path
 * bytes and QString through QFile's local name encoding.
 */
#include "guicommon/qt_text.h"

#include <QFile>

// Passing the size keeps any embedded NUL bytes rather than ending the text there.
QString FromCore(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

std::string ToCore(const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), std::size_t(utf8.size()));
}

QString FromLocalPath(const std::string &path) {
    return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
}

std::string ToLocalPath(const QString &path) {
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}
