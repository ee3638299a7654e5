// The notes editor: one large text with Find, Find next and Replace.
#pragma once

#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;

// OK replaces target with the text (empty: no notes); Cancel leaves it.
int EditNotes(QWidget *owner, std::string &target, const QString &caption);

class NotesEditor : public QDialog {
public:
    static constexpr int kMaxNotes = 9500;

    NotesEditor(QWidget *owner, std::string &target, const QString &caption);
    bool CanFindNext() const { return canFindNext_; }
    QPlainTextEdit *Edit() const { return edit_; }

private:
    void Find();
    void FindNext();
    void Replace();
    bool Search(const QString &caption);
    void SetFindNextActive(bool active);
    void LimitLength();
    void Ok();

    std::string &target_;
    QPlainTextEdit *edit_;
    QPushButton *findNext_;
    QString findText_, replaceText_;
    bool hasFindText_ = false, hasReplaceText_ = false;
    bool caseSensitive_ = false, replaceAll_ = false;
    qsizetype searchPos_ = 0;
    bool canFindNext_ = false;
    QString lastText_;
};
