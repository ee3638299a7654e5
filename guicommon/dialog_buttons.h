// The push buttons of the program's dialogs, named after their control numbers.
#pragma once

class QPushButton;
class QString;
class QWidget;

// A button named "button<id>", so tests find it by its number. Auto-default:
// Enter on the focused button clicks it, not the dialog's default button.
QPushButton *NumberedButton(QWidget *parent, int id, const QString &text);

class QDialog;
class QVBoxLayout;

struct ButtonColumn {
    QVBoxLayout *layout;
    QPushButton *ok, *cancel, *help;
};

// OK (the default button, accepts), Cancel (rejects) and Help (shows the
// help context) down a dialog's right side, with a stretch below them.
ButtonColumn OkCancelHelpColumn(QDialog *dialog, int helpContext, const QString &okTip,
                                const QString &cancelTip);
