// Opening objects with the desktop's default application. Embedded objects
// are opened from private copies: a folder of mode 0700 under the system's
// temporary folder, names made from the object's name and an extension from
// its MIME type, never from anything in the file. The folder goes at exit.
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

struct AttachedObject;
class QUrl;

// One object's private copy and what it looked like when written.
struct ObjectCopy {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    bool Exists() const { return !path.isEmpty(); }
};

// The private folder, made on first use; empty when it cannot be made.
QString PrivateObjectFolder();
// "Object3" + ".png": letters, digits, '-' and '_' of the name only.
QString SafeCopyName(const AttachedObject &object);
// Writes the embedded object's bytes to a fresh private file.
ObjectCopy WriteObjectCopy(const AttachedObject &object);
// When the copy's file changed since it was written, its bytes go back into
// the object and the copy is marked current again; true then.
bool TakeBackCopy(ObjectCopy &copy, AttachedObject &object);
void RemoveObjectCopy(ObjectCopy &copy);

// Opens a local file with the default application; only ever a file URL.
bool OpenLocalFile(const QString &path);
// Tests: replaces QDesktopServices::openUrl (null restores it).
void SetUrlOpener(std::function<bool(const QUrl &)> opener);
