// What the print engine tests share: scripted answers to the engine's
// questions, a progress whose cancel the test presses, a paint device that
// records where text is drawn, and small file helpers.
#pragma once

#include "model/progress.h"
#include "model/user_prompts.h"

#include <QByteArray>
#include <QDir>
#include <QFont>
#include <QLineF>
#include <QFile>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QString>
#include <QTextItem>

#include <deque>
#include <string>
#include <vector>

struct ToldMessage {
    std::string text, caption;
};

class ScriptedPrompts : public UserPrompts {
public:
    void Tell(std::string_view text, std::string_view caption, PromptIcon) override {
        told.push_back({std::string(text), std::string(caption)});
    }
    PromptAnswer Ask(std::string_view text, std::string_view caption, PromptButtons,
                     PromptAnswer defaultButton) override {
        asked.push_back({std::string(text), std::string(caption)});
        if (answers.empty()) return defaultButton;
        const PromptAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<PromptAnswer> answers;
    std::vector<ToldMessage> told, asked;
};

class CancelProgress : public NoProgress {
public:
    bool CancelRequested() override { return cancel; }
    bool cancel = false;
};

// One piece of text as drawn: its baseline point, its text and its font.
struct DrawnText {
    QPointF at;
    QString text;
    QFont font;
};

// A line as drawn, with its pen's width (0: a hairline).
struct DrawnLine {
    QLineF line;
    qreal penWidth = 0;
};

class CaptureEngine : public QPaintEngine {
public:
    CaptureEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    // Lines and rules: the base class would hand them back and forth forever.
    // A replayed picture draws its lines as polylines.
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override {
        if (mode != PolylineMode) return;
        for (int i = 0; i + 1 < count; ++i) {
            const QLineF line(points[i], points[i + 1]);
            drawLines(&line, 1);
        }
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override {
        drawn.push_back({painter()->transform().map(p), item.text(), item.font()});
    }
    void drawLines(const QLineF *lines, int count) override {
        for (int i = 0; i < count; ++i)
            lineList.push_back({painter()->transform().map(lines[i]), painter()->pen().widthF()});
    }
    void drawLines(const QLine *lines, int count) override {
        for (int i = 0; i < count; ++i) {
            const QLineF line(lines[i]);
            drawLines(&line, 1);
        }
    }
    Type type() const override { return QPaintEngine::User; }
    std::vector<DrawnText> drawn;
    std::vector<DrawnLine> lineList;
};

// Replays a recorded page at its own coordinates: the device has the
// picture's resolution, so that the replay scales nothing.
class CaptureDevice : public QPaintDevice {
public:
    CaptureDevice() : dpi_(QPicture().logicalDpiY()) {}
    QPaintEngine *paintEngine() const override { return &engine_; }
    std::vector<DrawnText> Replay(const QPicture &page) {
        engine_.drawn.clear();
        engine_.lineList.clear();
        QPainter painter(this);
        painter.drawPicture(0, 0, page);
        painter.end();
        return engine_.drawn;
    }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: case PdmHeight: return 20000;
        case PdmWidthMM: case PdmHeightMM: return 20000 * 254 / (10 * dpi_);
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return dpi_;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7fffffff;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

public:
    // The lines of the last replay.
    const std::vector<DrawnLine> &Lines() const { return engine_.lineList; }

private:
    int dpi_;
    mutable CaptureEngine engine_;
};

inline QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files the engine left in a folder (temporary files included).
inline QStringList FilesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Pages in a PDF file written by the engine.
inline int PdfPageCount(const QByteArray &pdf) {
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page/") +
               pdf.count("/Type /Page ") + pdf.count("/Type /Page>"));
}
