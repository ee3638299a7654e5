// The help window: the program's HTML help pages, their topics and a search
// over the topic titles. Context numbers are the pages' anchors.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

// The topic of "Using help", beside the context numbers of the dialogs.
inline constexpr int kHelpUsingHelp = 100;
// Windows without a Help button, reached by F1: the printer choice and the
// timeline window.
inline constexpr int kHelpSelectPrinter = 36;
inline constexpr int kHelpTimelineWindow = 37;

// The page of its own that a context has ("text_search"), empty when its
// topic is a part of the main page.
QString HelpPageOf(int context);
// Every page of its own, in the order of the contents.
QStringList HelpPages();

// F1 in a window other than the main one is its Help button; a window without
// one may name its topic in the property "helpContext". Lives as long as owner.
void InstallHelpKey(QObject *owner);

class HelpWindow : public QWidget {
public:
    explicit HelpWindow(QWidget *parent);
    // The window the help opens over, on its screen.
    void SetAnchor(QWidget *anchor) { anchor_ = anchor; }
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
    // Before it is first shown: fully on the screen of the anchor, over it.
    void Place();

    QLineEdit *search_;
    QListWidget *topics_;
    QTextBrowser *browser_;
    QString file_;
    QPointer<QWidget> anchor_;
    bool placed_ = false;
};
