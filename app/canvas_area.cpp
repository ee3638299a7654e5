/*
 * Draws the tree's placed family boxes, and the lines that join children to them, on a white
 * surface inside a scroll area, at the current zoom. CanvasArea owns one Surface as its scrolled
 * widget and pushes scale and text threshold into it. On each paint the Surface reads the tree
 * again: first a pass of lines, then a pass of boxes. The scroll methods turn canvas units into
 * scrolled pixels by multiplying by the scale, and the constructor calls SetScale(1.0) so that
 * size and scale are set from the start.
 */
#include "app/canvas_area.h"

#include "app/common/qt_text.h"
#include "model/family_tree.h"
#include "model/records.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace {

// The scrolled widget keeps only a reference to the tree, so the tree must outlive it; CanvasArea
// writes scale and threshold straight into its public fields.
class Surface : public QWidget {
public:
    Surface(const FamilyTree &tree, QWidget *parent) : QWidget(parent), tree_(tree) {
        setObjectName(QStringLiteral("canvasSurface"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }
    double scale = 1.0;
    // Below this scale the boxes are drawn without text; with 0.5, a zoom of 0.25 shows bare
    // rectangles.
    double threshold = 0.5;

protected:
    void paintEvent(QPaintEvent *event) override {
        QPainter p(this);
        p.setClipRect(event->rect());
        // Scaling the painter lets every coordinate below stay in canvas units; pens of width 0
        // are cosmetic and stay one pixel at any zoom.
        p.scale(scale, scale);
        QFont boxFont(QStringLiteral("Liberation Sans"));
        boxFont.setPixelSize(11);
        p.setFont(boxFont);
        // Lines from each child's mark to the boxes of the families it founded.
        tree_.ForEach([&](const TreeRecord &record) {
            if (!record.IsPerson()) return;
            const auto &person = static_cast<const Person &>(record);
            // Only people with a child mark and sex 1 or 2 get lines; sex 1 is solid and reaches
            // fatherPoint, sex 2 is dotted and reaches motherPoint.
            if (!person.childPoint || (person.sex != 1 && person.sex != 2)) return;
            p.setPen(QPen(Qt::black, 0, person.sex == 2 ? Qt::DotLine : Qt::SolidLine));
            for (const Family *family : person.marriages) {
                const auto &point = person.sex == 1 ? family->fatherPoint : family->motherPoint;
                if (point)
                    p.drawLine(person.childPoint->x, person.childPoint->y + 1, point->x, point->y - 10);
            }
        });
        // Boxes are drawn in a second pass so that they cover the ends of the lines.
        tree_.ForEach([&](const TreeRecord &record) {
            if (!record.IsFamily()) return;
            const auto &family = static_cast<const Family &>(record);
            if (!family.boxRect) return;
            const BoxRect &b = *family.boxRect;
            const QRect box(QPoint(b.left, b.top), QPoint(b.right, b.bottom));
            p.setPen(QPen(Qt::black, 0));
            // A selected box is navy with white text, the rest pale yellow with black text.
            p.fillRect(box, family.isSelected ? QColor(0, 0, 128) : QColor(255, 255, 224));
            p.drawRect(box);
            if (scale < threshold) return;
            p.setPen(family.isSelected ? Qt::white : Qt::black);
            // Two text rows, each one font height tall, start one unit below the box top: the
            // code, then the names, both converted from stored Windows-1252 bytes.
            const int line = QFontMetrics(p.font()).height();
            p.drawText(QRect(box.left(), box.top() + 1, box.width(), line), Qt::AlignHCenter,
                       FromWindows1252(family.boxCodeText));
            p.drawText(QRect(box.left(), box.top() + line + 1, box.width(), line), Qt::AlignHCenter,
                       FromWindows1252(family.boxNamesText));
        });
    }

private:
    const FamilyTree &tree_;
};

// The cast holds because the constructor installs a Surface as the widget.
Surface *SurfaceOf(QScrollArea *area) { return static_cast<Surface *>(area->widget()); }

}  // namespace

CanvasArea::CanvasArea(const FamilyTree &tree, QWidget *parent) : QScrollArea(parent), tree_(tree) {
    setObjectName(QStringLiteral("treeView"));
    setFocusPolicy(Qt::NoFocus);
    setWidget(new Surface(tree, this));
    SetScale(1.0);
}

void CanvasArea::SetScale(double scale) {
    scale_ = scale;
    SurfaceOf(this)->scale = scale;
    // The surface is square; at scale 0.25 it is 15500 × 0.25 = 3875 pixels a side.
    const int side = int(std::lround(kCanvasSize * scale));
    widget()->resize(side, side);
    widget()->update();
}

void CanvasArea::SetTextThreshold(double threshold) {
    SurfaceOf(this)->threshold = threshold;
    widget()->update();
}

bool CanvasArea::ScrollToFamily(std::uint16_t number) {
    const Family *family = tree_.FindFamily(number);
    if (!family || !family->boxRect) return false;
    // A 40-unit margin is left above and to the left: a box at left 1000 at scale 0.5 gives 480;
    // the scroll bar clamps values below its minimum, such as those for boxes near the origin.
    horizontalScrollBar()->setValue(int(std::lround((family->boxRect->left - 40) * scale_)));
    verticalScrollBar()->setValue(int(std::lround((family->boxRect->top - 40) * scale_)));
    return true;
}

void CanvasArea::ScrollToOrigin() {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

// Negative counts scroll back by whole page steps.
void CanvasArea::ScrollPages(int across, int down) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + across * horizontalScrollBar()->pageStep());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + down * verticalScrollBar()->pageStep());
}

// The units are canvas units, so one arrow step of kLineStep 30 at scale 0.5 moves 15 pixels.
void CanvasArea::ScrollUnits(int dx, int dy) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::lround(dx * scale_)));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::lround(dy * scale_)));
}

void CanvasArea::Refresh() { widget()->update(); }
