// How an attached object looks: images as pictures, other types as their
// icon with the file name; its size for the list's 120-pixel rule and the
// reports' bounds.
#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

struct AttachedObject;
class QPainter;
class QRect;
class QRectF;

class ObjectPicture {
public:
    ObjectPicture() = default;
    explicit ObjectPicture(const AttachedObject &object);

    bool IsImage() const { return !image_.isNull(); }
    const QImage &Image() const { return image_; }
    // A linked file that is not there any more.
    bool IsMissing() const { return missing_; }
    // Hundredths of a millimetre, from the image's resolution (96 dpi when it
    // has none) or the icon's size.
    QSize Bounds() const;
    // Pixels on a device of this resolution.
    QSize PixelSize(int dpiX, int dpiY) const;
    // The picture, or the icon with the file name, scaled into target.
    void Draw(QPainter &painter, const QRectF &target) const;

private:
    QImage image_;
    QIcon icon_;
    QString fileName_;
    bool missing_ = false;
};

// The readable name of a MIME type ("PNG image"); empty when unknown.
QString ReadableClassName(const QString &mimeType);

// An entry of the Objects list, 60 pixels high: the picture in its 58 x 58
// cell 20 pixels in, the description at 100 pixels. Pictures over 120
// pixels are shown as a scaled rectangle unless displayLarge.
void DrawObjectEntry(QPainter &painter, const QRect &entry, const ObjectPicture &picture,
                     const QString &description, bool displayLarge);
