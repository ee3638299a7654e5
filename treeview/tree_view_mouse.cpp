// The canvas's mouse gestures: placing, selecting by click and band,
// dragging boxes, editing and the family zoom.
#include "treeview/tree_view.h"

#include "model/family_tree.h"
#include "model/records.h"
#include "persist/options_file.h"
#include "treeview/family_zoom.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// The band as a half-open rectangle from anchor to current.
struct Band {
    int left, top, right, bottom;
};

// Orders the two corners so that left ≤ right and top ≤ bottom, whichever way the pointer went.
// For example, anchor (50,80) and current (10,20) give {10,20,50,80}.
Band NormalBand(QPoint a, QPoint b) {
    return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
            std::max(a.y(), b.y())};
}

// Half-open rectangles meet only with a common area; an empty band meets nothing.
bool Meets(const Band &band, const BoxRect &r) {
    // Boxes that only touch do not meet. For example, band {0,0,10,10} and a box with left 10 give
    // max(0,10)=10, which is not below min(10, right)=10. A click without movement gives left ==
    // right, so it selects nothing.
    return std::max<int>(band.left, r.left) < std::min<int>(band.right, r.right) &&
           std::max<int>(band.top, r.top) < std::min<int>(band.bottom, r.bottom);
}

}  // namespace

