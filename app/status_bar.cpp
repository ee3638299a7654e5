/*
 * Draws the status strip: a picture cancel button at the left, a sunken text box and, in the right
 * half, a sunken progress bar. resizeEvent works out their geometry and paintEvent uses it. Start,
 * Step and End drive the bar for the core; between them an application-wide event filter turns
 * Escape on the main window into a cancel request, and Step pumps pending events at most every
 * kPumpIntervalMs. Text set by the core clears itself after kTimedTextMs.
 */
#include "app/status_bar.h"

#include "guicommon/char_limit.h"
#include "guicommon/qt_text.h"
#include "app/pictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The small cancel button: its picture stretched over the button, another
// while pressed and a greyed one while disabled.
class CancelPictureButton : public QAbstractButton {
public:
    explicit CancelPictureButton(QWidget *parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("button405"));
        setFocusPolicy(Qt::NoFocus);
        setToolTip(QStringLiteral("Cancel"));
        const QPixmap normal = Picture(3016);
        normal_ = normal.toImage();
        // The pressed picture is the normal one shifted one pixel right and down on a transparent
        // background.
        pressed_ = QImage(normal_.size(), QImage::Format_ARGB32);
        pressed_.fill(Qt::transparent);
        QPainter(&pressed_).drawImage(1, 1, normal_);
        QImage face(normal_.size(), QImage::Format_RGB32);
        face.fill(palette().color(QPalette::Button));
        // The disabled picture is greyed over a face of the button colour.
        disabled_ = GreyedOver(face, normal_, QPoint(0, 0));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        // Filled first so transparent parts of the picture show the button colour.
        p.fillRect(rect(), palette().color(QPalette::Button));
        const QImage &image = !isEnabled() ? disabled_ : isDown() ? pressed_ : normal_;
        p.drawImage(rect(), image);
    }

private:
    QImage normal_, pressed_, disabled_;
};

QColor ProgressColour(const QPalette &palette) {
    const QColor darkRed(128, 0, 0);
    // Swaps to bright red when the button colour is the dark red itself, so the bar stays visible.
    return palette.color(QPalette::Button) == darkRed ? QColor(255, 0, 0) : darkRed;
}

}  // namespace

StatusBar::StatusBar(QWidget *mainWindow, QWidget *parent)
    : QWidget(parent), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("statusBar"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    cancel_ = new CancelPictureButton(this);
    cancel_->setEnabled(false);
    // Clicks count only while progress runs, and a repeat click changes nothing.
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        if (progressActive_ && !cancelRequested_) cancelRequested_ = true;
    });
    clearTimer_ = new QTimer(this);
    clearTimer_->setObjectName(QStringLiteral("timer3"));
    clearTimer_->setSingleShot(true);
    clearTimer_->setInterval(kTimedTextMs);
    connect(clearTimer_, &QTimer::timeout, this, [this] {
        text_.clear();
        // The repaint covers the text box plus the margins its sunken frame uses.
        update(textRect_.adjusted(-6, -2, 2, 2));
    });
}

// Removes the filter in case the bar is destroyed while progress is still active.
StatusBar::~StatusBar() { qApp->removeEventFilter(this); }

int StatusBar::BarHeight() const { return fontMetrics().height() + 5; }

QSize StatusBar::sizeHint() const { return QSize(400, BarHeight()); }

void StatusBar::resizeEvent(QResizeEvent *) {
    const int w = width(), h = height();
    cancel_->setGeometry(-1, 0, 26, h);
    // For w = 400, the bar starts at 213 and is 187 wide, leaving textWidth_ 188 and a text box
    // from x 31 to 208. Below 6 pixels the bar is dropped and progressX_ keeps its old value.
    progressWidth_ = w - (w / 2 + 13);
    if (progressWidth_ < 6) {
        progressWidth_ = 0;
    } else {
        progressX_ = w / 2 + 13;
    }
    textWidth_ = w - progressWidth_ - 25;
    if (textWidth_ < 21) {
        textWidth_ = 0;
        textRect_ = QRect();
    } else {
        textRect_ = QRect(QPoint(31, 2), QPoint(textWidth_ + 20, h - 3));
    }
}

QRect StatusBar::BarRect() const {
    return QRect(QPoint(progressX_ + 2, 2), QPoint(progressX_ + progressWidth_ - 1, height() - 1));
}

void StatusBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QPen shadow(palette().color(QPalette::Dark)), light(palette().color(QPalette::Light));
    // A light frame one pixel down and right, under a dark one, gives the sunken look.
    auto sunken = [&](QRect r) {
        p.setPen(light);
        p.drawRect(r.translated(1, 1));
        p.setPen(shadow);
        p.drawRect(r);
    };
    const int h = height();
    if (textWidth_ > 0) sunken(QRect(QPoint(textRect_.left() - 6, 1), QPoint(textRect_.right(), h - 2)));
    if (progressWidth_ > 0) sunken(QRect(QPoint(progressX_, 1), QPoint(progressX_ + progressWidth_ - 1, h - 2)));
    if (textWidth_ > 0) {
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(textRect_, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
    }
    if (progressWidth_ > 0) {
        if (progressActive_) {
            // For 50% of a 187-pixel bar, round(93.5) - 1 = 93, so the fill runs from progressX_+2
            // to progressX_+93. At 0%, filled is -1 and nothing is drawn.
            const int filled = std::min(int(std::lround(percent_ * progressWidth_ / 100.0)) - 1,
                                        progressWidth_ - 1);
            if (filled >= 0)
                p.fillRect(QRect(QPoint(progressX_ + 2, 2), QPoint(progressX_ + filled, h - 1)),
                           ProgressColour(palette()));
        } else {
            // When idle, the bar's inside is painted over with the button colour, erasing the last
            // fill.
            p.fillRect(BarRect(), palette().color(QPalette::Button));
        }
    }
}

void StatusBar::Start(std::int64_t total, std::string_view text) {
    // A Start during an active run first resets the bar.
    if (progressActive_) {
        progressActive_ = false;
        percent_ = 0;
        update(BarRect());
    }
    total_ = total;
    cancelRequested_ = false;
    progressActive_ = true;
    ShowStatusText(FromCore(text), false);
    cancel_->setEnabled(true);
    // The filter catches Escape anywhere in the application until End.
    qApp->installEventFilter(this);
    if (mainWindow_) {
        mainWindow_->setCursor(Qt::WaitCursor);
        mainWindow_->activateWindow();
        mainWindow_->setFocus();
    }
    // Invalidated so the first Step pumps at once.
    sincePump_.invalidate();
}

void StatusBar::Pump() {
    // Per-record steps stay cheap: other messages run at most every 30 ms.
    if (sincePump_.isValid() && sincePump_.elapsed() < kPumpIntervalMs) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    sincePump_.start();
}

void StatusBar::Step(std::int64_t position) {
    if (!progressActive_) return;
    Pump();
    if (!progressActive_) return;  // a message handled in the pump ended it
    // With no total the bar shows 0%; otherwise 250 of 1000, for example, gives 25, clamped to
    // 0..100.
    const double ratio = total_ > 0 ? double(position) / double(total_) : 0.0;
    percent_ = std::clamp(int(std::lround(ratio * 100.0)), 0, 100);
    update(BarRect());
}

void StatusBar::End() {
    // Repeat calls do nothing.
    if (!progressActive_) return;
    progressActive_ = false;
    percent_ = 0;
    update(BarRect());
    ShowStatusText(QString(), false);
    cancel_->setEnabled(false);
    qApp->removeEventFilter(this);
    if (mainWindow_) mainWindow_->unsetCursor();
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event) {
    if (progressActive_ && mainWindow_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        // Escape counts only when it is meant for the main window, not a box in front of it.
        if (key->key() == Qt::Key_Escape && widget && widget->window() == mainWindow_) {
            if (event->type() == QEvent::KeyPress) cancelRequested_ = true;
            // Swallowing ShortcutOverride too keeps any Escape shortcut from firing; only the
            // KeyPress sets the request.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StatusBar::ShowStatusText(std::string_view text) { ShowStatusText(FromCore(text), true); }

void StatusBar::ShowStatusText(const QString &text, bool timed) {
    // Stopping the timer keeps an earlier timed text from clearing this one.
    clearTimer_->stop();
    // Text is cut to kTextMax (60) code points.
    text_ = FirstCodePoints(text, kTextMax);
    if (textWidth_ > 0) update(textRect_.adjusted(-6, -2, 2, 2));
    if (timed) clearTimer_->start();
}
