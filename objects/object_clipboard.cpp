/*
 * Moves attached objects between the clipboard and the object list. Copying builds one QMimeData
 * that holds the encoded object in a private format, a separate record of print flag, kind and
 * description, a file URL (the linked file, or a fresh private copy of an embedded one) and, for
 * embedded images, the decoded image. Pasting takes the private format first, then local file
 * URLs, then a bare image re-encoded as PNG. CanPasteObject and CanPasteLink enable the paste
 * commands by looking at the same data that ObjectsFromMimeData later reads.
 */
#include "objects/object_clipboard.h"

#include "guicommon/qt_text.h"
#include "model/unicode_text.h"
#include "model/windows1252.h"
#include "objects/attached_object.h"
#include "objects/object_copies.h"
#include "objects/object_picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QMimeDatabase>
#include <QStringList>
#include <QUrl>

namespace {

const QString kObjectFormat = QStringLiteral("application/x-tarvish-object");
// What the record says about the object: the print flag, the object's kind,
// then the description.
const QString kRecordFormat = QStringLiteral("application/x-tarvish-object-record");
// Descriptions read back from the record are cut to this many characters, the same limit the
// dialog's description field keeps.
constexpr std::size_t kDescriptionLength = 99;

// The object in our own format, when the clipboard holds one.
bool OwnObject(const QMimeData *data, AttachedObject &object) {
    if (!data || !data->hasFormat(kObjectFormat)) return false;
    const QByteArray bytes = data->data(kObjectFormat);
    if (!DecodeObjectData(std::string(bytes.constData(), size_t(bytes.size())), object)) return false;
    // Record layout: byte 0 is the print flag, byte 1 the kind, and the remaining bytes are the
    // description; fewer than two bytes means no usable record.
    const QByteArray record = data->data(kRecordFormat);
    if (record.size() < 2) {
        // Without a record the object pastes as printable and with no description, so
        // DefaultDescription later gives it its class name.
        object.printWithNotes = 1;
        object.description.clear();
    } else {
        object.printWithNotes = record[0] ? 1 : 0;
        // UTF-8 as this program puts it there; bytes that are not came from an
        // older one, which put Windows-1252.
        const std::string bytes = record.mid(2).toStdString();
        const std::string text = IsValidUtf8(bytes) ? bytes : Windows1252ToUtf8(bytes);
        object.description = std::string(FirstChars(text, kDescriptionLength));
    }
    return true;
}

// A new object's description: what kind of file it is.
void DefaultDescription(AttachedObject &object) {
    // Only an empty description is replaced; a description brought from our own format is kept as
    // it was.
    if (object.description.empty())
        object.description =
            std::string(FirstChars(ToCore(ReadableClassName(QString::fromUtf8(object.mimeType))), kDescriptionLength));
}

QStringList LocalFiles(const QMimeData *data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl &url : data->urls()) {
        // Only URLs naming an existing regular file count, so a folder or a remote URL never
        // enables paste or becomes an object.
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) files << url.toLocalFile();
    }
    return files;
}

}  // namespace

std::string MimeTypeOfFile(const QString &path) {
    return QMimeDatabase().mimeTypeForFile(path).name().toStdString();
}

// The caller owns the returned QMimeData; handing it to QClipboard::setMimeData passes that
// ownership on. Every call writes a new private copy for an embedded object.
QMimeData *ObjectMimeData(const AttachedObject &object) {
    auto *data = new QMimeData;
    const std::string encoded = EncodeObjectData(object);
    data->setData(kObjectFormat, QByteArray(encoded.data(), qsizetype(encoded.size())));
    QByteArray record;
    record += char(object.printWithNotes ? 1 : 0);
    record += char(object.kind);
    record += QByteArray::fromStdString(object.description);
    data->setData(kRecordFormat, record);
    QString file;
    if (object.IsLinked()) {
        file = QString::fromUtf8(object.path);
    } else if (object.IsEmbedded()) {
        // Other programs get a private copy that lasts until exit.
        file = WriteObjectCopy(object).path;
    }
    // A relative linked path is made absolute so that other programs resolve the same file.
    if (!file.isEmpty()) data->setUrls({QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath())});
    if (object.IsEmbedded() && QString::fromUtf8(object.mimeType).startsWith(QStringLiteral("image/"))) {
        QImage image = QImage::fromData(QByteArray::fromStdString(object.bytes));
        // An image that fails to decode simply leaves the image format out; the other formats are
        // still offered.
        if (!image.isNull()) data->setImageData(image);
    }
    return data;
}

bool CanPasteObject(const QMimeData *data) {
    return data && (data->hasFormat(kObjectFormat) || !LocalFiles(data).isEmpty() || data->hasImage());
}

bool CanPasteLink(const QMimeData *data) {
    // LocalFiles returns an empty list for null data, so the data is known to be non-null past
    // this line.
    if (LocalFiles(data).isEmpty()) return false;
    // An embedded object's file is our private copy, gone at exit: nothing to link to.
    if (!data->hasFormat(kObjectFormat)) return true;
    const QByteArray record = data->data(kRecordFormat);
    // The kind byte of the record decides without decoding the whole object; only data lacking a
    // record falls back to OwnObject.
    if (record.size() >= 2) return std::uint8_t(record[1]) == std::uint8_t(ObjectKind::Linked);
    AttachedObject own;
    return OwnObject(data, own) && own.IsLinked();
}

std::vector<AttachedObject> ObjectsFromMimeData(const QMimeData *data, bool link, QStringList *refused) {
    std::vector<AttachedObject> objects;
    if (!data) return objects;
    AttachedObject own;
    // Our own format wins over the URL list it carries alongside, so a copied object is not also
    // pasted a second time as a file.
    if (OwnObject(data, own)) {
        // A copied link pastes as that link; an embedded object never as a link.
        if (link && !own.IsLinked()) return objects;
        DefaultDescription(own);
        objects.push_back(std::move(own));
        return objects;
    }
    const QStringList files = LocalFiles(data);
    for (const QString &file : files) {
        AttachedObject object;
        object.mimeType = MimeTypeOfFile(file);
        // A link stores the path exactly as given and reads nothing, so it is never refused for
        // size.
        if (link) {
            object.kind = uint8_t(ObjectKind::Linked);
            object.path = file.toStdString();
            object.fileName = QFileInfo(file).fileName().toStdString();
        } else {
            EmbedResult r = ReadFileToEmbed(file.toStdString(), object);
            // Any result other than Read leaves the file out, and it is named in *refused when the
            // caller passed a list.
            if (r != EmbedResult::Read) {
                if (refused) refused->append(file);
                continue;
            }
        }
        DefaultDescription(object);
        objects.push_back(std::move(object));
    }
    // A bare image is taken only when nothing else applied: not when linking, and not when the
    // data had local files, even ones that were all refused.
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
            DefaultDescription(object);
            objects.push_back(std::move(object));
        }
    }
    return objects;
}
