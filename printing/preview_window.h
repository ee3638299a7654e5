// The full-screen print preview: a grey frame, the page window on the left
// and the strip of Next, Page, Close and Help on the right. Pages are
// pictures recorded on the printer's metrics, replayed at any zoom.
#pragma once

#include "printing/print_job.h"

#include <QPointer>
#include <QWidget>

class QEventLoop;
class QPicture;
class QPushButton;

class PreviewWindow : public QWidget {
public:
    static constexpr int kStripWidth = 81;
    static constexpr int kButtonWidth = 63, kButtonHeight = 39;
    static constexpr int kMinimumZoom = 150;  // page pixels each way
    using PageObjects = std::vector<std::pair<QRectF, PageObjectDraw>>;

    PreviewWindow(PrintJob &job, QWidget *owner, const QString &caption);
    ~PreviewWindow() override;

    void ShowPage(const QPicture *page, const PageObjects *objects);
    void SetNextEnabled(bool enabled);
    void FitWholePage();
    // A rectangle in page pixels; a small one is ignored.
    bool ZoomTo(const QRect &pageRectangle);
    // Runs the messages until a button gives a command.
    void WaitForCommand(PreviewCommand &command);
    void StopWaiting();
    bool Waiting() const { return loop_ != nullptr; }

    QWidget *PageView() const { return pageView_; }
    QPushButton *Button(int id) const;
    // The view: window origin and extent in page pixels, viewport in screen pixels.
    QRect ViewWindow() const { return viewWindow_; }
    QSize ViewportExtent() const { return viewport_; }
    QSize AvailableArea() const;
    // Screen point of the page window to page pixels.
    QPoint ToPage(const QPoint &point) const;
    void PaintPage(QPainter &painter) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Command(PreviewCommand command);
    void LayoutButtons();

    PrintJob &job_;
    QWidget *pageView_;
    QPushButton *next_, *page_, *close_, *help_;
    const QPicture *shownPage_ = nullptr;
    const PageObjects *shownObjects_ = nullptr;
    QRect viewWindow_;
    QSize viewport_;
    QEventLoop *loop_ = nullptr;
};
