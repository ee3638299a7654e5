// The small windows of the frame: the read-only text viewer for the GEDCOM
// log, the About box and the custom zoom dialog.
#pragma once

#include <QDialog>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

class TextViewer : public QWidget {
public:
    explicit TextViewer(QWidget *parent);
    // Shows the file's text, UTF-8 or else Windows-1252; false when it cannot be read.
    bool ShowFile(const QString &path);
    QString Text() const;

private:
    QPlainTextEdit *text_;
};

class AboutDialog : public QDialog {
public:
    explicit AboutDialog(QWidget *parent);
};