// Snapshot of the whole scene at the viewport's physical size: 800×600 at a ratio of 1.5 gives
// 1200×900. It is taken when a gesture starts and dropped by EndGesture.
void TreeView::RenderCache() {
    const qreal dpr = viewport()->devicePixelRatioF();
    QImage image(viewport()->size() * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(viewport()->palette().color(QPalette::Base));
    QPainter painter(&image);
    PaintCanvas(painter, Scene(), QRect(QPoint(0, 0), viewport()->size()));
    painter.end();
    cache_ = std::move(image);
}

// The union of every dragged outline, or the band, in device pixels. The 2-pixel margin keeps the
// pen's edge inside the repainted area.
QRect TreeView::OverlayBounds() const {
    QRect bounds;
    const QPoint scroll = ScrollPosition();
    if (mode_ == CanvasMode::BandSelecting) {
        const Band band = NormalBand(anchor_, current_);
        bounds = CanvasToDevice(band.left, band.top, band.right, band.bottom, zoomScale_, scroll);
    } else if (mode_ == CanvasMode::Dragging) {
        for (const Grab &g : grabs_) {
            const BoxRect &r = *g.family->boxRect;
            // Each box keeps its grab offset from the pointer, and its top goes through SnapY.
            const int left = current_.x() - g.x, top = SnapY(current_.y() - g.y);
            bounds |= CanvasToDevice(left, top, left + r.right - r.left, top + r.bottom - r.top,
                                     zoomScale_, scroll);
        }
    }
    return bounds.adjusted(-2, -2, 2, 2);
}

// Repainting both the old and the new bounds erases the previous outline and draws the new one.
// The Start methods clear lastOverlay_ so that no stale area from an earlier gesture is joined in.
void TreeView::InvalidateOverlay() {
    const QRect now = OverlayBounds();
    viewport()->update(lastOverlay_ | now);
    lastOverlay_ = now;
}

void TreeView::PaintOverlay(QPainter &painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Inverted pixels show on every fill, as the outlines of the original drag did.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setBrush(Qt::NoBrush);
    const QPoint scroll = ScrollPosition();
    // Translation after scaling maps a canvas point c to c × zoom − scroll. For example, zoom 0.5
    // and scroll x 100 put canvas x 400 at device x 100.
    painter.translate(-scroll.x(), -scroll.y());
    painter.scale(zoomScale_, zoomScale_);
    if (mode_ == CanvasMode::BandSelecting) {
        QPen pen(Qt::black, 0, Qt::DashLine);
        painter.setPen(pen);
        const Band band = NormalBand(anchor_, current_);
        // A stroked rectangle covers its size plus the pen, so subtracting 1 keeps the outline
        // inside the half-open band.
        painter.drawRect(QRectF(band.left, band.top, band.right - band.left - 1,
                                band.bottom - band.top - 1));
    } else {
        painter.setPen(QPen(Qt::black, 0));
        // The 8-unit corner radius is drawn only if it spans at least 1.5 device pixels. At zoom
        // 0.25 it is 2, so corners are rounded; at zoom 0.1 it is 0.8, so the box is plain.
        const bool rounded = 8 * zoomScale_ >= 1.5;
        for (const Grab &g : grabs_) {
            const BoxRect &r = *g.family->boxRect;
            const QRectF outline(current_.x() - g.x, SnapY(current_.y() - g.y),
                                 r.right - r.left - 1, r.bottom - r.top - 1);
            if (rounded) painter.drawRoundedRect(outline, 8, 8);
            else painter.drawRect(outline);
        }
    }
    painter.restore();
}

// Without Shift, clicking an unselected box makes it the only selection, while clicking a selected
// one keeps the whole selection for a group drag. Shift toggles the box. After Shift removes the
// box, the rest of the selection is still dragged.
void TreeView::StartDrag(Family *hit, QPoint p, bool shift) {
    if (!shift) {
        if (!hit->isSelected) {
            ClearSelected();
            InsertSelected(hit);
        }
    } else if (!hit->isSelected) {
        InsertSelected(hit);
    } else {
        RemoveSelected(hit);
    }
    // Families without a box have nothing to drag.
    grabs_.clear();
    for (Family *family : tree_.selection)
        if (family->boxRect)
            grabs_.push_back({family, p.x() - family->boxRect->left, p.y() - family->boxRect->top});
    mode_ = CanvasMode::Dragging;
    moved_ = false;
    current_ = p;
    RenderCache();
    // Cleared so that InvalidateOverlay repaints only the new outline.
    lastOverlay_ = QRect();
    viewport()->update();
    InvalidateOverlay();
    viewport()->setCursor(Qt::SizeAllCursor);
    emit selectionChanged();
}

void TreeView::StartBand(QPoint p, bool shift) {
    // With Shift the old selection stays, and the release only adds to it.
    if (!shift) {
        ClearSelected();
        emit selectionChanged();
    }
    anchor_ = current_ = p;
    mode_ = CanvasMode::BandSelecting;
    RenderCache();
    lastOverlay_ = QRect();
    viewport()->update();
    InvalidateOverlay();
}

// Scrolls only when the pointer is held at a viewport edge and the canvas point is more than one
// step from the canvas border. The step is 30 pixels, or a page with Ctrl.
QPoint TreeView::AutoScroll(QPoint pos, QPoint p, bool ctrl) {
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    const QPoint step = ctrl ? QPoint(h->pageStep(), v->pageStep()) : QPoint(30, 30);
    const QSize client = viewport()->size();
    int dx = 0, dy = 0;
    if (pos.x() <= 0 && p.x() > step.x()) dx = -step.x();
    else if (pos.x() >= client.width() - 1 && p.x() < kCanvasSize - step.x()) dx = step.x();
    if (pos.y() <= 0 && p.y() > step.y()) dy = -step.y();
    else if (pos.y() >= client.height() - 1 && p.y() < kCanvasSize - step.y()) dy = step.y();
    if (dx == 0 && dy == 0) return {};
    const QPoint before = ScrollPosition();
    h->setValue(before.x() + dx);
    v->setValue(before.y() + dy);
    // setValue keeps each value within its range, so the real shift may be smaller than the step.
    const QPoint moved = ScrollPosition() - before;
    // The scroll is in device pixels; the point moves by as many canvas units.
    return {int(std::lround(moved.x() / zoomScale_)), int(std::lround(moved.y() / zoomScale_))};
}

void TreeView::mousePressEvent(QMouseEvent *event) {
    // The pointer stays on the canvas while a gesture runs.
    const QPoint pos = event->position().toPoint();
    const QPoint p = ToCanvas(pos);
    if (event->button() == Qt::LeftButton) {
        if (mode_ == CanvasMode::Placing) {
            Place(p);
            return;
        }
        // Any other mode means a gesture is already running, so another left press is ignored.
        if (mode_ != CanvasMode::Idle) return;
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        Family *hit = HitFamily(p);
        // Remembered so that a double-click edits only the box its first click hit.
        lastHit_ = hit;
        if (hit) StartDrag(hit, p, shift);
        else StartBand(p, shift);
    } else if (event->button() == Qt::RightButton) {
        if (mode_ == CanvasMode::Placing) return;
        OpenZoomFor(pos);
    }
}

void TreeView::mouseMoveEvent(QMouseEvent *event) {
    if (mode_ == CanvasMode::Idle) return;
    const QSize client = viewport()->size();
    QPoint pos = event->position().toPoint();
    // Positions outside the viewport are pinned to its edge, which is what lets AutoScroll step
    // while the pointer is beyond it.
    pos.setX(std::clamp(pos.x(), 0, std::max(0, client.width() - 1)));
    pos.setY(std::clamp(pos.y(), 0, std::max(0, client.height() - 1)));
    const QPoint p = ToCanvas(pos);
    const QPoint shift = AutoScroll(pos, p, event->modifiers() & Qt::ControlModifier);
    // During placing the view still scrolls, but there is no overlay to move.
    if (mode_ == CanvasMode::Placing) return;
    // p was converted with the scroll from before AutoScroll, so adding the shift gives the point
    // under the pointer now.
    current_ = p + shift;
    if (mode_ == CanvasMode::Dragging) moved_ = true;
    InvalidateOverlay();
}

// Clears grabs_, so callers must read it first.
void TreeView::EndGesture() {
    mode_ = CanvasMode::Idle;
    grabs_.clear();
    cache_ = QImage();
    lastOverlay_ = QRect();
    viewport()->unsetCursor();
}

void TreeView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) {
        CloseZoom();
        return;
    }
    if (event->button() != Qt::LeftButton || !GestureInProgress()) return;
    if (mode_ == CanvasMode::BandSelecting) {
        const Band band = NormalBand(anchor_, current_);
        EndGesture();
        // Adds every boxed family that the band meets. The band never deselects anything.
        tree_.ForEach([&](const TreeRecord &record) {
            if (!record.IsFamily()) return;
            auto &family = const_cast<Family &>(static_cast<const Family &>(record));
            if (family.boxRect && !family.isSelected && Meets(band, *family.boxRect))
                InsertSelected(&family);
        });
        RepaintAll();
        emit selectionChanged();
        return;
    }
    // A press and release without movement changes no box and only repaints.
    if (moved_) {
        tree_.isChanged = true;
        std::vector<ProposedBox> proposed;
        for (const Grab &g : grabs_) {
            const BoxRect &r = *g.family->boxRect;
            proposed.push_back({current_.x() - g.x, current_.y() - g.y, r.right - r.left,
                                r.bottom - r.top});
        }
        // One common offset is added to every box, so the group keeps its shape.
        const GroupShift shift = ShiftIntoCanvas(proposed);
        for (std::size_t i = 0; i < grabs_.size(); ++i)
            LayoutFamilyBox(*grabs_[i].family, proposed[i].left + shift.dx,
                            proposed[i].top + shift.dy, true);
        // The label is built before EndGesture clears grabs_.
        const QString label = grabs_.size() == 1
                                  ? QStringLiteral("Move family F%1").arg(grabs_.front().family->code.number)
                                  : QStringLiteral("Move %1 families").arg(grabs_.size());
        EndGesture();
        RepaintAll();
        emit treeChanged(label);
        return;
    }
    EndGesture();
    RepaintAll();
}

