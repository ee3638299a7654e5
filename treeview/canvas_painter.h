// Drawing the tree canvas into any painter: lines under boxes, boxes with
// their texts and sex markers, only what meets the area being repainted.
#pragma once

#include "treeview/canvas_layout.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>

class FamilyTree;
class QPainter;
class QRect;

// Marker pictures: male and female, each for an unselected and a selected box.
enum MarkerKind { kMarkerMale, kMarkerFemale, kMarkerMaleSelected, kMarkerFemaleSelected };

// The drawing objects of the canvas for one kind of display.
struct CanvasLook {
    bool monochrome = false;
    QColor maleLine, femaleLine;
    QBrush boxFill, selectedFill;
    QColor textColour;
    QColor selectedTextColour;
    QImage markers[4];

    // Colours follow the system window colour so lines never vanish into it.
    static CanvasLook Make(bool monochrome, const QColor &windowColour, const QColor &textColour);
};

// The 7 x 9 marker picture, in colour or for a monochrome display.
QImage MarkerPicture(MarkerKind kind, bool monochrome);

// Everything a paint needs besides the painter and the area.
struct CanvasScene {
    const FamilyTree *tree = nullptr;
    const CanvasLook *look = nullptr;
    BoxMetrics metrics;
    QFont boxFont;
    double scale = 1.0;
    QPoint scroll;        // device offset of the view
    double textThreshold = 0.5;
};

// Paints the records whose drawing meets exposed (device pixels of the view).
void PaintCanvas(QPainter &painter, const CanvasScene &scene, const QRect &exposed);

// The device rectangle a canvas rectangle covers at a scale and scroll.
QRect CanvasToDevice(int left, int top, int right, int bottom, double scale, QPoint scroll);
