#include "printing/file_name_dialog.h"

#include "guicommon/modal.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <deque>

namespace {

std::deque<QString> &NextNames() {
    static std::deque<QString> names;
    return names;
}

QString Extension(const QString &typeEntry) { return typeEntry.left(3).toLower(); }

// The file-name part's extension from its first ".", as the type list expects.
bool HasExtension(const QString &path) { return QFileInfo(path).fileName().contains(u'.'); }

}  // namespace

QStringList TreeFileTypes() {
    return {QStringLiteral("TRE  Tarvish tree file"), QStringLiteral("GED  PAF GEDCOM file")};
}

QStringList TextFileTypes() { return {QStringLiteral("TXT  Text file")}; }

QString TypeFilter(const QString &typeEntry) {
    const QString ext = Extension(typeEntry);
    return typeEntry + QStringLiteral(" (*.") + ext + QStringLiteral(" *.") + ext.toUpper() +
           u')';
}

QString WithDefaultExtension(const QString &path, const QString &typeEntry) {
    if (path.isEmpty() || HasExtension(path) || typeEntry.size() < 3) return path;
    return path + u'.' + Extension(typeEntry);
}

bool FileNameDialog(QWidget *parent, FileDialogKind kind, const QString &title,
                    QString &resultPath, const QStringList &fileTypes) {
    if (!NextNames().empty()) {
        const QString next = NextNames().front();
        NextNames().pop_front();
        if (next.isEmpty()) return false;
        resultPath = QFileInfo(next).absoluteFilePath();
        return true;
    }
    const bool open = kind == FileDialogKind::Open;
    QFileDialog dialog(parent, title.isEmpty() ? (open ? QStringLiteral("File Open")
                                                       : QStringLiteral("File Save As"))
                                               : title);
    dialog.setObjectName(QStringLiteral("dialog%1").arg(int(kind)));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The callers ask about overwriting themselves.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (const QString &entry : fileTypes) filters << TypeFilter(entry);
    dialog.setNameFilters(filters);

    // An initial name in a directory that does not exist falls back to the current one.
    const QFileInfo initial(resultPath);
    const bool wildcards = resultPath.contains(u'*') || resultPath.contains(u'?');
    QDir dir = initial.absoluteDir();
    if (!dir.exists()) dir = QDir::current();
    dialog.setDirectory(dir);
    if (!wildcards && !initial.fileName().isEmpty()) dialog.selectFile(initial.fileName());
    const QString initialExtension = initial.suffix().left(3).toUpper();
    if (!initialExtension.isEmpty() && !wildcards) {
        for (const QString &entry : fileTypes) {
            if (entry.startsWith(initialExtension, Qt::CaseInsensitive)) {
                dialog.selectNameFilter(TypeFilter(entry).simplified());
                break;
            }
        }
    }
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    QString chosen = dialog.selectedFiles().constFirst();
    // The dialog keeps its filters with their blanks simplified.
    qsizetype typeIndex = -1;
    for (qsizetype i = 0; i < filters.size(); ++i)
        if (filters[i].simplified() == dialog.selectedNameFilter().simplified()) typeIndex = i;
    if (typeIndex >= 0) chosen = WithDefaultExtension(chosen, fileTypes[typeIndex]);
    resultPath = QFileInfo(chosen).absoluteFilePath();
    // The current directory follows the dialog, as the next dialog expects.
    QDir::setCurrent(QFileInfo(resultPath).absolutePath());
    return true;
}

void SetNextFileName(const QString &path) { NextNames().push_back(path); }

bool HasNextFileName() { return !NextNames().empty(); }

void ClearNextFileNames() { NextNames().clear(); }
