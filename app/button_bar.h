// The strip of picture buttons across the top of the main window; each
// button shares its command's QAction, so it greys with the menu item.
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QAction;
class CommandTable;

struct ButtonEntry {
    int command;  // 0: a separator
    int picture;  // resource number of the 26 x 16 picture
};

// Called with pressed true while a button is held, false when it is let go.
using HintCallback = std::function<void(int command, bool pressed)>;

class BarButton : public QAbstractButton {
public:
    BarButton(QAction *action, int picture, int controlId, QWidget *parent);
    QAction *Action() const { return action_; }
    // The image the button shows now (for tests and the painter alike).
    QImage Face() const;
    // A tooltip that follows the command's state; without one it is the action's hint.
    void SetToolTipSource(std::function<QString()> source);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void RefreshToolTip();

    QAction *action_;
    QImage picture_;
    std::function<QString()> tipSource_;
};

class ButtonBar : public QWidget {
public:
    static constexpr int kHeight = 22;
    static constexpr int kButtonWidth = 32, kButtonHeight = 20;
    static const std::array<ButtonEntry, 21> &Entries();

    ButtonBar(QWidget *mainWindow, const CommandTable &commands, HintCallback hint, QWidget *parent);
    BarButton *ButtonFor(int command) const;
    int TotalWidth() const;
    // Every button's tooltip from this, asked again whenever its command changes.
    void SetToolTipSource(const std::function<QString(int command)> &source);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *mainWindow_;
    std::vector<BarButton *> buttons_;  // null for separators
};
