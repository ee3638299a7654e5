// Painting a canvas of 5,000 placed families, and dragging 500 of them.
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/records.h"
#include "persist/options_file.h"
#include "treeview/canvas_painter.h"
#include "treeview/tree_view.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr QSize kView(1600, 1000);

// Families in generations: each family's two children found families of the next row.
struct CanvasTree {
    // The view is built from tree, options and context in the constructor, so those three must be
    // declared before it.
    FamilyTree tree;
    ProgramOptions options;
    ModelContext context;
    // Declared last, so it is destroyed first, before the tree, options and context it was built
    // from.
    std::unique_ptr<TreeView> view;

    CanvasTree() {
        // Defaults go in before the view is made from these options.
        SetDefaultOptions(options);
        view = std::make_unique<TreeView>(tree, options, context);
        // Queue of children in the order they were made: a son, then a daughter. Each family takes
        // two from the front and pushes two, so it holds at most two at the top of each loop.
        std::vector<Person *> waiting;  // children still to found a family
        int made = 0;
        while (made < 5000) {
            Family *f = tree.AddFamily();
            Person *husband = nullptr;
            // The front is taken as husband only if it is male. Otherwise a new person is made,
            // with no SetSex call.
            if (!waiting.empty() && waiting.front()->sex == 1) {
                husband = waiting.front();
                waiting.erase(waiting.begin());
            } else {
                husband = tree.AddPerson();
                husband->SetNames("Husband", "");
            }
            tree.LinkParent(husband, f, kAppendPosition);
            Person *wife = nullptr;
            if (!waiting.empty() && waiting.front()->sex == 2) {
                wife = waiting.front();
                waiting.erase(waiting.begin());
            } else {
                wife = tree.AddPerson();
                wife->SetSex(2);
                wife->SetNames("Wife", "");
            }
            tree.LinkParent(wife, f, kAppendPosition);
            for (int c = 0; c < 2; ++c) {
                Person *child = tree.AddPerson();
                // c = 0 gives sex 1 and c = 1 gives sex 2, so the queue alternates son and
                // daughter in the order husband and wife are taken.
                child->SetSex(std::uint8_t(1 + c));
                child->SetNames("Child", "");
                tree.LinkChild(f, child, kAppendPosition);
                waiting.push_back(child);
            }
            // 100 boxes a row, 150 apart; rows 120 apart.
            view->LayoutFamilyBox(*f, 20 + (made % 100) * 150, 20 + (made / 100) * 120, false);
            // made places the box above. Family 250 lands at x 20 + 50*150 = 7520 and y 20 + 2*120
            // = 260, and 5000 families fill 50 rows.
            ++made;
        }
        // Adds the frame (widget size minus viewport size) so the viewport itself comes out at
        // kView. It is repeated after show, where that difference can change.
        view->resize(kView + (view->size() - view->viewport()->size()));
        view->show();
        view->resize(kView + (view->size() - view->viewport()->size()));
        // Every benchmark paints or drags on this widget, so a window that never gets exposed ends
        // the run.
        if (!QTest::qWaitForWindowExposed(view.get())) std::abort();
    }
};

// Made on first use and dropped before the application object goes: a
// widget left to the static destructors outlives it and crashes the exit.
std::unique_ptr<CanvasTree> &SharedSlot() {
    static std::unique_ptr<CanvasTree> canvas;
    return canvas;
}

// Builds the tree on the first call only; later calls return the same canvas.
CanvasTree &Shared() {
    std::unique_ptr<CanvasTree> &canvas = SharedSlot();
    if (!canvas) canvas = std::make_unique<CanvasTree>();
    return *canvas;
}

