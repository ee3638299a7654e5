// Pieces the search and analysis dialogs share: the list font, the grey
// read-only value fields, buttons named by their ids, and the wait cursor.
#pragma once

#include <QString>

class QDialog;
class QFont;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace searchui {

// The small sans-serif face the result lists use.
QFont ListFont();

// A read-only value field on the light grey background.
QLineEdit *MakeValueEdit(QWidget *parent, int id);

// OK (default) and Help with its context; OK accepts.
QHBoxLayout *MakeOkHelpRow(QDialog *dialog, int helpContext);

// Text for a label or check box that must show "&" as it is.
QString Literal(const QString &text);

// The hourglass from construction until Restore or destruction.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    void Restore();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool active_ = true;
};

}  // namespace searchui