void TreeView::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return;
    // While placing, a double-click places just as a press does.
    if (mode_ == CanvasMode::Placing) {
        Place(ToCanvas(event->position().toPoint()));
        return;
    }
    Family *family = HitFamily(ToCanvas(event->position().toPoint()));
    // Editing goes ahead only on the box the press hit. An empty editAllowed_ counts as allowed.
    if (!family || family != lastHit_ || (editAllowed_ && !editAllowed_())) return;
    emit editFamilyRequested(family);
    emit selectionChanged();
    PlaceNewFamilies();
}

// At most one pop-up exists: the old one is closed before a new one is made, and nothing opens
// over empty canvas.
void TreeView::OpenZoomFor(QPoint pos) {
    Family *family = HitFamily(ToCanvas(pos));
    if (!family) return;
    CloseZoom();
    auto *zoom = new FamilyZoom(this, *family, viewport()->mapToGlobal(pos), options_.tree, context_);
    zoom->show();
    zoom_ = zoom;
}

FamilyZoom *TreeView::OpenZoom() const {
    // zoom_ becomes null once the pop-up is deleted, so this returns null when none is open.
    return static_cast<FamilyZoom *>(zoom_.data());
}

void TreeView::CloseZoom() {
    // Runs on every right-button release, so the pop-up lasts only while the button is held.
    if (zoom_) {
        zoom_->close();
        delete zoom_.data();
    }
}
