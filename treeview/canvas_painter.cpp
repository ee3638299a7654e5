/*
 * Paints the family tree canvas with Qt: marker pictures and colours are built once into a
 * CanvasLook, and PaintCanvas runs a Painter over the tree's records for one exposed rectangle.
 * The painter maps canvas units to device pixels, gathers the parent lines of every person, draws
 * them under the boxes, then draws each family box with its texts and sex markers. Records whose
 * bounds miss the exposed area are skipped, and pens and brushes reach QPainter only when they
 * change.
 */
#include "treeview/canvas_painter.h"

#include "guicommon/qt_text.h"
#include "model/family_tree.h"
#include "model/records.h"

#include <QLine>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// '#' is the figure, '.' the box fill behind it.
const char *const kMalePicture[9] = {
    "..###..", "..###..", "...#...", ".#####.", "#.###.#",
    "..###..", "..#.#..", "..#.#..", ".##.##.",
};
const char *const kFemalePicture[9] = {
    "..###..", "..###..", "...#...", ".#####.", "#.###.#",
    "..###..", ".#####.", "#######", "..#.#..",
};

}  // namespace

QImage MarkerPicture(MarkerKind kind, bool monochrome) {
    const bool male = kind == kMarkerMale || kind == kMarkerMaleSelected;
    const bool selected = kind == kMarkerMaleSelected || kind == kMarkerFemaleSelected;
    QColor figure, ground;
    if (monochrome) {
        // Monochrome inverts figure and ground for a selected marker; colour keeps the figure and
        // turns the ground green.
        figure = selected ? Qt::white : Qt::black;
        ground = selected ? Qt::black : Qt::white;
    } else {
        figure = male ? QColor(0, 0, 255) : QColor(255, 0, 255);
        ground = selected ? QColor(0, 255, 0) : QColor(192, 192, 192);
    }
    QImage image(7, 9, QImage::Format_RGB32);
    const char *const *rows = male ? kMalePicture : kFemalePicture;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 7; ++x) image.setPixelColor(x, y, rows[y][x] == '#' ? figure : ground);
    return image;
}

CanvasLook CanvasLook::Make(bool monochrome, const QColor &windowColour, const QColor &textColour) {
    CanvasLook look;
    look.monochrome = monochrome;
    if (monochrome) {
        look.maleLine = look.femaleLine = Qt::black;
        look.boxFill = QBrush(Qt::white);
        look.selectedFill = QBrush(Qt::black);
        look.selectedTextColour = Qt::white;
    } else {
        const QRgb window = windowColour.rgb() & 0xFFFFFF;
        // The mask drops the alpha; a window of pure blue or pure magenta gets a darker line of
        // that hue so the lines stay visible on it.
        look.maleLine = window == 0x0000FF ? QColor(0, 0, 128) : QColor(0, 0, 255);
        look.femaleLine = window == 0xFF00FF ? QColor(128, 0, 128) : QColor(255, 0, 255);
        look.boxFill = QBrush(QColor(192, 192, 192));
        look.selectedFill = QBrush(QColor(0, 255, 0));
        look.selectedTextColour = textColour;
    }
    look.textColour = textColour;
    // markers is indexed by kind; Marker picks the unselected kind of the sex and adds 2 for a
    // selected box.
    for (int k = 0; k < 4; ++k) look.markers[k] = MarkerPicture(MarkerKind(k), monochrome);
    return look;
}

