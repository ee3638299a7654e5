/*
 * A full-screen preview frame that shows one recorded page, lets the user zoom by dragging a
 * rectangle, and passes Next, Page and Close to the print job. The job drives it: ShowPage hands
 * over the page picture and its extra objects, then WaitForCommand spins a nested event loop until
 * a button, Enter, Escape or closing the frame calls Command. That forwards the command to the job
 * and quits the loop. viewWindow_ is the part of the page shown in page units, and viewport_ is
 * its size on screen. PaintPage and ToPage both map between them.
 */
#include "printing/preview_window.h"

#include "guicommon/modal.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kHelpContext = 34;

// The page window: replays the shown page and draws the zoom rectangle.
class PreviewPageView : public QWidget {
public:
    // The page area is fully painted from the cached pixmap, so Qt needn't clear it first.
    explicit PreviewPageView(PreviewWindow *frame) : QWidget(frame), frame_(frame) {
        setObjectName(QStringLiteral("PrnPrevPage"));
        setCursor(Qt::CrossCursor);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void Invalidate() {
        cache_ = QPixmap();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        // Invalidate empties the cache, and a null pixmap's size differs from any real widget
        // size. So the page is replayed only after an invalidation or a resize; moving the drag
        // rectangle just redraws the cache.
        if (cache_.size() != size()) {
            cache_ = QPixmap(size());
            cache_.fill(Qt::white);
            QPainter painter(&cache_);
            frame_->PaintPage(painter);
            // Drops the page's scale and clip so the black frame is drawn in widget pixels along
            // the edge.
            painter.resetTransform();
            painter.setClipping(false);
            painter.setPen(Qt::black);
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        QPainter painter(this);
        painter.drawPixmap(0, 0, cache_);
        if (dragging_) {
            QPen pen(Qt::black, 1, Qt::DotLine);
            painter.setPen(pen);
            painter.drawRect(QRect(start_, end_).normalized());
        }
    }
    void mousePressEvent(QMouseEvent *event) override {
        if (event->button() != Qt::LeftButton) return;
        dragging_ = true;
        start_ = end_ = event->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent *event) override {
        if (!dragging_) return;
        end_ = event->position().toPoint();
        update();
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (!dragging_ || event->button() != Qt::LeftButton) return;
        dragging_ = false;
        end_ = event->position().toPoint();
        // Both corners go through ToPage, so the zoom is in page units whichever way the drag
        // went.
        const QRect zoom = QRect(frame_->ToPage(start_), frame_->ToPage(end_)).normalized();
        // A refused, too-small zoom still needs a repaint to erase the dotted rectangle. A
        // successful zoom repaints through Invalidate.
        if (!frame_->ZoomTo(zoom)) update();
    }

private:
    PreviewWindow *frame_;
    QPixmap cache_;
    QPoint start_, end_;
    bool dragging_ = false;
};

}  // namespace

PreviewWindow::PreviewWindow(PrintJob &job, QWidget *owner, const QString &caption)
    : QWidget(nullptr, Qt::Window), job_(job) {
    setObjectName(QStringLiteral("PrnPrev"));
    setWindowTitle(caption);
    setAutoFillBackground(false);
    pageView_ = new PreviewPageView(this);

    auto makeButton = [this](const QString &text, int id, const QString &tip) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QStringLiteral("button%1").arg(id));
        button->setToolTip(tip);
        button->setFixedSize(kButtonWidth, kButtonHeight);
        // Enter on a button with the focus clicks it, as in a dialog.
        button->setAutoDefault(true);
        return button;
    };
    next_ = makeButton(QStringLiteral("Next"), 951, QStringLiteral("Show the next page"));
    page_ = makeButton(QStringLiteral("Page"), 952, QStringLiteral("Show the whole page"));
    close_ = makeButton(QStringLiteral("Close"), 2, QStringLiteral("Close the preview"));
    help_ = makeButton(QStringLiteral("Help"), 998, QStringLiteral("Help on the preview"));
    page_->setEnabled(false);
    SetNextEnabled(true);
    connect(next_, &QPushButton::clicked, this, [this] { Command(PreviewCommand::Next); });
    connect(page_, &QPushButton::clicked, this, [this] { Command(PreviewCommand::Page); });
    connect(close_, &QPushButton::clicked, this, [this] { Command(PreviewCommand::Close); });
    connect(help_, &QPushButton::clicked, this, [] { ShowHelp(kHelpContext); });

    // The whole screen below the caption.
    QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    const int caption_ = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // The window covers the whole screen except a title-bar height at the top.
    setGeometry(area.x(), area.y() + caption_, area.width(), area.height() - caption_);
    LayoutButtons();
    FitWholePage();
}

