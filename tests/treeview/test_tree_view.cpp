// The canvas widget driven with real mouse and key events on the offscreen platform.
#include "canvas_fixture.h"

#include "guicommon/qt_text.h"
#include "treeview/family_zoom.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Dark grey to black: text, which antialiasing greys at its edges.
int CountDark(const QImage &image, const QRect &area) {
    // Bounds are inclusive (top to bottom, left to right), matching QRect's bottom() and right().
    // Pixels that are dark and nearly unsaturated count as text.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.value() < 110 && c.saturation() < 40) ++n;
        }
    return n;
}

int CountColour(const QImage &image, const QRect &area, QRgb colour) {
    // Alpha is masked off on both sides, so only an exact RGB match counts.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

// Code numbers are returned in selection order, front entry first, which is how the tests check
// where new entries go.
std::vector<std::uint16_t> Numbers(const std::vector<Family *> &selection) {
    std::vector<std::uint16_t> out;
    for (const Family *f : selection) out.push_back(f->code.number);
    return out;
}

}  // namespace

class TestTreeView : public QObject {
    Q_OBJECT

private slots:
    void metricsComeFromTheBoxStyle() {
        CanvasFixture fx;
        TreeView &view = fx.View();
        // Style 116 is 8 points; its height was written for the canvas's resolution.
        const int dpi = view.viewport()->logicalDpiY();
        // A negative lfHeight gives the font height in pixels at the viewport's logical dpi: for
        // example, 96 dpi gives round(96 / 72 * -8) = -11.
        QCOMPARE(int(fx.options.tree.Style(116).lfHeight), int(std::lround(dpi / 72.0 * -8)));
        const BoxMetrics &m = view.Metrics();
        // Box height is two text lines plus 14, and the grid step is two box heights. For
        // instance, lineHeight 13 gives boxHeight 40 and gridStep 80.
        QCOMPARE(m.boxHeight, 2 * m.lineHeight + 14);
        QCOMPARE(m.gridStep, 2 * m.boxHeight);
        QVERIFY(m.minBoxWidth > 0 && m.minBoxWidth % 7 == 0);
    }

    // The box is as wide as its names are in the box font, whatever their script.
    void boxWidthIsMeasuredOnTheNamesAsShown() {
        CanvasFixture fx;
        // "𠀀" lies outside the Basic Multilingual Plane and takes two UTF-16 units in a QString,
        // so width measurement must work on the full converted string.
        Family *f = fx.AddFamily(fx.AddPerson(1, "Παπαδόπουλος Чайковский"), fx.AddPerson(2, "毛泽东 𠀀"));
        fx.Place(f, 100, 100);
        TreeView &view = fx.View();
        const QString names = FromCore(f->boxNamesText);
        QVERIFY(names.contains(QStringLiteral("毛泽东")));
        const int advance = QFontMetrics(view.BoxFont(), view.viewport()).horizontalAdvance(names);
        QVERIFY(advance + 10 > view.Metrics().minBoxWidth);
        // These names are wider than the minimum, so the box is their advance in the box font plus
        // 10 pixels.
        QCOMPARE(f->boxRect->right - f->boxRect->left, advance + 10);
    }

    // The names line of a box shows the names as the box font draws them.
    void boxShowsItsNamesInEveryScript() {
        CanvasFixture fx;
        Family *f = fx.AddFamily(fx.AddPerson(1, "Παπαδόπουλος"), fx.AddPerson(2, "毛泽东"));
        fx.Place(f, 100, 100);
        TreeView &view = fx.View();
        // At scroll (0, 0), and with the default scale of 1, canvas coordinates equal viewport
        // pixels, so the box rectangle can be used directly on the grab.
        view.ScrollToDevice(0, 0);
        QVERIFY(FromCore(f->boxNamesText).contains(QStringLiteral("毛泽东")));
        const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const BoxRect &r = *f->boxRect;
        const int lineTop = r.top + view.Metrics().lineHeight + 1;
        const QRect names(r.left, lineTop, r.right - r.left, r.bottom - lineTop - 1);
        // The reference is drawn the way the box should draw it: a light-grey fill, black text in
        // the box font, centred horizontally at the top of the names line.
        QImage expected(shown.size(), QImage::Format_RGB32);
        expected.fill(QColor(192, 192, 192));
        {
            QPainter painter(&expected);
            painter.setFont(view.BoxFont());
            painter.setPen(Qt::black);
            painter.drawText(names, Qt::AlignHCenter | Qt::AlignTop, FromCore(f->boxNamesText));
        }
        // The compared area is 3 pixels in from each side and a third of a line short at the
        // bottom. CountDark > 0 keeps two blank grey areas from passing as equal.
        const QRect inside = names.adjusted(3, 0, -3, -view.Metrics().lineHeight / 3);
        QVERIFY(CountDark(shown, inside) > 0);
        QCOMPARE(shown.copy(inside), expected.copy(inside));
    }

