/*
 * Loads the embedded pictures by number and makes greyed copies of them. Picture calls
 * EnsureResources first so the :/pictures paths resolve. GreyedOver blends a picture into a face
 * image through a one-pixel checkerboard.
 */
#include "app/pictures.h"

#include <QImage>
#include <QPainter>

// The resources live in a static library; make sure they are registered.
static void InitPictureResources() { Q_INIT_RESOURCE(tarvish); }

void EnsureResources() {
    static bool initialised = false;
    if (initialised) return;
    InitPictureResources();
    initialised = true;
}

QPixmap Picture(int resourceId) {
    EnsureResources();
    return QPixmap(QStringLiteral(":/pictures/%1.xpm").arg(resourceId));
}

QImage GreyedOver(const QImage &face, const QImage &picture, QPoint at) {
    QImage result = face.convertToFormat(QImage::Format_RGB32);
    // Transparent parts of the picture count as white, so the face shows there.
    QImage pic(picture.size(), QImage::Format_RGB32);
    pic.fill(Qt::white);
    {
        QPainter p(&pic);
        p.drawImage(0, 0, picture);
    }
    for (int y = 0; y < pic.height(); ++y) {
        const int dy = at.y() + y;
        if (dy < 0 || dy >= result.height()) continue;
        auto *dest = reinterpret_cast<QRgb *>(result.scanLine(dy));
        const auto *src = reinterpret_cast<const QRgb *>(pic.constScanLine(y));
        for (int x = 0; x < pic.width(); ++x) {
            const int dx = at.x() + x;
            if (dx < 0 || dx >= result.width()) continue;
            const bool patternWhite = ((dx + dy) & 1) == 0;
            const QRgb pattern = patternWhite ? 0xFFFFFFFFu : 0xFF000000u;
            // Where the pattern is all ones, the face pixel is kept. Where it is all zeros but
            // alpha, the result is face AND picture, so a black picture pixel darkens only every
            // other face pixel. Alpha is forced opaque either way.
            dest[dx] = 0xFF000000u | (dest[dx] & (pattern | src[x]));
        }
    }
    return result;
}
