// The rules of the file-name dialogs that need no window: what part of a
// typed text is the file name, its extension, wildcards, the default
// extension, and what OK does with a typed text. Paths use "/".
#pragma once

#include <QString>
#include <QStringList>

// The part after the last "/", or the whole text.
QString FileNamePart(const QString &text);
// The directory part with its closing "/" (empty when there is none).
QString DirectoryPart(const QString &text);
// The file-name part from its first "." (empty when there is none).
QString ExtensionOf(const QString &text);
bool HasWildcards(const QString &text);
// The letters of a type entry: the text before its first blank ("TRE").
QString TypeLetters(const QString &typeEntry);

// A chosen name without extension gets "." and the type entry's letters.
QString WithDefaultExtension(const QString &path, const QString &typeEntry);
// After a file-type change: the name's extension replaced by the entry's
// letters in lower case, or added when it has none ("*.tre" -> "*.ged").
QString WithTypeExtension(const QString &name, const QString &typeEntry);
// The initial name's extension with its dot (at most 4 characters), empty
// when the name has wildcards.
QString InitialExtension(const QString &resultPath);
// The first entry whose start matches the extension's letters, any case; -1: none.
int TypeIndexForExtension(const QStringList &fileTypes, const QString &extension);
// A typed text as a full, clean path against the current directory; "~" is
// the home directory. A closing "/" stays.
QString ExpandPath(const QString &typed, const QString &currentDir, const QString &homeDir);

// What OK does with the typed text. With listPath set the dialog lists it;
// when that works the dialog stays open. When it fails: with stayOnFailure
// the dialog beeps and stays, otherwise it closes with file.
struct OkPlan {
    QString listPath;
    bool stayOnFailure = false;
    QString file;
};
OkPlan PlanOk(const QString &typed, const QString &currentDir, const QString &homeDir,
              const QString &filter, bool focusOnDirectories, const QString &typeEntry);
