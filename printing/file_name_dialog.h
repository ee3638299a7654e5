// The program's file-name dialogs: "File Open" and "File Save As" over
// QFileDialog, with the type lists whose entry names the default extension.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

enum class FileDialogKind { Open = 32515, SaveAs = 32516 };

// The type lists: each entry's first three characters are an extension.
QStringList TreeFileTypes();  // "TRE  Tarvish tree file", "GED  PAF GEDCOM file"
QStringList TextFileTypes();  // "TXT  Text file"

// Runs the dialog modally. resultPath: in, the initial name or filter
// ("*.tre", "print.txt"); out, on OK, the chosen full path in its own letter case.
bool FileNameDialog(QWidget *parent, FileDialogKind kind, const QString &title,
                    QString &resultPath, const QStringList &fileTypes);

// A chosen name without extension gets "." and the type entry's letters.
QString WithDefaultExtension(const QString &path, const QString &typeEntry);
// The QFileDialog filter of a type entry ("TRE  Tarvish tree file (*.tre *.TRE)").
QString TypeFilter(const QString &typeEntry);

// Tests: the next dialog is not shown and answers with this path (empty: Cancel).
void SetNextFileName(const QString &path);
bool HasNextFileName();
void ClearNextFileNames();
