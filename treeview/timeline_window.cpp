#include "treeview/timeline_window.h"

#include "analysis/timeline_items.h"
#include "guicommon/qt_text.h"
#include "model/model_context.h"
#include "model/unicode_text.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace {

// Lines start below a small top margin when clicked.
constexpr int kTopMargin = 3;
constexpr int kTextX = 5;

int Round(double value) { return int(std::lround(value)); }

}  // namespace

int TimelineLineHeight(int normalHeight, int highlightHeight, int eventHeight) {
    int lineHeight = Round(1.1 * normalHeight);
    for (int height : {highlightHeight, eventHeight})
        if (lineHeight < Round(1.2 * height)) lineHeight = Round(1.1 * height);
    return std::max(1, lineHeight);
}

TimelineWindow::TimelineWindow(QWidget *mainWindow, const QString &title,
                               const TimelineItemList &items, TreeOptions &options,
                               const ModelContext &context)
    : QAbstractScrollArea(mainWindow), items_(items), options_(options), context_(context) {
    setObjectName(QStringLiteral("timelineWindow"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(title);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, QColor(192, 192, 192));
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(1);
    // The view follows the thumb while it is dragged.
    verticalScrollBar()->setTracking(true);
    LoadTimelineFonts();
}

TimelineWindow::~TimelineWindow() {
    for (StyleFont *font : {&normalFont_, &highlightFont_, &eventFont_}) DeleteStyleFont(*font);
}

void TimelineWindow::LoadTimelineFonts() {
    for (StyleFont *font : {&normalFont_, &highlightFont_, &eventFont_}) DeleteStyleFont(*font);
    normalFont_ = CreateStyleFont(options_, kStyleTimelineNormal, *viewport());
    highlightFont_ = CreateStyleFont(options_, kStyleTimelineHighlight, *viewport());
    eventFont_ = CreateStyleFont(options_, kStyleTimelineEvent, *viewport());
    auto height = [this](const StyleFont &font) { return QFontMetrics(font.font, viewport()).height(); };
    lineHeight_ = TimelineLineHeight(height(normalFont_), height(highlightFont_), height(eventFont_));
}

int TimelineWindow::Page() const { return (viewport()->height() - kTopMargin) / lineHeight_; }

int TimelineWindow::TopLine() const { return verticalScrollBar()->value(); }

void TimelineWindow::UpdateScrollRange() {
    const int page = std::max(0, Page());
    const int range = int(items_.Size()) - page;
    verticalScrollBar()->setPageStep(std::max(1, page));
    // Nothing to scroll when every line fits; the position stays within the range.
    verticalScrollBar()->setRange(0, std::max(0, range));
}

void TimelineWindow::RefreshTimelineWindow() {
    UpdateScrollRange();
    viewport()->update();
}

std::string TimelineWindow::LineText(std::size_t i) const {
    const TimelineItem &item = items_.Items()[i];
    std::string line = DateValueToText(item.Date(), context_.dates.dateOutputFormat, false,
                                       int(kLineMax), context_.dates);
    line += " : ";
    line += item.text;
    CutChars(line, kLineMax);
    return line;
}

TimelineWindow::LineFont TimelineWindow::FontOf(const std::string &line) const {
    if (highlightOn_ && line.find(highlightText_) != std::string::npos) return LineFont::Highlight;
    return line.find("[P") != std::string::npos ? LineFont::Normal : LineFont::Event;
}

const StyleFont &TimelineWindow::Font(LineFont which) const {
    return which == LineFont::Highlight ? highlightFont_
           : which == LineFont::Normal  ? normalFont_
                                        : eventFont_;
}

void TimelineWindow::paintEvent(QPaintEvent *) {
    QPainter painter(viewport());
    painter.setBackgroundMode(Qt::TransparentMode);
    const auto &items = items_.Items();
    const int top = TopLine();
    const int last = top + viewport()->height() / lineHeight_;
    int y = 0;
    for (int i = top; i < int(items.size()) && i <= last; ++i, y += lineHeight_) {
        const std::string line = LineText(std::size_t(i));
        const StyleFont &font = Font(FontOf(line));
        SelectStyleFont(painter, font);
        painter.drawText(kTextX, y + QFontMetrics(font.font, viewport()).ascent(),
                         FromCore(line));
    }
}

void TimelineWindow::PickAt(int y) {
    const int scrolled = TopLine() * lineHeight_ + y;
    if (scrolled <= kTopMargin) return;
    const std::size_t index = std::size_t((scrolled - kTopMargin) / lineHeight_);
    const auto &items = items_.Items();
    if (index >= items.size()) return;
    // The first bracketed part of the item's text, not of its date.
    const std::string &text = items[index].text;
    const std::size_t open = text.find('[');
    if (open == std::string::npos) return;
    const std::size_t close = text.find(']', open);
    if (close == std::string::npos) return;
    highlightText_ = std::string(FirstChars(std::string_view(text).substr(open, close - open + 1), kHighlightMax));
    highlightOn_ = true;
    RefreshTimelineWindow();
}

void TimelineWindow::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        PickAt(int(event->position().y()));
    } else if (event->button() == Qt::RightButton && highlightOn_) {
        highlightOn_ = false;
        RefreshTimelineWindow();
    }
    event->accept();
}

void TimelineWindow::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

void TimelineWindow::showEvent(QShowEvent *event) {
    QAbstractScrollArea::showEvent(event);
    // The list may have changed while hidden.
    UpdateScrollRange();
}

void TimelineWindow::closeEvent(QCloseEvent *event) {
    // Never closed, only hidden, and that through the main window's command.
    event->ignore();
    if (hide_) QTimer::singleShot(0, this, [this] { if (hide_) hide_(); });
}

void TimelineWindow::scrollContentsBy(int, int) { viewport()->update(); }