    void clickShiftClickAndEmptyClick() {
        CanvasFixture fx;
        Family *a = fx.AddFamily(fx.AddPerson(1, "Able"), nullptr);
        Family *b = fx.AddFamily(fx.AddPerson(1, "Baker"), nullptr);
        fx.Place(a, 50, 50);
        fx.Place(b, 300, 50);
        TreeView &view = fx.View();
        QSignalSpy spy(&view, &TreeView::selectionChanged);

        // Click a gives {1}. Shift-click b adds it at the front, giving {2, 1}. Shift-click on the
        // selected a removes it, giving {2}. A plain click on a gives {1}, and a click on empty
        // canvas empties the selection.
        fx.Press({60, 60});
        fx.Release({60, 60});
        QCOMPARE(Numbers(fx.tree.selection), (std::vector<std::uint16_t>{1}));
        QVERIFY(a->isSelected);
        fx.Press({310, 60}, Qt::ShiftModifier);
        fx.Release({310, 60}, Qt::ShiftModifier);
        // New entries go to the front.
        QCOMPARE(Numbers(fx.tree.selection), (std::vector<std::uint16_t>{2, 1}));
        fx.Press({60, 60}, Qt::ShiftModifier);
        fx.Release({60, 60}, Qt::ShiftModifier);
        QCOMPARE(Numbers(fx.tree.selection), (std::vector<std::uint16_t>{2}));
        QVERIFY(!a->isSelected);
        // A plain click on an unselected box replaces the selection.
        fx.Press({60, 60});
        fx.Release({60, 60});
        QCOMPARE(Numbers(fx.tree.selection), (std::vector<std::uint16_t>{1}));
        QVERIFY(!b->isSelected);
        fx.Press({200, 300});
        fx.Release({200, 300});
        QVERIFY(fx.tree.selection.empty());
        QVERIFY(!a->isSelected);
        QCOMPARE(spy.count(), 6);  // four drags, the empty click and its band
        // Clicks without movement leave every box where it was, so the tree is not marked changed.
        QVERIFY(!fx.tree.isChanged);
        // CheckInvariants returns a list of problems, and an empty list means the selection and
        // the per-family flags agree.
        QVERIFY(fx.tree.CheckInvariants().empty());
    }

    void bandSelectsWhatItMeets() {
        CanvasFixture fx;
        Family *a = fx.AddFamily(nullptr, nullptr);
        Family *b = fx.AddFamily(nullptr, nullptr);
        Family *c = fx.AddFamily(nullptr, nullptr);
        fx.Place(a, 100, 100);
        fx.Place(b, 250, 100);
        fx.Place(c, 100, 300);
        fx.View();
        // The band from (90, 90) to (260, 120) meets the boxes at (100, 100) and (250, 100) but
        // not the one at y 300. The box met last ends up at the front.
        fx.Press({90, 90});
        fx.Move({200, 150});
        fx.Move({260, 120});
        fx.Release({260, 120});
        QCOMPARE(Numbers(fx.tree.selection), (std::vector<std::uint16_t>{2, 1}));
        QVERIFY(!c->isSelected);

        // Shift-band over selected b and unselected c adds only c, at the front.
        fx.Press({240, 350}, Qt::ShiftModifier);
        fx.Move({120, 110}, Qt::LeftButton, Qt::ShiftModifier);
        fx.Release({120, 110}, Qt::ShiftModifier);
        QCOMPARE(Numbers(fx.tree.selection), (std::vector<std::uint16_t>{3, 2, 1}));
        QVERIFY(fx.tree.CheckInvariants().empty());
    }

