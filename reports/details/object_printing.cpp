#include "reports/details/object_printing.h"

#include "model/unicode_text.h"
#include "model/windows1252.h"
#include "objects/attached_object.h"
#include "objects/object_picture.h"
#include "printing/print_job.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPainter>
#include <QRect>

#include <cmath>
#include <memory>

namespace {

// Enough of a file for its first lines, however long they are.
constexpr qint64 kTextBytes = 16 * 1024;

}  // namespace

std::optional<std::vector<std::string>> AttachedTextLines(const AttachedObject &object) {
    const QMimeType type = QMimeDatabase().mimeTypeForName(QString::fromUtf8(object.mimeType));
    if (!type.isValid() || !type.inherits(QStringLiteral("text/plain"))) return std::nullopt;
    QByteArray bytes;
    bool cut = false;
    if (object.IsEmbedded()) {
        bytes = QByteArray::fromStdString(object.bytes.substr(0, std::size_t(kTextBytes)));
        cut = object.bytes.size() > std::size_t(kTextBytes);
    } else if (object.IsLinked()) {
        const QString path = QString::fromUtf8(object.path);
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
        bytes = file.read(kTextBytes + 1);
        cut = bytes.size() > kTextBytes;
        bytes.truncate(kTextBytes);
    } else {
        return std::nullopt;
    }
    // A line cut by the limit is dropped, so no character is cut in two.
    if (cut && bytes.lastIndexOf('\n') > 0) bytes.truncate(bytes.lastIndexOf('\n') + 1);
    // A UTF-8 file is taken as it is; any other is read as Windows-1252.
    std::string_view raw(bytes.constData(), std::size_t(bytes.size()));
    if (cut) {
        // A file of one long line is cut at the limit: a character cut in
        // two there is dropped.
        auto byte = [&](std::size_t at) { return static_cast<unsigned char>(raw[at]); };
        std::size_t lead = raw.size();
        while (lead > 0 && raw.size() - lead < 3 && (byte(lead - 1) & 0xC0) == 0x80) --lead;
        if (lead > 0) {
            const unsigned char b = byte(lead - 1);
            const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            if (raw.size() - (lead - 1) < length) raw = raw.substr(0, lead - 1);
        }
    }
    std::string text = IsValidUtf8(raw) ? std::string(raw) : Windows1252ToUtf8(raw);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size() && int(lines.size()) < kAttachedTextLines) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A paragraph drops tabs; here they part words as the file shows them.
        for (char &c : line)
            if (c == '\t') c = ' ';
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void PrintObjects(PrintJob &job, const ObjectListData &list, double indentInches) {
    if (job.IsTextExport() || !job.Active()) return;
    job.ReportBlankLines(1);
    for (const AttachedObject &object : list.objects) {
        if (!object.printWithNotes) continue;
        // A text file shows its first lines in the font in force, the notes'.
        if (const std::optional<std::vector<std::string>> lines = AttachedTextLines(object)) {
            for (const std::string &line : *lines) job.ReportParagraph(line);
            // Set off from the file's lines as from a picture.
            job.SetCurrentY(job.CurrentY() + job.LineHeight() / 2);
            job.ReportParagraph(object.description);
            job.ReportBlankLines(1);
            continue;
        }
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
