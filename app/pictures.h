// The program's pictures, kept as small picture files keyed by their
// resource numbers, and the greyed form of a picture.
#pragma once

#include <QPixmap>

class QImage;

// Registers the program's embedded pictures and help pages (once).
void EnsureResources();
QPixmap Picture(int resourceId);
// dest AND (pattern OR picture) with the 8 x 8 checker pattern: a picture
// drawn so that it looks greyed on the face it is drawn over.
QImage GreyedOver(const QImage &face, const QImage &picture, QPoint at);