    void dragMovesSelectionAndMarksTheTreeChanged() {
        CanvasFixture fx;
        Family *a = fx.AddFamily(fx.AddPerson(1, "Able"), fx.AddPerson(2, "Cole"), 2);
        Family *b = fx.AddFamily(nullptr, nullptr);
        fx.Place(a, 100, 100);
        fx.Place(b, 300, 100);
        const int widthA = a->boxRect->right - a->boxRect->left;
        fx.View();
        // A plain click selects a. The shift-press on b adds b and starts a drag of both boxes,
        // and the Shift key must stay held through the moves.
        fx.Press({110, 110});
        fx.Release({110, 110});
        fx.Press({310, 110}, Qt::ShiftModifier);
        fx.Move({330, 150}, Qt::LeftButton, Qt::ShiftModifier);
        fx.Move({360, 170}, Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(fx.View().Mode(), CanvasMode::Dragging);
        QCOMPARE(a->boxRect->left, 100);  // nothing moves before the drop
        // The pointer moved (50, 60) from (310, 110), so on the drop a goes from (100, 100) to
        // (150, 160) and b from x 300 to 350. The width and the attached points move with the box.
        fx.Release({360, 170}, Qt::ShiftModifier);
        QVERIFY(fx.tree.isChanged);
        QCOMPARE(int(a->boxRect->left), 150);
        QCOMPARE(int(a->boxRect->top), 160);
        QCOMPARE(int(b->boxRect->left), 350);
        QCOMPARE(a->boxRect->right - a->boxRect->left, widthA);
        // The father point sits a quarter of the box width in from the left, and the first child's
        // point is one pixel above the bottom edge.
        QCOMPARE(int(a->fatherPoint->x), 150 + widthA / 4);
        QCOMPARE(int(a->children[0]->childPoint->y), a->boxRect->bottom - 1);
    }

    void clickWithoutMovementOnlySelects() {
        CanvasFixture fx;
        Family *a = fx.AddFamily(nullptr, nullptr);
        fx.Place(a, 100, 100);
        fx.View();
        fx.Press({120, 110});
        fx.Release({120, 110});
        QVERIFY(a->isSelected);
        QVERIFY(!fx.tree.isChanged);
        QCOMPARE(int(a->boxRect->left), 100);
    }

    void anyMovementMarksChangedEvenBackToTheStart() {
        CanvasFixture fx;
        Family *a = fx.AddFamily(nullptr, nullptr);
        fx.Place(a, 100, 100);
        fx.View();
        fx.Press({120, 110});
        // Moving out and back leaves the box at 100, yet any movement during a press marks the
        // tree changed.
        fx.Move({140, 110});
        fx.Move({120, 110});
        fx.Release({120, 110});
        QVERIFY(fx.tree.isChanged);
        QCOMPARE(int(a->boxRect->left), 100);
    }

    void droppedTopsSnapToTheGrid() {
        CanvasFixture fx;
        // With snapping on, the dropped top is rounded to the nearest multiple of the grid step.
        // With grid 80, a move of 39 stays at 0 and a move of 41 goes to 80.
        fx.options.snapToGrid = 1;
        Family *a = fx.AddFamily(nullptr, nullptr);
        TreeView &view = fx.View();
        const int grid = view.Metrics().gridStep;
        fx.Place(a, 100, 0);
        fx.Press({110, 5});
        fx.Move({110, 5 + grid / 2 - 1});
        fx.Release({110, 5 + grid / 2 - 1});
        QCOMPARE(int(a->boxRect->top), 0);
        fx.Press({110, 5});
        fx.Move({110, 5 + grid / 2 + 1});
        fx.Release({110, 5 + grid / 2 + 1});
        QCOMPARE(int(a->boxRect->top), grid);
    }

    void groupDraggedPastTheLeftEdgeIsShifted() {
        CanvasFixture fx;
        Family *a = fx.AddFamily(nullptr, nullptr);
        Family *b = fx.AddFamily(nullptr, nullptr);
        fx.Place(a, 60, 100);
        fx.Place(b, 300, 100);
        fx.View();
        // The selection is emptied first so that only a and b, selected below, take part in the
        // drag.
        fx.tree.selection = {};
        fx.Press({70, 110});
        fx.Release({70, 110});
        fx.Press({310, 110}, Qt::ShiftModifier);
        // Pointer 100 to the left: a would land at x = -40.
        fx.Move({210, 110}, Qt::LeftButton, Qt::ShiftModifier);
        fx.Release({210, 110}, Qt::ShiftModifier);
        // The group is pushed right by the 40 units that a would overshoot. The spacing is kept: b
        // goes to 300 - 100 + 40 = 240.
        QCOMPARE(int(a->boxRect->left), 0);
        QCOMPARE(int(b->boxRect->left), 240);
    }

    void familiesWithoutABoxStayOutOfADrag() {
        CanvasFixture fx;
        Family *a = fx.AddFamily(nullptr, nullptr);
        Family *loose = fx.AddFamily(nullptr, nullptr);
        fx.Place(a, 100, 100);
        TreeView &view = fx.View();
        view.SelectAllFamilies();
        QCOMPARE(fx.tree.selection.size(), std::size_t(2));  // boxless ones are selected too
        fx.Press({110, 110});
        fx.Move({160, 110});
        fx.Release({160, 110});
        // The boxed family moves by the 50-unit drag, and the selected family without a box is
        // skipped and still has none.
        QCOMPARE(int(a->boxRect->left), 150);
        QVERIFY(!loose->boxRect);
    }

    void selectAllInCodeOrderAtTheFront() {
        CanvasFixture fx;
        for (int i = 0; i < 3; ++i) fx.Place(fx.AddFamily(nullptr, nullptr), 100 * i, 0);
        TreeView &view = fx.View();
        QSignalSpy spy(&view, &TreeView::selectionChanged);
        // The families are taken in code order, and each is pushed to the front, so F3 ends first.
        // The whole operation emits selectionChanged once.
        view.SelectAllFamilies();
        QCOMPARE(Numbers(fx.tree.selection), (std::vector<std::uint16_t>{3, 2, 1}));
        QCOMPARE(spy.count(), 1);
        QVERIFY(fx.tree.CheckInvariants().empty());
    }

    void zoomToTheSameScaleChangesNothing() {
        CanvasFixture fx;
        TreeView &view = fx.View();
        view.ScrollToDevice(500, 700);
        view.SetZoom(1.0);
        QCOMPARE(view.ScrollPosition(), QPoint(500, 700));
    }

    void zoomKeepsTheCentreWithoutSelection() {
        CanvasFixture fx;
        TreeView &view = fx.View(QSize(600, 400));
        view.ScrollToDevice(1000, 2000);
        // At scale 1 and scroll (1000, 2000), the 600 by 400 view has its centre at (1300, 2200).
        // At 0.5 that point is (650, 1100), and subtracting half the view gives (350, 900). 7750
        // is the 15500-unit canvas at half scale.
        view.SetZoom(0.5);
        // Centre (1300, 2200) in canvas units stays in the middle.
        QCOMPARE(view.ScrollPosition(), QPoint(650 - 300, 1100 - 200));
        QCOMPARE(view.ScrollRange(), QPoint(7750 - 600, 7750 - 400));
    }

    void zoomCentresTheFirstSelectedBox() {
        CanvasFixture fx;
        Family *a = fx.AddFamily(nullptr, nullptr);
        Family *b = fx.AddFamily(nullptr, nullptr);
        fx.Place(a, 4000, 3000);
        fx.Place(b, 9000, 9000);
        TreeView &view = fx.View(QSize(600, 400));
        view.SelectAllFamilies();  // b is the front entry
        view.SetZoom(0.25);
        const BoxRect &r = *b->boxRect;
        const double cx = r.left + (r.right - r.left) / 2.0, cy = r.top + (r.bottom - r.top) / 2.0;
        // 1200 and 800 are half the view (300 by 200) in canvas units at 0.25. The box centre
        // minus those, times 0.25, gives the scroll position that puts b in the middle.
        QCOMPARE(view.ScrollPosition(),
                 QPoint(int(std::lround((cx - 1200) * 0.25)), int(std::lround((cy - 800) * 0.25))));
        QCOMPARE(view.ZoomScale(), 0.25);
    }

    void zoomLimitsTheViewToTheCanvas() {
        CanvasFixture fx;
        Family *a = fx.AddFamily(nullptr, nullptr);
        fx.Place(a, 15400, 15400);
        TreeView &view = fx.View(QSize(600, 400));
        view.SelectAllFamilies();
        view.SetZoom(0.5);
        // Centring a box at 15400 would scroll past the end, so the position is clamped to the
        // range maximum.
        QCOMPARE(view.ScrollPosition(), view.ScrollRange());
        fx.tree.ClearSelection();
        view.ScrollToDevice(0, 0);
        view.SetZoom(0.1);
        // The centre (300, 200) at 0.5 is (600, 400) on the canvas, which is (60, 40) at 0.1.
        // Subtracting half the view is negative, so both axes clamp to 0.
        QCOMPARE(view.ScrollPosition(), QPoint(0, 0));
        QCOMPARE(view.ScrollRange(), QPoint(1550 - 600, 1550 - 400));
    }

    void scrollToFamilyCentresItOrGoesHome() {
        CanvasFixture fx;
        Family *a = fx.AddFamily(nullptr, nullptr);
        fx.Place(a, 5000, 6000);
        TreeView &view = fx.View(QSize(600, 400));
        view.ScrollToFamily(1);
        const BoxRect &r = *a->boxRect;
        QCOMPARE(view.ScrollPosition(),
                 QPoint(int(std::lround(r.left + (r.right - r.left) / 2.0 - 300)),
                        int(std::lround(r.top + (r.bottom - r.top) / 2.0 - 200))));
        // An unknown family code scrolls to the origin instead of failing.
        view.ScrollToFamily(77);
        QCOMPARE(view.ScrollPosition(), QPoint(0, 0));
    }

    void keyboardScrolling() {
        CanvasFixture fx;
        Family *a = fx.AddFamily(nullptr, nullptr);
        fx.Place(a, 3000, 3000);
        fx.tree.startupFamily = 1;
        TreeView &view = fx.View(QSize(600, 400));
        // The arrow keys step 30 pixels, PageDown steps one view height (400), and Tab steps one
        // view width (600): (30, 30), then (630, 430). Shift-Tab and Up step back to (30, 400).
        // Home returns to the startup family's box.
        QVERIFY(view.ScrollByKey(Qt::Key_Right, {}));
        QVERIFY(view.ScrollByKey(Qt::Key_Down, {}));
        QCOMPARE(view.ScrollPosition(), QPoint(30, 30));
        QVERIFY(view.ScrollByKey(Qt::Key_PageDown, {}));
        QVERIFY(view.ScrollByKey(Qt::Key_Tab, {}));
        QCOMPARE(view.ScrollPosition(), QPoint(630, 430));
        QVERIFY(view.ScrollByKey(Qt::Key_Tab, Qt::ShiftModifier));
        QVERIFY(view.ScrollByKey(Qt::Key_Up, {}));
        QCOMPARE(view.ScrollPosition(), QPoint(30, 400));
        QVERIFY(view.ScrollByKey(Qt::Key_Home, {}));
        QVERIFY(view.viewport()->rect().contains(view.ToViewport(QPoint(3030, 3010))));
        // Keys the canvas does not use return false, so they can be handled elsewhere.
        QVERIFY(!view.ScrollByKey(Qt::Key_A, {}));
        // Not while a button is held on the canvas.
        fx.Press({3010, 3010});
        const QPoint before = view.ScrollPosition();
        QVERIFY(!view.ScrollByKey(Qt::Key_Right, {}));
        QCOMPARE(view.ScrollPosition(), before);
        fx.Release({3010, 3010});
    }

    void dragAutoScrollsAtTheEdge() {
        CanvasFixture fx;
        Family *a = fx.AddFamily(nullptr, nullptr);
        fx.Place(a, 100, 100);
        TreeView &view = fx.View(QSize(600, 400));
        fx.Press({110, 110});
        const int w = view.viewport()->width();
        // A move held past the right edge scrolls 30 pixels. A move to the last client column w -
        // 1 scrolls another 30, to 60.
        fx.MoveToViewport(QPoint(w + 50, 110));  // held past the right edge
        QCOMPARE(view.ScrollPosition().x(), 30);
        fx.MoveToViewport(QPoint(w - 1, 110));
        QCOMPARE(view.ScrollPosition().x(), 60);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(w - 1, 110));
        // Dropped under the pointer: last client column plus the scroll.
        QCOMPARE(int(a->boxRect->left), 100 + (w - 1 + 60) - 110);
    }

