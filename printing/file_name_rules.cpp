/*
 * Holds the dialog's file-name rules as plain string functions on "/"-separated paths, used by the
 * dialog window. Most work on one piece of text; ExpandPath builds a full path against given
 * current and home folders, and PlanOk combines it with the wildcard and extension rules to decide
 * what OK does.
 */
#include "printing/file_name_rules.h"

#include <QDir>

// lastIndexOf gives -1 when there is no "/", so the +1 yields 0 and the whole text; "a/b.txt"
// gives "b.txt".
QString FileNamePart(const QString &text) { return text.mid(text.lastIndexOf(u'/') + 1); }

QString DirectoryPart(const QString &text) { return text.left(text.lastIndexOf(u'/') + 1); }

QString ExtensionOf(const QString &text) {
    const QString name = FileNamePart(text);
    // The first dot of the name part counts, so "a.tar.gz" gives ".tar.gz" and a dot in a folder
    // name is never seen.
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

bool HasWildcards(const QString &text) { return text.contains(u'*') || text.contains(u'?'); }

QString TypeLetters(const QString &typeEntry) {
    const qsizetype blank = typeEntry.indexOf(u' ');
    return blank < 0 ? typeEntry : typeEntry.left(blank);
}

QString WithDefaultExtension(const QString &path, const QString &typeEntry) {
    // An extension is added only to a non-empty name that has none, and only from an entry of at
    // least three characters: "report" with "TXT  Text file" gives "report.txt".
    if (path.isEmpty() || !ExtensionOf(path).isEmpty() || typeEntry.size() < 3) return path;
    return path + u'.' + typeEntry.left(3).toLower();
}

QString WithTypeExtension(const QString &name, const QString &typeEntry) {
    const QString extension = ExtensionOf(name);
    // The old extension is cut from the end: "*.tre" with "GED  PAF GEDCOM file" keeps "*" and
    // gives "*.ged"; a name without one just gains the suffix.
    return name.left(name.size() - extension.size()) + u'.' + TypeLetters(typeEntry).toLower();
}

QString InitialExtension(const QString &resultPath) {
    if (HasWildcards(resultPath)) return QString();
    // At most the dot and three letters: ".txt" stays whole, ".html" becomes ".htm".
    return ExtensionOf(resultPath).left(4);
}

int TypeIndexForExtension(const QStringList &fileTypes, const QString &extension) {
    // mid(1) drops the dot; ".ged" gives "ged", which starts "GED  PAF GEDCOM file" in any case.
    const QString letters = extension.mid(1);
    if (letters.isEmpty()) return -1;
    for (qsizetype i = 0; i < fileTypes.size(); ++i)
        if (fileTypes[i].startsWith(letters, Qt::CaseInsensitive)) return int(i);
    return -1;
}

QString ExpandPath(const QString &typed, const QString &currentDir, const QString &homeDir) {
    QString path = typed;
    // Only "~" alone or "~/..." is the home folder; "~name" stays a relative name.
    if (path == u'~' || path.startsWith(QStringLiteral("~/"))) path = homeDir + path.mid(1);
    if (!path.startsWith(u'/')) path = currentDir + u'/' + path;
    const bool closingSlash = path.endsWith(u'/');
    // cleanPath drops a closing "/", which is put back: "docs/" in "/cur" gives "/cur/docs/".
    path = QDir::cleanPath(path);
    if (closingSlash && !path.endsWith(u'/')) path += u'/';
    return path;
}

OkPlan PlanOk(const QString &typed, const QString &currentDir, const QString &homeDir,
              const QString &filter, bool focusOnDirectories, const QString &typeEntry) {
    const QString full = ExpandPath(typed, currentDir, homeDir);
    OkPlan plan;
    // A closing "/", a wildcard or the focus on the folder list means listing only, with a beep
    // when that fails.
    if (full.endsWith(u'/') || HasWildcards(full) || focusOnDirectories) {
        plan.listPath = full.endsWith(u'/') ? full + filter : full;
        plan.stayOnFailure = true;
        return plan;
    }
    // A folder of that name is entered; anything else is the file.
    plan.listPath = full + u'/' + filter;
    plan.file = WithDefaultExtension(full, typeEntry);
    return plan;
}