// Quits a nested loop that is still running, so a pending WaitForCommand can return.
PreviewWindow::~PreviewWindow() { StopWaiting(); }

QPushButton *PreviewWindow::Button(int id) const {
    switch (id) {
    case 951: return next_;
    case 952: return page_;
    case 2: return close_;
    case 998: return help_;
    default: return nullptr;
    }
}

QSize PreviewWindow::AvailableArea() const {
    // The button strip on the right is excluded from the area, clamped so it never goes negative.
    return QSize(std::max(0, width() - kStripWidth), height());
}

void PreviewWindow::LayoutButtons() {
    // The four buttons are spread over the height with five equal gaps of h, one above each button
    // and one below the last.
    const int h = (height() - 156) / 5;
    for (int k = 0; k < 4; ++k) {
        QPushButton *button = Button(std::array{951, 952, 2, 998}[std::size_t(k)]);
        button->move(width() - 72, h + k * (h + kButtonHeight));
    }
}

void PreviewWindow::FitWholePage() {
    const QSize available = AvailableArea();
    viewWindow_ = QRect(0, 0, job_.PageWidth(), job_.PageHeight());
    const double widthInches = double(job_.PageWidth()) / std::max(1, job_.ResolutionX());
    const double heightInches = double(job_.PageHeight()) / std::max(1, job_.ResolutionY());
    if (widthInches > 0 && heightInches > 0) {
        // Uses the smaller of the two scales so the whole page fits, leaving a 3-pixel border on
        // each side. For example, a 5100 by 6600 page at 600 dpi is 8.5 by 11 inches. In a 1000 by
        // 800 area, the scale is min(994/8.5, 794/11) = 72.18, giving a 614 by 794 view.
        const double scale = std::min((available.width() - 6) / widthInches,
                                      (available.height() - 6) / heightInches);
        viewport_ = QSize(std::max(1, int(std::lround(widthInches * scale))),
                          std::max(1, int(std::lround(heightInches * scale))));
    } else {
        viewport_ = QSize(1, 1);
    }
    // Centres the view. In the example above, x = 497 − 307 + 3 = 193 and y = 397 − 397 + 3 = 3.
    const int x = (available.width() - 6) / 2 - viewport_.width() / 2 + 3;
    const int y = (available.height() - 6) / 2 - viewport_.height() / 2 + 3;
    pageView_->setGeometry(x, y, viewport_.width(), viewport_.height());
    page_->setEnabled(false);
    static_cast<PreviewPageView *>(pageView_)->Invalidate();
}

bool PreviewWindow::ZoomTo(const QRect &zoom) {
    // Rectangles of at most kMinimumZoom page units on either side are refused, so a plain click
    // does not zoom.
    if (zoom.width() <= kMinimumZoom || zoom.height() <= kMinimumZoom) return false;
    const QSize available = AvailableArea();
    viewWindow_ = zoom;
    const double widthInches = double(zoom.width()) / std::max(1, job_.ResolutionX());
    const double heightInches = double(zoom.height()) / std::max(1, job_.ResolutionY());
    const double scale =
        std::min(available.width() / widthInches, available.height() / heightInches);
    viewport_ = QSize(std::max(1, int(std::lround(widthInches * scale))),
                      std::max(1, int(std::lround(heightInches * scale))));
    // When zoomed, the view fills the whole area, and the page is drawn at the top left at the
    // scale in viewport_.
    pageView_->setGeometry(0, 0, available.width(), available.height());
    page_->setEnabled(true);
    static_cast<PreviewPageView *>(pageView_)->Invalidate();
    return true;
}

