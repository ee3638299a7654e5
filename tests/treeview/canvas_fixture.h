// Shared pieces of the canvas tests: an English context, a tree built by
// hand, and a canvas widget of a fixed size on the offscreen platform.
#pragma once

#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/records.h"
#include "model/report_labels.h"
#include "persist/options_file.h"
#include "treeview/tree_view.h"

#include <QMouseEvent>
#include <QTest>

#include <memory>
#include <string>

inline ModelContext CanvasTestContext() {
    ModelContext context;
    const std::string ini = TARVISH_SOURCE_INI;
    LoadMonthAndDayNames(context.dates, 0, 0, &ini);
    ReadReportLabels(context.labels, ini, nullptr);
    return context;
}

struct CanvasFixture {
    FamilyTree tree;
    ProgramOptions options;
    ModelContext context = CanvasTestContext();
    std::unique_ptr<TreeView> view;

    CanvasFixture() { SetDefaultOptions(options); }

    Person *AddPerson(std::uint8_t sex, const char *surname) {
        Person *p = tree.AddPerson();
        p->SetSex(sex);
        p->SetNames(surname, "");
        return p;
    }
    // A family with the given parents (either may be null) and n children.
    Family *AddFamily(Person *father, Person *mother, int children = 0) {
        Family *f = tree.AddFamily();
        if (father) tree.LinkParent(father, f, kAppendPosition);
        if (mother) tree.LinkParent(mother, f, kAppendPosition);
        for (int i = 0; i < children; ++i)
            tree.LinkChild(f, AddPerson(std::uint8_t(1 + i % 2), "Child"), kAppendPosition);
        return f;
    }
    TreeView &View(QSize size = QSize(600, 400)) {
        if (!view) {
            view = std::make_unique<TreeView>(tree, options, context);
            view->resize(size);
            view->show();
            QTest::qWait(0);
            view->resize(size + (view->size() - view->viewport()->size()));
        }
        return *view;
    }
    // Canvas point to viewport pixel.
    QPoint At(int x, int y) { return View().ToViewport(QPoint(x, y)); }
    void Press(QPoint canvas, Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(View().viewport(), Qt::LeftButton, mods, At(canvas.x(), canvas.y()));
    }
    void Release(QPoint canvas, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseRelease(View().viewport(), Qt::LeftButton, mods, At(canvas.x(), canvas.y()));
    }
    // QTest::mouseMove sends no buttons, so the event is built by hand.
    void Move(QPoint canvas, Qt::MouseButtons buttons = Qt::LeftButton,
              Qt::KeyboardModifiers mods = {}) {
        MoveToViewport(At(canvas.x(), canvas.y()), buttons, mods);
    }
    void MoveToViewport(QPoint pos, Qt::MouseButtons buttons = Qt::LeftButton,
                        Qt::KeyboardModifiers mods = {}) {
        QWidget *vp = View().viewport();
        QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(vp->mapToGlobal(pos)),
                          Qt::NoButton, buttons, mods);
        QApplication::sendEvent(vp, &event);
    }
    void Place(Family *f, int left, int top) { View().LayoutFamilyBox(*f, left, top, false); }
};
