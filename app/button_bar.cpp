/*
 * Draws the bar of picture buttons for main-window commands, laid out from a fixed table in which
 * zero entries are gaps. Each BarButton follows its QAction's enabled state and tip, paints its
 * own raised or pushed face, and on a click triggers the action through the event queue. Pressing
 * and releasing report the command to the hint callback. buttons_ holds one slot per table entry,
 * null for a gap, so its indices match kEntries.
 */
#include "app/button_bar.h"

#include "app/command_ids.h"
#include "app/command_table.h"
#include "app/pictures.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

namespace {

// Each entry pairs a command with the picture number passed to Picture; {0, 0} is a gap rather
// than a button.
const std::array<ButtonEntry, 21> kEntries = {{
    {CmOpen, 351}, {CmSave, 352}, {0, 0}, {CmPrint, 357}, {0, 0},
    {CmEditPerson, 365}, {CmEditFamily, 354}, {0, 0},
    {CmTextSearch, 362}, {CmGoToFamily, 364}, {CmTimeline, 363}, {0, 0},
    {CmZoomIn, 353}, {CmZoomOut, 356}, {0, 0}, {CmSnapToGrid, 366}, {0, 0},
    {CmHelpContents, 350}, {0, 0},
    {CmUndo, 367}, {CmRedo, 368},
}};

// These are the horizontal advances of a button and of a gap. With 14 buttons and 7 gaps the bar
// is 14 times 31 plus 7 times 16 = 546 pixels wide.
constexpr int kButtonStep = 31, kSeparatorStep = 16;

// The raised face of a button, or the pushed-in one.
QImage ButtonFace(bool pressed, const QPalette &palette) {
    QImage face(ButtonBar::kButtonWidth, ButtonBar::kButtonHeight, QImage::Format_RGB32);
    face.fill(palette.color(QPalette::Button));
    QPainter p(&face);
    const QRect r = face.rect().adjusted(0, 0, -1, -1);
    p.setPen(Qt::black);
    p.drawRect(r);
    const QColor light = palette.color(QPalette::Light), dark = palette.color(QPalette::Dark);
    const QRect inner = r.adjusted(1, 1, -1, -1);
    // Raised, the top and left edges are light and the bottom and right are dark. Pushed, the top
    // and left are dark and the bottom and right take the button colour.
    p.setPen(pressed ? dark : light);
    p.drawLine(inner.topLeft(), inner.topRight());
    p.drawLine(inner.topLeft(), inner.bottomLeft());
    p.setPen(pressed ? palette.color(QPalette::Button) : dark);
    p.drawLine(inner.bottomLeft(), inner.bottomRight());
    p.drawLine(inner.topRight(), inner.bottomRight());
    return face;
}

}  // namespace

BarButton::BarButton(QAction *action, int picture, int controlId, QWidget *parent)
    : QAbstractButton(parent), action_(action), picture_(Picture(picture).toImage()) {
    // The name comes from controlId, e.g. button8001 for the first table entry.
    setObjectName(QStringLiteral("button%1").arg(controlId));
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(ButtonBar::kButtonWidth, ButtonBar::kButtonHeight);
    RefreshToolTip();
    setEnabled(action->isEnabled());
    // Follows later changes of the action's enabled state and tip text.
    connect(action, &QAction::changed, this, [this] {
        setEnabled(action_->isEnabled());
        RefreshToolTip();
        update();
    });
}

void BarButton::SetToolTipSource(std::function<QString()> source) {
    tipSource_ = std::move(source);
    RefreshToolTip();
}

// A source that has been set wins over the action's status tip.
void BarButton::RefreshToolTip() { setToolTip(tipSource_ ? tipSource_() : action_->statusTip()); }

QImage BarButton::Face() const {
    const bool pressed = isDown();
    QImage face = ButtonFace(pressed, palette());
    // A disabled button shows its picture greyed at the raised place, (3, 2). A pushed one draws
    // it at (5, 4), two pixels down and right.
    if (!isEnabled()) return GreyedOver(face, picture_, QPoint(3, 2));
    QPainter p(&face);
    p.drawImage(pressed ? QPoint(5, 4) : QPoint(3, 2), picture_);
    return face;
}

void BarButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.drawImage(0, 0, Face());
}

const std::array<ButtonEntry, 21> &ButtonBar::Entries() { return kEntries; }

ButtonBar::ButtonBar(QWidget *mainWindow, const CommandTable &commands, HintCallback hint,
                     QWidget *parent)
    : QWidget(parent), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("buttonBar"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setFixedHeight(kHeight);
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        const ButtonEntry &entry = kEntries[i];
        if (!entry.command) {
            buttons_.push_back(nullptr);
            continue;
        }
        QAction *action = commands.Action(entry.command);
        // Control ids count from 8001 by table position, gaps included.
        auto *button = new BarButton(action, entry.picture, 8000 + int(i) + 1, this);
        const int command = entry.command;
        // The hint callback gets the command with true on press and false on release.
        connect(button, &QAbstractButton::pressed, this, [hint, command] { hint(command, true); });
        connect(button, &QAbstractButton::released, this, [hint, command] { hint(command, false); });
        connect(button, &QAbstractButton::clicked, this, [this, action] {
            // As a posted menu command, so the click finishes before the command runs.
            QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
            // The buttons take no focus, so after a click focus is given to the main window.
            if (mainWindow_) mainWindow_->setFocus();
        });
        buttons_.push_back(button);
    }
}

// Indices match because the constructor pushes exactly one slot per entry. A command that is not
// on the bar gives null.
BarButton *ButtonBar::ButtonFor(int command) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i] && kEntries[i].command == command) return buttons_[i];
    return nullptr;
}

void ButtonBar::SetToolTipSource(const std::function<QString(int command)> &source) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (!buttons_[i]) continue;
        const int command = kEntries[i].command;
        // Each lambda keeps its own command, so one source serves every button.
        buttons_[i]->SetToolTipSource([source, command] { return source(command); });
    }
}

int ButtonBar::TotalWidth() const {
    int total = 0;
    for (const ButtonEntry &entry : kEntries) total += entry.command ? kButtonStep : kSeparatorStep;
    return total;
}

void ButtonBar::resizeEvent(QResizeEvent *) {
    // Centres the row: for a width of 800, x = 400 - 273 - 1 = 126. For a width of 500 it would be
    // -24, so it is held at -1; the row then starts at the left and its right end is cut.
    int x = int(width() / 2.0 - TotalWidth() / 2.0) - 1;
    if (x < -1) x = -1;
    for (BarButton *button : buttons_) {
        if (!button) {
            x += kSeparatorStep;
            continue;
        }
        button->move(x, 0);
        x += kButtonStep;
    }
}

void ButtonBar::keyPressEvent(QKeyEvent *event) {
    if (mainWindow_) {
        // A copy is sent synchronously, so keys that reach the bar are handled by the main window.
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
        QCoreApplication::sendEvent(mainWindow_, &copy);
    }
}
