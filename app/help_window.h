// The help window: the program's HTML help pages, their topics and a search
// over the topic titles. Context numbers are the pages' anchors.
#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

// The topic of "Using help", beside the context numbers of the dialogs.
inline constexpr int kHelpUsingHelp = 100;

class HelpWindow : public QWidget {
public:
    explicit HelpWindow(QWidget *parent);
    // file: "tarvish" or "catalog"; context 0 shows the contents.
    void ShowTopic(const QString &file, int context);
    // The topic search with an empty key.
    void ShowSearch();
    QString CurrentFile() const { return file_; }
    QTextBrowser *Browser() const { return browser_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void LoadTopics();
    void FilterTopics(const QString &key);

    QLineEdit *search_;
    QListWidget *topics_;
    QTextBrowser *browser_;
    QString file_;
};
