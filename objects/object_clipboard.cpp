#include "objects/object_clipboard.h"

#include "objects/attached_object.h"
#include "objects/object_copies.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QMimeDatabase>
#include <QStringList>
#include <QUrl>

namespace {

const QString kObjectFormat = QStringLiteral("application/x-tarvish-object");

QStringList LocalFiles(const QMimeData *data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) files << url.toLocalFile();
    }
    return files;
}

}  // namespace

std::string MimeTypeOfFile(const QString &path) {
    return QMimeDatabase().mimeTypeForFile(path).name().toStdString();
}

QMimeData *ObjectMimeData(const AttachedObject &object) {
    auto *data = new QMimeData;
    const std::string encoded = EncodeObjectData(object);
    data->setData(kObjectFormat, QByteArray(encoded.data(), qsizetype(encoded.size())));
    QString file;
    if (object.IsLinked()) {
        file = QString::fromUtf8(object.path);
    } else if (object.IsEmbedded()) {
        // Other programs get a private copy that lasts until exit.
        file = WriteObjectCopy(object).path;
    }
    if (!file.isEmpty()) data->setUrls({QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath())});
    if (object.IsEmbedded() && QString::fromUtf8(object.mimeType).startsWith(QStringLiteral("image/"))) {
        QImage image = QImage::fromData(QByteArray::fromStdString(object.bytes));
        if (!image.isNull()) data->setImageData(image);
    }
    return data;
}

bool CanPasteObject(const QMimeData *data) {
    return data && (data->hasFormat(kObjectFormat) || !LocalFiles(data).isEmpty() || data->hasImage());
}

bool CanPasteLink(const QMimeData *data) { return !LocalFiles(data).isEmpty(); }

std::vector<AttachedObject> ObjectsFromMimeData(const QMimeData *data, bool link, QStringList *refused) {
    std::vector<AttachedObject> objects;
    if (!data) return objects;
    if (!link && data->hasFormat(kObjectFormat)) {
        const QByteArray bytes = data->data(kObjectFormat);
        AttachedObject object;
        if (DecodeObjectData(std::string(bytes.constData(), size_t(bytes.size())), object)) {
            objects.push_back(std::move(object));
            return objects;
        }
    }
    const QStringList files = LocalFiles(data);
    for (const QString &file : files) {
        AttachedObject object;
        object.mimeType = MimeTypeOfFile(file);
        if (link) {
            object.kind = uint8_t(ObjectKind::Linked);
            object.path = file.toStdString();
            object.fileName = QFileInfo(file).fileName().toStdString();
        } else {
            EmbedResult r = ReadFileToEmbed(file.toStdString(), object);
            if (r != EmbedResult::Read) {
                if (refused) refused->append(file);
                continue;
            }
        }
        objects.push_back(std::move(object));
    }
    if (objects.empty() && !link && files.isEmpty() && data->hasImage()) {
        QImage image = qvariant_cast<QImage>(data->imageData());
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.isNull() && image.save(&buffer, "PNG")) {
            AttachedObject object;
            object.mimeType = "image/png";
            object.fileName = "picture.png";
            object.bytes.assign(png.constData(), size_t(png.size()));
            objects.push_back(std::move(object));
        }
    }
    return objects;
}
