#include "treeview/tree_view.h"

#include "guicommon/qt_text.h"
#include "model/family_tree.h"
#include "model/records.h"
#include "persist/options_file.h"
#include "printing/text_styles.h"
#include "treeview/family_zoom.h"

#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLineStep = 30;

const QString &PlacingText() {
    static const QString text = QStringLiteral("Click to place new families");
    return text;
}

}  // namespace

TreeView::TreeView(FamilyTree &tree, ProgramOptions &options, const ModelContext &context,
                   QWidget *parent)
    : QAbstractScrollArea(parent), tree_(tree), options_(options), context_(context) {
    setFrameShape(QFrame::Box);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The view moves when the thumb is released.
    horizontalScrollBar()->setTracking(false);
    verticalScrollBar()->setTracking(false);
    horizontalScrollBar()->setSingleStep(kLineStep);
    verticalScrollBar()->setSingleStep(kLineStep);
    // Keys belong to the main window, which scrolls the canvas through ScrollByKey.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    rules_.context = &context_;
    const bool monochrome = viewport()->depth() <= 1;
    look_ = CanvasLook::Make(monochrome, palette().color(QPalette::Base),
                             ColourFromStyle(options_.tree.Style(kStyleFamilyRectangle).colour));
    RecomputeBoxMetrics();
    UpdateScrollRanges();
}

TreeView::~TreeView() {
    CloseZoom();
}

void TreeView::RecomputeBoxMetrics() {
    StyleFont font = CreateStyleFont(options_.tree, kStyleFamilyRectangle, *viewport());
    boxFont_ = font.font;
    look_.textColour = font.colour;
    if (!look_.monochrome) look_.selectedTextColour = font.colour;
    const QFontMetrics metrics(boxFont_, viewport());
    rules_.metrics = BoxMetricsFrom(metrics.horizontalAdvance(QLatin1Char('W')), metrics.height());
    rules_.textWidth = [metrics](std::string_view text) {
        return metrics.horizontalAdvance(FromCore(text));
    };
}

int TreeView::SnapY(int y) const {
    return ::SnapY(y, options_.snapToGrid != 0, rules_.metrics.gridStep);
}

void TreeView::LayoutFamilyBox(Family &family, int x, int y, bool keepWidth) {
    rules_.snapToGrid = options_.snapToGrid != 0;
    ::LayoutFamilyBox(family, x, y, keepWidth, rules_);
}

void TreeView::RelayoutAll() {
    tree_.ForEach([this](const TreeRecord &record) {
        if (!record.IsFamily()) return;
        auto &family = const_cast<Family &>(static_cast<const Family &>(record));
        if (family.boxRect) LayoutFamilyBox(family, family.boxRect->left, family.boxRect->top, false);
    });
    RepaintAll();
}

// ---- scrolling and zoom ----

QPoint TreeView::ScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

QPoint TreeView::ScrollRange() const {
    return {horizontalScrollBar()->maximum(), verticalScrollBar()->maximum()};
}

void TreeView::UpdateScrollRanges() {
    const QSize client = viewport()->size();
    const int rangeX = int(std::lround(kCanvasSize * zoomScale_ - client.width()));
    const int rangeY = int(std::lround(kCanvasSize * zoomScale_ - client.height()));
    horizontalScrollBar()->setRange(0, std::max(0, rangeX));
    verticalScrollBar()->setRange(0, std::max(0, rangeY));
    horizontalScrollBar()->setPageStep(std::max(1, client.width()));
    verticalScrollBar()->setPageStep(std::max(1, client.height()));
}

void TreeView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRanges();
    if (GestureInProgress()) RenderCache();
}

