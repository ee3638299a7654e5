// The program's file-name dialogs: "File Open" (a file list and a folder
// list) and "File Save As" (a folder list), with the type lists whose entry
// names the default extension.
#pragma once

#include "printing/file_name_rules.h"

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

// Tests: the next dialog is not shown and answers with this path (empty: Cancel).
void SetNextFileName(const QString &path);
bool HasNextFileName();
void ClearNextFileNames();