// Paints a copy of the view's scene at the given scale from the origin. The area is the whole 1600
// x 1000 image, or the bottom strip QRect(0, 970, 1600, 30).
void PaintAt(benchmark::State &state, double scale, bool strip) {
    CanvasTree &c = Shared();
    CanvasScene scene = c.view->Scene();
    scene.scale = scale;
    scene.scroll = QPoint(0, 0);
    QImage image(kView, QImage::Format_RGB32);
    const QRect area = strip ? QRect(0, kView.height() - 30, kView.width(), 30)
                             : QRect(QPoint(0, 0), kView);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setClipRect(area);
        // Clears the last iteration's drawing, so each pass paints the area from scratch.
        painter.fillRect(area, Qt::white);
        PaintCanvas(painter, scene, area);
        // Ends painting before the pixels are touched, so the whole paint is inside the timed
        // loop.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The argument is a percentage: Arg(50) gives scale 0.5.
void BM_PaintFull(benchmark::State &state) { PaintAt(state, state.range(0) / 100.0, false); }
void BM_PaintStrip(benchmark::State &state) { PaintAt(state, state.range(0) / 100.0, true); }
BENCHMARK(BM_PaintFull)->Arg(100)->Arg(50)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintStrip)->Arg(100)->Arg(50)->Arg(10)->Unit(benchmark::kMillisecond);

void SendMouse(QWidget *to, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = {}) {
    // Moves report NoButton as the event's own button, while the held buttons travel separately in
    // buttons. The global position is mapped from the widget.
    QMouseEvent event(type, QPointF(pos), QPointF(to->mapToGlobal(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, mods);
    QApplication::sendEvent(to, &event);
}

// Counts the paints a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    // Returns false, so each paint still reaches the widget after it is counted.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// 500 boxes selected (five rows at 50 %), pressed on one and moved 100 times.
void BM_Drag500Boxes(benchmark::State &state) {
    CanvasTree &c = Shared();
    // Half zoom from the origin, so the boxes pressed on lie inside the 1600 x 1000 viewport.
    c.view->SetZoom(0.5);
    c.view->ScrollToDevice(0, 0);
    QWidget *vp = c.view->viewport();
    c.tree.ClearSelection();
    int selected = 0;
    c.tree.ForEach([&](const TreeRecord &r) {
        if (r.IsFamily() && selected < 500) {
            // ForEach hands out const records, so each family is cast back to be added to the
            // selection and flagged as selected.
            c.tree.selection.push_back(&const_cast<Family &>(static_cast<const Family &>(r)));
            c.tree.selection.back()->isSelected = true;
            ++selected;
        }
    });
    const Family *first = c.tree.FindFamily(1);
    // Press point 5 px inside the top-left corner of that family's box, mapped from canvas to
    // viewport coordinates.
    const QPoint start = c.view->ToViewport(QPoint(first->boxRect->left + 5, first->boxRect->top + 5));
    // Paints once before the counter is installed, so this paint is not counted.
    vp->repaint();
    PaintCounter counter;
    vp->installEventFilter(&counter);
    for (auto _ : state) {
        SendMouse(vp, QEvent::MouseButtonPress, start, Qt::LeftButton);
        if (c.view->Mode() != CanvasMode::Dragging) {
            state.SkipWithError("the press did not start a drag");
            break;
        }
        vp->repaint();
        for (int i = 1; i <= 100; ++i) {
            // Each step moves 3 px right and 2 px down: i = 100 is at start + (300, 200).
            SendMouse(vp, QEvent::MouseMove, start + QPoint(3 * i, 2 * i), Qt::LeftButton);
            vp->repaint();
        }
        state.PauseTiming();
        // Outside the timed part, the pointer goes back to the press point before release, so the
        // drag ends at zero offset from it.
        SendMouse(vp, QEvent::MouseMove, start, Qt::LeftButton);
        SendMouse(vp, QEvent::MouseButtonRelease, start, Qt::NoButton);
        vp->repaint();
        state.ResumeTiming();
    }
    // Removed before counter leaves scope at the end of this function.
    vp->removeEventFilter(&counter);
    // A paint here blits the image kept at the press and draws the outlines.
    state.counters["paints_per_move"] =
        double(counter.paints) / double(std::max<benchmark::IterationCount>(1, state.iterations()) * 101);
    // Items are pointer moves: the rate gives the time of one drag step.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Drag500Boxes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    // Must be set before QApplication is constructed, which picks its platform then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Drops the canvas while app still exists.
    SharedSlot().reset();
    return 0;
}
