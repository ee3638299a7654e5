// The Insert object dialog: the object classes the system knows (file
// types), then a file of the chosen class, embedded or linked.
#pragma once

#include <QDialog>

class QCheckBox;
class QListWidget;

class InsertObjectDialog : public QDialog {
public:
    explicit InsertObjectDialog(QWidget *owner);
    // The chosen class's MIME type name, after OK.
    QString ClassName() const { return className_; }
    bool LinkToFile() const;

private:
    void Choose();

    QListWidget *list101_;
    QCheckBox *link_;
    QString className_;
};

// The file chooser filtered to the class; empty when cancelled.
QString ChooseObjectFile(QWidget *owner, const QString &className);
