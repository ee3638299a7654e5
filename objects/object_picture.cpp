/*
 * Works out how an attached object is shown and how large it is. ObjectPicture decodes embedded
 * image bytes, or a linked image file, under an allocation limit; it falls back to a themed icon
 * for the MIME type, or to a warning icon when a linked file is missing. Bounds gives the size in
 * hundredths of a millimetre, and PixelSize converts that to device pixels. DrawObjectEntry uses
 * PixelSize to fit the picture into a list cell, or to draw a plain rectangle for large pictures.
 */
#include "objects/object_picture.h"

#include "objects/attached_object.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int kIconPixels = 32;
constexpr int kCell = 58;
constexpr int kLargePixels = 120;
// 96 dots per inch expressed in dots per metre (about 3779.5), used when an image carries no
// resolution.
constexpr double kDefaultDotsPerMeter = 96 / 0.0254;

QImage ReadImage(const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // Guard against pictures that claim huge sizes.
    reader.setAllocationLimit(256);
    return reader.read();
}

QIcon IconFor(const QString &mimeType, bool missing) {
    QStyle *style = QApplication::style();
    if (missing) return style->standardIcon(QStyle::SP_MessageBoxWarning);
    QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    QIcon fallback = style->standardIcon(QStyle::SP_FileIcon);
    if (!type.isValid()) return fallback;
    // Tries the type's own theme icon, then its generic icon, then the plain file icon.
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), fallback));
}

}  // namespace

ObjectPicture::ObjectPicture(const AttachedObject &object) {
    const QString mimeType = QString::fromUtf8(object.mimeType);
    fileName_ = QString::fromUtf8(object.fileName);
    const bool imageType = mimeType.startsWith(QStringLiteral("image/"));
    if (object.IsEmbedded()) {
        if (imageType) image_ = ReadImage(QByteArray::fromStdString(object.bytes));
    } else if (object.IsLinked()) {
        // The path is kept as given and checked each time it is shown.
        const QString path = QString::fromUtf8(object.path);
        QFileInfo info(path);
        missing_ = !info.isFile();
        if (!missing_ && imageType) {
            QImageReader reader(path);
            reader.setAllocationLimit(256);
            image_ = reader.read();
        }
    }
    // An icon is chosen whenever no image resulted: a non-image type, a missing linked file or
    // undecodable bytes.
    if (image_.isNull()) icon_ = IconFor(mimeType, missing_);
}

QSize ObjectPicture::Bounds() const {
    if (image_.isNull()) {
        // A 32-pixel icon at 96 dpi: 32 * 2540 / 96 = 846 hundredths of a millimetre, after
        // integer division.
        const int side = kIconPixels * 2540 / 96;
        return {side, side};
    }
    auto hmm = [](int pixels, int dotsPerMeter) {
        double dpm = dotsPerMeter > 0 ? dotsPerMeter : kDefaultDotsPerMeter;
        // pixels / dots per metre gives metres, and times 100000 gives hundredths of a millimetre;
        // for example 120 pixels at 96 dpi gives 0.03175 m, which rounds to 3175.
        return int(pixels / dpm * 100000.0 + 0.5);
    };
    return {hmm(image_.width(), image_.dotsPerMeterX()), hmm(image_.height(), image_.dotsPerMeterY())};
}

QSize ObjectPicture::PixelSize(int dpiX, int dpiY) const {
    QSize b = Bounds();
    // The inverse of Bounds; for example 3175 * 96 / 2540 = 120 pixels again on a 96-dpi device.
    return {std::abs(b.width()) * dpiX / 2540, std::abs(b.height()) * dpiY / 2540};
}

void ObjectPicture::Draw(QPainter &painter, const QRectF &target) const {
    if (!image_.isNull()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image_);
        painter.restore();
        return;
    }
    // The icon in the upper part, the file name under it.
    const double nameHeight = fileName_.isEmpty() ? 0 : std::min(target.height() / 3, 14.0);
    const double side = std::min(target.width(), target.height() - nameHeight);
    QRectF iconRect(target.left() + (target.width() - side) / 2, target.top(), side, side);
    icon_.paint(&painter, iconRect.toAlignedRect());
    if (nameHeight > 0) {
        painter.save();
        QFont font = painter.font();
        // 80% of the strip height, at least 6 pixels: 11 pixels for a 14-pixel strip.
        font.setPixelSize(std::max(6, int(nameHeight * 0.8)));
        painter.setFont(font);
        QRectF nameRect(target.left(), target.bottom() - nameHeight, target.width(), nameHeight);
        painter.drawText(nameRect, Qt::AlignCenter,
                         painter.fontMetrics().elidedText(fileName_, Qt::ElideMiddle, int(target.width())));
        painter.restore();
    }
}

QString ReadableClassName(const QString &mimeType) {
    QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    return type.isValid() ? type.comment() : QString();
}

void DrawObjectEntry(QPainter &painter, const QRect &entry, const ObjectPicture &picture,
                     const QString &description, bool displayLarge) {
    const QPaintDevice *device = painter.device();
    const int dpiX = device ? device->logicalDpiX() : 96, dpiY = device ? device->logicalDpiY() : 96;
    const QSize size = picture.PixelSize(dpiX, dpiY);
    // A picture more than 120 pixels in either direction is only outlined, unless displayLarge
    // asks for all pictures to be drawn.
    const bool asRectangle = (size.width() > kLargePixels || size.height() > kLargePixels) && !displayLarge;
    if (size.width() > 0 && size.height() > 0) {
        // Fits the longer side to the 58-pixel cell and also scales small pictures up; for example
        // 120 x 60 gives a scale of 0.483, so 58 x 29, set 14.5 pixels down to centre it.
        const double scale = std::min(double(kCell) / size.width(), double(kCell) / size.height());
        const double w = size.width() * scale, h = size.height() * scale;
        const QRectF cell(entry.left() + 20, entry.top() + 1, kCell, kCell);
        const QRectF target(cell.left() + (kCell - w) / 2, cell.top() + (kCell - h) / 2, w, h);
        if (asRectangle) {
            painter.save();
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(target.adjusted(0, 0, -1, -1));
            painter.restore();
        } else {
            picture.Draw(painter, target);
        }
    }
    if (!description.isEmpty()) {
        QRect text(entry.left() + 100, entry.top() + 22, std::max(0, entry.width() - 100),
                   painter.fontMetrics().height());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, description);
    }
}