    void autoScrollAtHalfScaleKeepsTheBoxUnderThePointer() {
        CanvasFixture fx;
        Family *a = fx.AddFamily(nullptr, nullptr);
        fx.Place(a, 100, 100);
        TreeView &view = fx.View(QSize(600, 400));
        view.SetZoom(0.5);
        view.ScrollToDevice(0, 0);
        fx.Press({110, 110});
        const int w = view.viewport()->width();
        fx.MoveToViewport(QPoint(w + 20, 55));
        // At half scale the edge scroll is still 30 pixels, which is 60 canvas units.
        QCOMPARE(view.ScrollPosition().x(), 30);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(w - 1, 55));
        // 30 scrolled pixels are 60 canvas units at 50 %.
        QCOMPARE(int(a->boxRect->left), view.ToCanvas(QPoint(w - 1, 55)).x() - 10);
    }

    void textsAndMarkersFromTheThreshold() {
        CanvasFixture fx;
        Family *a = fx.AddFamily(fx.AddPerson(1, "Able"), fx.AddPerson(2, "Cole"), 2);
        fx.Place(a, 100, 100);
        // Text and sex markers are drawn only when the scale is at least the threshold: 0.5
        // against 0.5 draws them, and 0.51 leaves only the grey box fill.
        fx.options.textThreshold = 0.5;
        TreeView &view = fx.View(QSize(600, 400));
        view.SetZoom(0.5);
        view.ScrollToDevice(0, 0);
        const BoxRect &r = *a->boxRect;
        const QRect box = CanvasToDevice(r.left, r.top, r.right, r.bottom, 0.5, QPoint(0, 0))
                              .adjusted(2, 2, -2, -2);
        QImage at = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(CountDark(at, box) > 0);                        // text
        QVERIFY(CountColour(at, box, qRgb(0, 0, 255)) > 0);    // male markers
        QVERIFY(CountColour(at, box, qRgb(255, 0, 255)) > 0);  // female markers
        fx.options.textThreshold = 0.51;
        // The threshold is read at paint time, so a repaint is enough and the zoom need not be set
        // again.
        view.viewport()->update();
        QImage below = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(CountDark(below, box), 0);
        QCOMPARE(CountColour(below, box, qRgb(0, 0, 255)), 0);
        QVERIFY(CountColour(below, box, qRgb(192, 192, 192)) > 0);  // the box is still there
    }

    void linesRunFromChildMarksToTheirFamilies() {
        CanvasFixture fx;
        Family *parents = fx.AddFamily(fx.AddPerson(1, "Old"), fx.AddPerson(2, "Gray"), 2);
        Person *son = parents->children[0];
        Person *daughter = parents->children[1];
        Family *his = fx.AddFamily(son, nullptr);
        Family *hers = fx.AddFamily(nullptr, daughter);
        fx.Place(parents, 100, 50);
        fx.Place(his, 40, 250);
        fx.Place(hers, 300, 250);
        TreeView &view = fx.View(QSize(600, 400));
        QImage image = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The row halfway between the parents' box and the upper child box must cross both blue
        // and magenta line pixels.
        const int midY = (parents->boxRect->bottom + his->boxRect->top) / 2;
        QVERIFY(CountColour(image, QRect(0, midY, 600, 1), qRgb(0, 0, 255)) >= 2);
        QVERIFY(CountColour(image, QRect(0, midY, 600, 1), qRgb(255, 0, 255)) >= 2);
    }

    // A box standing across a line hides it: every line goes under every box,
    // whichever pen it has. The box's own person has no sex, so no marker.
    void linesPassUnderBoxesInTheirWay() {
        CanvasFixture fx;
        Family *parents = fx.AddFamily(fx.AddPerson(1, "Old"), fx.AddPerson(2, "Gray"), 2);
        Family *his = fx.AddFamily(parents->children[0], nullptr);
        Family *hers = fx.AddFamily(nullptr, parents->children[1]);
        Family *between = fx.AddFamily(fx.AddPerson(0, "Across"), nullptr);
        // Both lines run down from the parents' box, under the box between.
        fx.Place(parents, 100, 50);
        fx.Place(between, 100, 200);
        fx.Place(his, 100, 400);
        fx.Place(hers, 100, 550);
        TreeView &view = fx.View(QSize(400, 700));
        QImage image = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const BoxRect &b = *between->boxRect;
        // The inside is taken 3 pixels in from the border. No line colour may show there, because
        // lines are painted beneath boxes.
        const QRect inside(b.left + 3, b.top + 3, b.right - b.left - 6, b.bottom - b.top - 6);
        QCOMPARE(CountColour(image, inside, qRgb(0, 0, 255)), 0);
        QCOMPARE(CountColour(image, inside, qRgb(255, 0, 255)), 0);
        const int aboveY = (parents->boxRect->bottom + b.top) / 2;
        QVERIFY(CountColour(image, QRect(0, aboveY, 400, 1), qRgb(0, 0, 255)) >= 1);
        QVERIFY(CountColour(image, QRect(0, aboveY, 400, 1), qRgb(255, 0, 255)) >= 1);
        const int belowY = (b.bottom + his->boxRect->top) / 2;
        QVERIFY(CountColour(image, QRect(0, belowY, 400, 1), qRgb(0, 0, 255)) >= 1);
        QVERIFY(CountColour(image, QRect(0, belowY, 400, 1), qRgb(255, 0, 255)) >= 1);
    }

    void placingStartsWithItsStatusTextAndEndsWithAClick() {
        CanvasFixture fx;
        Family *a = fx.AddFamily(fx.AddPerson(1, "Able"), nullptr);
        Family *read = fx.AddFamily(nullptr, nullptr);
        // read has no box, yet it is still placed, so a cleared isUnplaced flag does not keep it
        // out of placement.
        read->isUnplaced = false;  // as read from a file saved while waiting
        TreeView &view = fx.View();
        QSignalSpy status(&view, &TreeView::statusTextRequested);
        QSignalSpy finished(&view, &TreeView::placementFinished);
        // Placement mode announces itself through statusTextRequested and waits for a left press.
        view.PlaceNewFamilies();
        QCOMPARE(view.Mode(), CanvasMode::Placing);
        QCOMPARE(status.count(), 1);
        QCOMPARE(status.at(0).at(0).toString(), QStringLiteral("Click to place new families"));
        // Right presses and keys do nothing meanwhile.
        QTest::mousePress(view.viewport(), Qt::RightButton, {}, QPoint(10, 10));
        QVERIFY(!view.OpenZoom());
        QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, QPoint(10, 10));
        // The left press ends placement: the status text is cleared with an empty string, and
        // placementFinished fires once.
        fx.Press({200, 100});
        QCOMPARE(view.Mode(), CanvasMode::Idle);
        QCOMPARE(status.count(), 2);
        QVERIFY(status.at(1).at(0).toString().isEmpty());
        QCOMPARE(finished.count(), 1);
        QVERIFY(a->boxRect && read->boxRect);
        // Descending code order from the click.
        QCOMPARE(int(read->boxRect->left), 200);
        QCOMPARE(int(a->boxRect->left), read->boxRect->right + 30);
    }

    void aFamilyDeletedWhilePlacingIsSkipped() {
        CanvasFixture fx;
        Family *a = fx.AddFamily(nullptr, nullptr);
        Family *b = fx.AddFamily(nullptr, nullptr);
        TreeView &view = fx.View();
        view.PlaceNewFamilies();
        // A family deleted while placement waits is dropped from the placement, and the next
        // family takes the click position.
        fx.tree.DeleteFamily(a);
        fx.Press({50, 50});
        QVERIFY(b->boxRect);
        QCOMPARE(int(b->boxRect->left), 50);
        QVERIFY(fx.tree.CheckInvariants().empty());
    }

    void flushRelayoutEmptiesTheRedrawQueue() {
        CanvasFixture fx;
        Person *dad = fx.AddPerson(1, "Able");
        Family *a = fx.AddFamily(dad, nullptr);
        fx.Place(a, 100, 100);
        TreeView &view = fx.View();
        fx.tree.LinkChild(a, fx.AddPerson(2, "Kid"), kAppendPosition);
        // The changes are queued and not redrawn yet. FlushRelayout must rebuild the names text
        // ("Baker = " for a father with an empty given name and no mother) and give the new child
        // a child point.
        dad->SetNames("Baker", "");
        fx.tree.QueueFamily(a);
        view.FlushRelayout();
        QVERIFY(fx.tree.redrawQueue.empty());
        QCOMPARE(QString::fromStdString(a->boxNamesText), QStringLiteral("Baker = "));
        QVERIFY(a->children[0]->childPoint);
    }

    void doubleClickAsksToEdit() {
        CanvasFixture fx;
        Family *a = fx.AddFamily(nullptr, nullptr);
        fx.Place(a, 100, 100);
        TreeView &view = fx.View();
        bool allowed = false;
        // Editing is asked through the callback each time, so changing allowed between rounds
        // switches the double-click behaviour.
        view.SetEditAllowed([&allowed] { return allowed; });
        std::vector<Family *> edit;
        QObject::connect(&view, &TreeView::editFamilyRequested, &view,
                         [&edit](Family *family) { edit.push_back(family); });
        QSignalSpy selection(&view, &TreeView::selectionChanged);
        // The system's order: press, release, double click, release.
        auto doubleClick = [&](QPoint at) {
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
        };
        // While editing is refused, the double click does nothing beyond the click's own
        // selection.
        doubleClick(fx.At(110, 110));
        QCOMPARE(edit.size(), std::size_t(0));
        QCOMPARE(selection.count(), 1);  // the click's
        allowed = true;
        doubleClick(fx.At(110, 110));
        QCOMPARE(edit.size(), std::size_t(1));
        QCOMPARE(edit.front(), a);
        QCOMPARE(selection.count(), 3);  // the click's and the one after editing
        QVERIFY(!fx.tree.isChanged);
        // A double click on empty canvas never asks to edit.
        doubleClick(fx.At(500, 300));
        QCOMPARE(edit.size(), std::size_t(1));
    }

    void rightButtonShowsTheZoomWhileHeld() {
        CanvasFixture fx;
        Family *a = fx.AddFamily(fx.AddPerson(1, "Able"), nullptr, 2);
        fx.Place(a, 100, 100);
        TreeView &view = fx.View();
        QTest::mousePress(view.viewport(), Qt::RightButton, {}, fx.At(400, 300));
        // A right press on empty canvas opens no zoom window.
        QVERIFY(!view.OpenZoom());  // empty canvas: nothing
        QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, fx.At(400, 300));
        QTest::mousePress(view.viewport(), Qt::RightButton, {}, fx.At(110, 110));
        QVERIFY(view.OpenZoom());
        FamilyZoom *zoom = view.OpenZoom();
        QVERIFY(zoom->isVisible());
        // A father and two children add two lines to the five lines of an empty family.
        QCOMPARE(zoom->height(), (2 + 5) * zoom->LineHeight() + 7);
        QCOMPARE(zoom->Lines().value(0), QStringLiteral("FAMILY [F1] "));
        QCOMPARE(fx.tree.selection.size(), std::size_t(0));  // the right button selects nothing
        // Releasing the right button anywhere closes the zoom, even away from the box.
        QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, fx.At(500, 350));
        QVERIFY(!view.OpenZoom());
    }
};

// QTEST_MAIN creates the application the widgets need, on the offscreen platform, and runs the
// slots in order.
QTEST_MAIN(TestTreeView)
#include "test_tree_view.moc"
