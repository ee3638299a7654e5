// Objects on the clipboard: copy puts the file (URL list), the object itself
// in our own format and, for images, the image; paste takes any of these.
#pragma once

#include <QStringList>

#include <string>

#include <vector>

struct AttachedObject;
class QMimeData;

QMimeData *ObjectMimeData(const AttachedObject &object);
bool CanPasteObject(const QMimeData *data);
bool CanPasteLink(const QMimeData *data);

// New objects (without a name) from the clipboard's data, embedded or as
// links. An object copied here keeps its description and print flag; any
// other gets its kind as description. A file over the size limit is left out
// and named in *refused.
std::vector<AttachedObject> ObjectsFromMimeData(const QMimeData *data, bool link, QStringList *refused);

// The MIME type of a file by its name and contents.
std::string MimeTypeOfFile(const QString &path);