void TreeView::ScrollToDevice(int x, int y) {
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

void TreeView::scrollContentsBy(int dx, int dy) {
    if (suppressPaint_) return;
    if (GestureInProgress()) {
        RenderCache();
        viewport()->update();
        return;
    }
    viewport()->scroll(dx, dy);
}

QPoint TreeView::ToCanvas(QPoint pos) const {
    const QPoint scroll = ScrollPosition();
    return {int(std::lround((pos.x() + scroll.x()) / zoomScale_)),
            int(std::lround((pos.y() + scroll.y()) / zoomScale_))};
}

QPoint TreeView::ToViewport(QPoint canvasPos) const {
    const QPoint scroll = ScrollPosition();
    return {int(std::lround(canvasPos.x() * zoomScale_)) - scroll.x(),
            int(std::lround(canvasPos.y() * zoomScale_)) - scroll.y()};
}

void TreeView::SetZoom(double scale) {
    scale = std::clamp(scale, 0.1, 1.0);
    if (scale == zoomScale_) return;
    const QSize client = viewport()->size();
    const QPoint scroll = ScrollPosition();
    double w = client.width() / zoomScale_, h = client.height() / zoomScale_;
    double cx = scroll.x() / zoomScale_ + w / 2, cy = scroll.y() / zoomScale_ + h / 2;
    zoomScale_ = scale;
    if (!tree_.selection.empty() && tree_.selection.front()->boxRect) {
        const BoxRect &r = *tree_.selection.front()->boxRect;
        cx = r.left + (r.right - r.left) / 2.0;
        cy = r.top + (r.bottom - r.top) / 2.0;
    }
    w = client.width() / scale;
    h = client.height() / scale;
    UpdateScrollRanges();
    const double maxX = ScrollRange().x() / scale, maxY = ScrollRange().y() / scale;
    const double x0 = std::clamp(cx - w / 2, 0.0, maxX);
    const double y0 = std::clamp(cy - h / 2, 0.0, maxY);
    suppressPaint_ = true;
    ScrollToDevice(int(std::lround(x0 * scale)), int(std::lround(y0 * scale)));
    suppressPaint_ = false;
    if (GestureInProgress()) RenderCache();
    RepaintAll();
}

void TreeView::ScrollToFamily(std::uint16_t number) {
    const Family *family = tree_.FindFamily(number);
    int x = 0, y = 0;
    if (family && family->boxRect) {
        const BoxRect &r = *family->boxRect;
        const double w = viewport()->width() / zoomScale_, h = viewport()->height() / zoomScale_;
        const long tx = std::lround(r.left + (r.right - r.left) / 2.0 - w / 2);
        const long ty = std::lround(r.top + (r.bottom - r.top) / 2.0 - h / 2);
        x = int(std::lround(tx * zoomScale_));
        y = int(std::lround(ty * zoomScale_));
    }
    suppressPaint_ = true;
    ScrollToDevice(x, y);
    suppressPaint_ = false;
    if (GestureInProgress()) RenderCache();
    RepaintAll();
}

bool TreeView::ScrollByKey(int key, Qt::KeyboardModifiers modifiers) {
    if (GestureInProgress()) return false;
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    switch (key) {
    case Qt::Key_PageUp: v->triggerAction(QAbstractSlider::SliderPageStepSub); return true;
    case Qt::Key_PageDown: v->triggerAction(QAbstractSlider::SliderPageStepAdd); return true;
    case Qt::Key_Backtab: h->triggerAction(QAbstractSlider::SliderPageStepSub); return true;
    case Qt::Key_Tab:
        h->triggerAction(modifiers & Qt::ShiftModifier ? QAbstractSlider::SliderPageStepSub
                                                       : QAbstractSlider::SliderPageStepAdd);
        return true;
    case Qt::Key_Left: h->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
    case Qt::Key_Right: h->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
    case Qt::Key_Up: v->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
    case Qt::Key_Down: v->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
    case Qt::Key_Home:
        if (tree_.startupFamily != 0) ScrollToFamily(tree_.startupFamily);
        return true;
    default: return false;
    }
}

void TreeView::keyPressEvent(QKeyEvent *event) {
    event->ignore();  // on to the main window, where the commands act on it
}

// ---- selection ----

void TreeView::InvalidateFamilyBox(const Family &family) {
    if (!family.boxRect) return;
    const BoxRect &r = *family.boxRect;
    viewport()->update(
        CanvasToDevice(r.left, r.top, r.right, r.bottom, zoomScale_, ScrollPosition())
            .adjusted(-1, -1, 1, 1));
}

void TreeView::InsertSelected(Family *family) {
    if (family->isSelected) return;
    tree_.selection.insert(tree_.selection.begin(), family);
    family->isSelected = true;
    InvalidateFamilyBox(*family);
}

void TreeView::RemoveSelected(Family *family) {
    std::erase(tree_.selection, family);
    family->isSelected = false;
    InvalidateFamilyBox(*family);
}

void TreeView::ClearSelected() {
    for (Family *family : tree_.selection) InvalidateFamilyBox(*family);
    tree_.ClearSelection();
}

void TreeView::SelectAllFamilies() {
    ClearSelected();
    std::vector<Family *> all;
    tree_.ForEach([&all](const TreeRecord &record) {
        if (record.IsFamily()) all.push_back(&const_cast<Family &>(static_cast<const Family &>(record)));
    });
    // Each is inserted at the front, so the last family in code order comes first.
    tree_.selection.assign(all.rbegin(), all.rend());
    for (Family *family : all) family->isSelected = true;
    viewport()->update();
    emit selectionChanged();
}

Family *TreeView::HitFamily(QPoint p) const {
    Family *hit = nullptr;
    tree_.ForEach([&](const TreeRecord &record) {
        if (hit || !record.IsFamily()) return;
        const auto &family = static_cast<const Family &>(record);
        if (!family.boxRect) return;
        const BoxRect &r = *family.boxRect;
        if (p.x() >= r.left && p.x() < r.right && p.y() >= r.top && p.y() < r.bottom)
            hit = &const_cast<Family &>(family);
    });
    return hit;
}

// ---- placing ----

void TreeView::ResetCanvas() {
    CloseZoom();
    placementQueue_.clear();
    grabs_.clear();
    cache_ = QImage();
    if (mode_ == CanvasMode::Placing) emit statusTextRequested(QString());
    mode_ = CanvasMode::Idle;
    viewport()->unsetCursor();
    viewport()->setMouseTracking(false);
    RepaintAll();
}

void TreeView::PlaceNewFamilies() {
    placementQueue_.clear();
    tree_.ForEach([this](const TreeRecord &record) {
        if (!record.IsFamily()) return;
        auto &family = const_cast<Family &>(static_cast<const Family &>(record));
        if (family.boxRect) return;
        placementQueue_.insert(placementQueue_.begin(), family.code.number);
        family.layoutLevel = kLevelUnassigned;
        // A family read without a box is placed like a new one.
        family.isUnplaced = true;
    });
    if (!placementQueue_.empty() && !GestureInProgress()) {
        mode_ = CanvasMode::Placing;
        viewport()->setMouseTracking(true);
        viewport()->setCursor(Qt::CrossCursor);
        emit statusTextRequested(PlacingText());
        if (isVisible() && !viewport()->rect().contains(viewport()->mapFromGlobal(QCursor::pos())))
            QCursor::setPos(viewport()->mapToGlobal(viewport()->rect().center()));
    }
    FlushRelayout();
}

void TreeView::FlushRelayout() {
    std::vector<Family *> queued;
    queued.swap(tree_.redrawQueue);
    for (Family *family : queued)
        if (family->boxRect)
            LayoutFamilyBox(*family, family->boxRect->left, family->boxRect->top, false);
    RepaintAll();
}

void TreeView::Place(QPoint p) {
    emit statusTextRequested(QString());
    std::vector<Family *> queue;
    for (std::uint16_t number : placementQueue_)
        if (Family *family = tree_.FindFamily(number); family && !family->boxRect)
            queue.push_back(family);
    rules_.snapToGrid = options_.snapToGrid != 0;
    PlaceQueuedFamilies(queue, p.x(), p.y(), rules_);
    placementQueue_.clear();
    const QString label = queue.size() == 1
                              ? QStringLiteral("Place family F%1").arg(queue.front()->code.number)
                              : QStringLiteral("Place %1 families").arg(queue.size());
    lastHit_ = nullptr;
    mode_ = CanvasMode::Idle;
    viewport()->unsetCursor();
    viewport()->setMouseTracking(false);
    RepaintAll();
    if (!queue.empty()) emit treeChanged(label);
    emit placementFinished();
}

void TreeView::RepaintAll() {
    viewport()->update();
}

CanvasScene TreeView::Scene() const {
    CanvasScene scene;
    scene.tree = &tree_;
    scene.look = &look_;
    scene.metrics = rules_.metrics;
    scene.boxFont = boxFont_;
    scene.scale = zoomScale_;
    scene.scroll = ScrollPosition();
    scene.textThreshold = options_.textThreshold;
    return scene;
}

void TreeView::paintEvent(QPaintEvent *event) {
    if (suppressPaint_) return;
    QPainter painter(viewport());
    if (GestureInProgress() && !cache_.isNull()) {
        // The tree stays as it was drawn when the gesture began.
        const QRect r = event->rect();
        const qreal dpr = cache_.devicePixelRatio();
        painter.drawImage(QRectF(r), cache_,
                          QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
        PaintOverlay(painter);
        return;
    }
    PaintCanvas(painter, Scene(), event->rect());
}
