// The tree canvas: a scrolled, zoomable view of the placed families where
// the user places new families, selects and drags boxes, and asks for a
// family's summary or its dialog.
#pragma once

#include "treeview/canvas_layout.h"
#include "treeview/canvas_painter.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <vector>

class Family;
class FamilyZoom;
class FamilyTree;
class QPainter;
struct ModelContext;
struct ProgramOptions;

Q_DECLARE_OPAQUE_POINTER(Family *)

enum class CanvasMode { Idle, Placing, Dragging, BandSelecting };

class TreeView : public QAbstractScrollArea {
    Q_OBJECT

public:
    TreeView(FamilyTree &tree, ProgramOptions &options, const ModelContext &context,
             QWidget *parent = nullptr);
    ~TreeView() override;

    // Box font from style 116 and the lengths that follow from it.
    void RecomputeBoxMetrics();
    const BoxMetrics &Metrics() const { return rules_.metrics; }
    const QFont &BoxFont() const { return boxFont_; }
    void LayoutFamilyBox(Family &family, int x, int y, bool keepWidth);
    // Lays out every placed family again at its place (after the box font changed).
    void RelayoutAll();
    void PlaceNewFamilies();
    void FlushRelayout();
    void ScrollToFamily(std::uint16_t number);
    void SetZoom(double scale);
    double ZoomScale() const { return zoomScale_; }
    void SelectAllFamilies();
    void InvalidateFamilyBox(const Family &family);
    int SnapY(int y) const;

    CanvasMode Mode() const { return mode_; }
    // A mouse button is held down on the canvas.
    bool GestureInProgress() const { return mode_ == CanvasMode::Dragging || mode_ == CanvasMode::BandSelecting; }
    // The keyboard scrolling of the main window: Page Up/Down, Tab, Shift+Tab,
    // arrows and Home (the startup family). False for other keys.
    bool ScrollByKey(int key, Qt::KeyboardModifiers modifiers);
    QPoint ScrollPosition() const;
    // Scrolls to a device position, limited to the ranges.
    void ScrollToDevice(int x, int y);
    QPoint ScrollRange() const;
    // Canvas units of a viewport position.
    QPoint ToCanvas(QPoint viewportPos) const;
    QPoint ToViewport(QPoint canvasPos) const;
    const CanvasLook &Look() const { return look_; }
    // The scene this view paints, for off-screen rendering.
    CanvasScene Scene() const;
    // The family the zoom pop-up shows, while it is open.
    FamilyZoom *OpenZoom() const;
    // Asked before a double-click edits a family: whether editing is allowed now.
    void SetEditAllowed(std::function<bool()> allowed) { editAllowed_ = std::move(allowed); }
    // Family numbers waiting for the placing click, in placement order.
    const std::vector<std::uint16_t> &PlacementQueue() const { return placementQueue_; }
    // Leaves any mode and forgets the queue (the open tree was replaced).
    void ResetCanvas();

signals:
    void selectionChanged();
    void editFamilyRequested(Family *family);
    // Status-bar text: set when placing starts, empty when it ends.
    void statusTextRequested(const QString &text);
    // Boxes were moved or placed: one undoable step, so named.
    void treeChanged(const QString &label);
    // The queued families have been placed.
    void placementFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void UpdateScrollRanges();
    void StartDrag(Family *hit, QPoint p, bool shift);
    void StartBand(QPoint p, bool shift);
    void EndGesture();
    void Place(QPoint p);
    void OpenZoomFor(QPoint viewportPos);
    void CloseZoom();
    // Steps the view when the pointer is held at an edge; returns the canvas-unit shift.
    QPoint AutoScroll(QPoint viewportPos, QPoint canvasPos, bool ctrl);
    void RenderCache();
    void InvalidateOverlay();
    QRect OverlayBounds() const;
    void PaintOverlay(QPainter &painter) const;
    Family *HitFamily(QPoint p) const;
    void InsertSelected(Family *family);
    void RemoveSelected(Family *family);
    void ClearSelected();
    void RepaintAll();

    FamilyTree &tree_;
    ProgramOptions &options_;
    const ModelContext &context_;
    BoxLayoutRules rules_;
    CanvasLook look_;
    QFont boxFont_;
    double zoomScale_ = 1.0;
    bool suppressPaint_ = false;

    CanvasMode mode_ = CanvasMode::Idle;
    bool moved_ = false;
    Family *lastHit_ = nullptr;
    QPoint anchor_, current_;
    struct Grab {
        Family *family;
        int x, y;
    };
    std::vector<Grab> grabs_;
    // Numbers, not pointers: the tree may change while the user decides where to click.
    std::vector<std::uint16_t> placementQueue_;
    QImage cache_;
    QRect lastOverlay_;
    QPointer<QWidget> zoom_;  // a FamilyZoom
    std::function<bool()> editAllowed_;
};