QPoint PreviewWindow::ToPage(const QPoint &point) const {
    // Scales widget pixels back to page units and adds the view's origin. For example, with a
    // 614-pixel view of a 5100-unit-wide page, x = 307 maps to 2550.
    const int x = viewWindow_.x() + int(std::lround(double(point.x()) * viewWindow_.width() /
                                                    std::max(1, viewport_.width())));
    const int y = viewWindow_.y() + int(std::lround(double(point.y()) * viewWindow_.height() /
                                                    std::max(1, viewport_.height())));
    return QPoint(x, y);
}

void PreviewWindow::PaintPage(QPainter &painter) const {
    if (!shownPage_ || viewWindow_.isEmpty()) return;
    // Rendering a page can be slow, so a wait cursor is shown until restoreOverrideCursor below.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(double(viewport_.width()) / viewWindow_.width(),
                  double(viewport_.height()) / viewWindow_.height());
    // Pages are recorded relative to the printable area.
    painter.translate(-(viewWindow_.x() - job_.OffsetX()), -(viewWindow_.y() - job_.OffsetY()));
    painter.drawPicture(0, 0, *shownPage_);
    if (shownObjects_)
        for (const auto &[rectangle, draw] : *shownObjects_) {
            painter.save();
            draw(painter, rectangle.toRect());
            painter.restore();
        }
    QGuiApplication::restoreOverrideCursor();
}

// Only the pointers are kept, so the page and the objects must outlive their display here.
void PreviewWindow::ShowPage(const QPicture *page, const PageObjects *objects) {
    shownPage_ = page;
    shownObjects_ = objects;
    static_cast<PreviewPageView *>(pageView_)->Invalidate();
}

void PreviewWindow::SetNextEnabled(bool enabled) {
    next_->setEnabled(enabled);
    // Enter goes on to the next page, or closes after the last.
    next_->setDefault(enabled);
    close_->setDefault(!enabled);
}

void PreviewWindow::WaitForCommand(PreviewCommand &command) {
    // Resets the command to None before waiting; the wait itself writes nothing else to it.
    command = PreviewCommand::None;
    static_cast<PreviewPageView *>(pageView_)->Invalidate();
    activateWindow();
    setFocus();
    QEventLoop loop;
    loop_ = &loop;
    // Blocks here, while still handling events, until Command or StopWaiting quits this loop.
    loop.exec();
    loop_ = nullptr;
}

void PreviewWindow::StopWaiting() {
    if (loop_) loop_->quit();
}

void PreviewWindow::Command(PreviewCommand command) {
    const bool waiting = loop_ != nullptr;
    // With no job waiting, Page is handled here by refitting the page. Every other command, and
    // Page during a wait, goes to the job.
    if (!waiting && command == PreviewCommand::Page) {
        FitWholePage();
        return;
    }
    job_.OnPreviewCommand(command);
    if (waiting) loop_->quit();
}

void PreviewWindow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    const QRect strip(width() - kStripWidth, 0, kStripWidth, height());
    painter.fillRect(strip, QColor(192, 192, 192));
    painter.setPen(Qt::black);
    painter.drawRect(strip.adjusted(0, 0, -1, -1));
}

void PreviewWindow::resizeEvent(QResizeEvent *) {
    LayoutButtons();
    // An enabled Page button means the view is zoomed. The zoom is kept and the view stretched to
    // the new area, while an unzoomed page is refitted.
    if (page_->isEnabled())
        pageView_->setGeometry(0, 0, AvailableArea().width(), AvailableArea().height());
    else
        FitWholePage();
}

void PreviewWindow::closeEvent(QCloseEvent *event) {
    // Closing the frame acts as Close; the job decides when it goes.
    event->ignore();
    Command(PreviewCommand::Close);
}

void PreviewWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        Command(PreviewCommand::Close);
        return;
    }
    // Enter with no modifier other than keypad clicks Next while it is enabled, else Close,
    // matching the default button that SetNextEnabled sets.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        (next_->isEnabled() ? next_ : close_)->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
