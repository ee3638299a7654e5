/*
 * Gives embedded objects a life as real files so that the desktop's default application can open
 * them. WriteObjectCopy writes the bytes into a per-process private folder under a sanitised name
 * and records the file's modification time and size in an ObjectCopy. TakeBackCopy later compares
 * against that record to pull edited bytes back into the object, and RemoveObjectCopy deletes the
 * file. All opening goes through OpenLocalFile, which tests can redirect with SetUrlOpener.
 */
#include "objects/object_copies.h"

#include "objects/attached_object.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {

std::function<bool(const QUrl &)> &Opener() {
    // A function-local static, so it is empty until SetUrlOpener sets it; an empty one means
    // QDesktopServices is used.
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

// Keeps only ASCII letters, digits, '-' and '_', stopping once max characters have been kept; for
// example "My file (1)" with max 15 gives "Myfile1".
QString KeepSafe(const QString &text, int max) {
    QString out;
    for (QChar c : text) {
        if (out.size() >= max) break;
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
            c == u'_')
            out.append(c);
    }
    return out;
}

}  // namespace

QString PrivateObjectFolder() {
    // Lives until exit; QTemporaryDir makes it with mode 0700 and removes it.
    static std::unique_ptr<QTemporaryDir> folder;
    // Made once per process on first use; the unique_ptr keeps the QTemporaryDir alive until
    // static destruction, which removes the folder.
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tarvish-objects-XXXXXX"));
        if (folder->isValid())
            QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // If creation failed, every later call returns empty as well, and WriteObjectCopy then writes
    // nothing.
    return folder->isValid() ? folder->path() : QString();
}

QString SafeCopyName(const AttachedObject &object) {
    QString base = KeepSafe(QString::fromUtf8(object.name.data(), qsizetype(object.name.size())), 15);
    if (base.isEmpty()) base = QStringLiteral("Object");
    QMimeType type = QMimeDatabase().mimeTypeForName(QString::fromUtf8(object.mimeType));
    QString suffix = type.isValid() ? KeepSafe(type.preferredSuffix(), 10) : QString();
    // For example the name "Scan #3" with MIME type image/png gives "Scan3.png"; a name with no
    // usable characters gives "Object.png".
    return suffix.isEmpty() ? base : base + u'.' + suffix;
}

ObjectCopy WriteObjectCopy(const AttachedObject &object) {
    ObjectCopy copy;
    const QString folder = PrivateObjectFolder();
    if (folder.isEmpty() || !object.IsEmbedded()) return copy;
    const QString name = SafeCopyName(object);
    QString path = folder + u'/' + name;
    // Each copy its own file: a second copy of the same name gets a number first.
    for (int n = 2; QFileInfo::exists(path); ++n) path = folder + u'/' + QString::number(n) + u'-' + name;
    QFile file(path);
    // NewOnly fails if the file appeared after the existence check, so an existing file is never
    // overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return copy;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const bool written = file.write(object.bytes.data(), qint64(object.bytes.size())) == qint64(object.bytes.size());
    file.close();
    if (!written) {
        // A short write leaves no partial file behind, and the returned copy has an empty path.
        QFile::remove(path);
        return copy;
    }
    QFileInfo info(path);
    copy.path = path;
    copy.modified = info.lastModified();
    copy.size = info.size();
    return copy;
}

bool TakeBackCopy(ObjectCopy &copy, AttachedObject &object) {
    if (!copy.Exists()) return false;
    QFileInfo info(copy.path);
    if (!info.isFile()) return false;
    // Unchanged time and size are taken to mean an unedited file, so the bytes are not read at
    // all.
    if (info.lastModified() == copy.modified && info.size() == copy.size) return false;
    if (quint64(info.size()) > kMaxEmbeddedBytes) return false;
    QFile file(copy.path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Reading one byte past the limit catches a file that grew after the size check above.
    const QByteArray bytes = file.read(qint64(kMaxEmbeddedBytes) + 1);
    if (quint64(bytes.size()) > kMaxEmbeddedBytes) return false;
    // The record is refreshed before the bytes are compared, so a rewrite with identical content
    // is not read again on the next check.
    copy.modified = info.lastModified();
    copy.size = bytes.size();
    std::string taken(bytes.constData(), size_t(bytes.size()));
    if (taken == object.bytes) return false;
    object.bytes = std::move(taken);
    return true;
}

void RemoveObjectCopy(ObjectCopy &copy) {
    if (copy.Exists()) QFile::remove(copy.path);
    // Reset to an empty path, so Exists() is false and a later TakeBackCopy or RemoveObjectCopy
    // does nothing.
    copy = ObjectCopy{};
}

bool OpenLocalFile(const QString &path) {
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (Opener()) return Opener()(url);
    return QDesktopServices::openUrl(url);
}

void SetUrlOpener(std::function<bool(const QUrl &)> opener) { Opener() = std::move(opener); }