QRect CanvasToDevice(int left, int top, int right, int bottom, double scale, QPoint scroll) {
    const int l = int(std::lround(left * scale)) - scroll.x();
    const int t = int(std::lround(top * scale)) - scroll.y();
    const int r = int(std::lround(right * scale)) - scroll.x();
    const int b = int(std::lround(bottom * scale)) - scroll.y();
    // Right and bottom are exclusive and QRect's are inclusive, hence -1: left 10, right 110 at
    // scale 0.5 gives device columns 5 to 54.
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

namespace {

class Painter {
public:
    // Text is drawn only from textThreshold up; the line pen is 2 canvas units but at least one
    // pixel, and corners are rounded only while their radius of 8 units is at least 1.5 pixels,
    // that is from scale 0.1875.
    Painter(QPainter &p, const CanvasScene &scene, const QRect &exposed)
        : p_(p), s_(scene),
          withText_(scene.scale >= scene.textThreshold),
          penWidth_(std::max(1, int(std::lround(2 * scene.scale)))),
          rounded_(8 * scene.scale >= 1.5) {
        // The exposed area in canvas units, widened by the pen and a pixel of
        // rounding: a record outside it draws nothing the clip would let through,
        // so the test per record stays in whole canvas units.
        const int margin = penWidth_ + 2;
        const double s = scene.scale;
        // A device coordinate maps to canvas as (device + scroll) / scale; floor and ceil widen
        // outward so a partly exposed unit counts.
        area_ = QRect(QPoint(int(std::floor((exposed.left() - margin + scene.scroll.x()) / s)),
                             int(std::floor((exposed.top() - margin + scene.scroll.y()) / s))),
                      QPoint(int(std::ceil((exposed.right() + 1 + margin + scene.scroll.x()) / s)),
                             int(std::ceil((exposed.bottom() + 1 + margin + scene.scroll.y()) / s))));
        for (QPen *pen : {&malePen_, &femalePen_}) {
            pen->setColor(pen == &malePen_ ? scene.look->maleLine : scene.look->femaleLine);
            pen->setWidth(penWidth_);
            // Cosmetic pens keep penWidth_ in device pixels despite the scale transform.
            pen->setCosmetic(true);
        }
    }

    void Run() {
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing, false);
        // Translate then scale gives device = canvas * scale - scroll, the same mapping as
        // CanvasToDevice.
        p_.translate(-s_.scroll.x(), -s_.scroll.y());
        p_.scale(s_.scale, s_.scale);
        p_.setFont(s_.boxFont);
        // Persons come before families, so every line is gathered before the
        // first box and drawn under all of them.
        bool linesDrawn = false;
        s_.tree->ForEach([&](const TreeRecord &record) {
            if (record.IsPerson()) {
                Lines(static_cast<const Person &>(record));
                return;
            }
            if (!linesDrawn) DrawLines(), linesDrawn = true;
            Box(static_cast<const Family &>(record));
        });
        // DrawLines runs once, at the first family or here when there is none.
        if (!linesDrawn) DrawLines();
        p_.restore();
    }

private:
    bool Meets(int l, int t, int r, int b) const {
        return l <= area_.right() && r >= area_.left() && t <= area_.bottom() && b >= area_.top();
    }

    static const std::optional<CanvasPoint> &PointFor(const Person &person, const Family &f) {
        return person.sex == 1 ? f.fatherPoint : f.motherPoint;
    }

    void Lines(const Person &person) {
        // Only persons of sex 1 or 2 with a child point get lines; sex 1 uses the father points of
        // its marriages, sex 2 the mother points.
        if (!person.childPoint || (person.sex != 1 && person.sex != 2)) return;
        const CanvasPoint c = person.childPoint.value();
        int l = c.x, r = c.x, t = c.y, b = c.y;
        bool any = false;
        for (const Family *f : person.marriages) {
            const auto &point = PointFor(person, *f);
            if (!point) continue;
            any = true;
            l = std::min<int>(l, point->x), r = std::max<int>(r, point->x);
            // A parent point lies 10 below its box top, so y - 10 is where the line meets the box;
            // the bounds cover every line of the person so one test decides them all.
            t = std::min<int>(t, point->y - 10), b = std::max<int>(b, point->y - 10);
        }
        // b + 2 takes in the line start at c.y + 1.
        if (!any || !Meets(l, t, r, b + 2)) return;
        std::vector<QLine> &lines = person.sex == 1 ? maleLines_ : femaleLines_;
        for (const Family *f : person.marriages) {
            const auto &point = PointFor(person, *f);
            if (point) lines.emplace_back(c.x, c.y + 1, point->x, point->y - 10);
        }
    }

    // Lines go out one pen at a time: the painter redoes much of its state on
    // every change of pen, and male and female lines alternate person by
    // person. Only where a male and a female line cross can the order show.
    void DrawLines() {
        for (auto [lines, pen] :
             {std::pair{&maleLines_, &malePen_}, std::pair{&femaleLines_, &femalePen_}}) {
            if (lines->empty()) continue;
            UsePen(*pen);
            p_.drawLines(lines->data(), int(lines->size()));
        }
    }

    void Box(const Family &f) {
        if (!f.boxRect) return;
        const BoxRect &r = *f.boxRect;
        if (!Meets(r.left, r.top, r.right, r.bottom)) return;
        const CanvasLook &look = *s_.look;
        UsePen(boxPen_);
        UseBrush(f.isSelected ? look.selectedFill : look.boxFill);
        // Width and height are one less than the box so the outline stays inside its exclusive
        // right and bottom edges.
        const QRectF outline(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1);
        if (rounded_) p_.drawRoundedRect(outline, 8, 8);
        else p_.drawRect(outline);
        if (!withText_) return;

        p_.setPen(f.isSelected ? look.selectedTextColour : look.textColour);
        // setPen with a colour replaces the pen without UsePen, so the cache is cleared and the
        // next UsePen sets boxPen_ again.
        pen_ = nullptr;
        // The rectangles clip the texts to the box.
        const int width = r.right - r.left;
        // The names line starts one lineHeight and a pixel below the top, under the code line; its
        // height is kept from going negative in a short box.
        const int lineTop = r.top + s_.metrics.lineHeight + 1;
        p_.drawText(QRect(r.left, r.top + 1, width, r.bottom - r.top - 1),
                    Qt::AlignHCenter | Qt::AlignTop, FromCore(f.boxCodeText));
        p_.drawText(QRect(r.left, lineTop, width, std::max(0, r.bottom - lineTop)),
                    Qt::AlignHCenter | Qt::AlignTop, FromCore(f.boxNamesText));

        // A selected box uses the selected marker pictures, whose ground matches the selected fill
        // in both looks.
        const int offset = f.isSelected ? 2 : 0;
        Marker(f.fatherPoint, f.father, offset);
        Marker(f.motherPoint, f.mother, offset);
        for (const Person *child : f.children) Marker(child->childPoint, child, offset);
    }

    void Marker(const std::optional<CanvasPoint> &point, const Person *person, int offset) {
        if (!point || !person || (person->sex != 1 && person->sex != 2)) return;
        const QImage &image = s_.look->markers[(person->sex == 1 ? kMarkerMale : kMarkerFemale) + offset];
        // The 7 by 9 picture spans x - 4 to x + 2 and ends one row above the point.
        p_.drawImage(QRect(point->x - 4, point->y - 9, 7, 9), image);
    }

    // The painter redoes its state on every pen or brush it is given, so the
    // same one is not given again box after box.
    void UsePen(const QPen &pen) {
        // The cache compares addresses, not pen contents.
        if (pen_ == &pen) return;
        p_.setPen(pen);
        pen_ = &pen;
    }
    void UseBrush(const QBrush &brush) {
        if (brush_ == &brush) return;
        p_.setBrush(brush);
        brush_ = &brush;
    }

    QPainter &p_;
    const CanvasScene &s_;
    QRect area_;  // the exposed area in canvas units, see the constructor
    bool withText_;
    int penWidth_;
    bool rounded_;
    QPen malePen_, femalePen_;
    std::vector<QLine> maleLines_, femaleLines_;
    const QPen boxPen_{Qt::black, 0};
    const QPen *pen_ = nullptr;  // the pen and brush last given to the painter
    const QBrush *brush_ = nullptr;
};

}  // namespace

void PaintCanvas(QPainter &painter, const CanvasScene &scene, const QRect &exposed) {
    // Without a tree or a look nothing is painted.
    if (!scene.tree || !scene.look) return;
    Painter(painter, scene, exposed).Run();
}
