#include "reports/details/object_printing.h"

#include "objects/attached_object.h"
#include "objects/object_picture.h"
#include "printing/print_job.h"

#include <QPainter>
#include <QRect>

#include <cmath>
#include <memory>

void PrintObjects(PrintJob &job, const ObjectListData &list, double indentInches) {
    if (job.IsTextExport() || !job.Active()) return;
    job.ReportBlankLines(1);
    for (const AttachedObject &object : list.objects) {
        if (!object.printWithNotes) continue;
        auto picture = std::make_shared<ObjectPicture>(object);
        const QSize bounds = picture->Bounds();
        int width = std::abs(bounds.width()) * job.ResolutionX() / 2540;
        int height = std::abs(bounds.height()) * job.ResolutionY() / 2540;
        if (width <= 0 || height <= 0) continue;
        const int left = job.MarginLeft() + int(std::lround(indentInches * job.ResolutionX()));
        const int room = job.PageWidth() - job.MarginRight() - left;
        if (room <= 0) continue;
        if (width > room) {  // keep the picture's shape when it is narrowed
            height = std::max(1, int(std::lround(double(height) * room / width)));
            width = room;
        }
        const int pageBottom = job.PageHeight() - job.MarginBottom();
        if (job.CurrentY() + height > pageBottom && job.CurrentY() > job.MarginTop())
            job.ReportPageBreak();
        int top = job.CurrentY();
        int bottom = top + height;
        if (bottom > pageBottom) {
            bottom = pageBottom - int(std::lround(1.5 * job.LineHeight()));
            if (bottom <= top) bottom = top + 1;
        }
        const QPoint corner = job.ToPrintable(left, top);
        const QRect target(corner.x(), corner.y(), width, bottom - top);
        job.AddPageObject([picture](QPainter &painter, const QRect &r) { picture->Draw(painter, r); },
                          target);
        job.SetCurrentY(bottom + job.LineHeight() / 2);
        job.ReportParagraph(object.description);
        job.ReportBlankLines(1);
    }
}
