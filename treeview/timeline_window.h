// The timeline window: a tool window beside the main window listing, one
// line each in date order, the events of the families selected on the
// canvas and the general events near them. A click on a line highlights
// every line with the same bracketed code; a right click clears it.
#pragma once

#include "printing/text_styles.h"

#include <QAbstractScrollArea>

#include <functional>
#include <string>

class TimelineItemList;
struct ModelContext;
struct TreeOptions;

// round(1.1 x the normal font's height), unless the highlight or event font
// is taller than that allows: a font whose round(1.2 x height) exceeds the
// line height sets it to round(1.1 x its height).
int TimelineLineHeight(int normalHeight, int highlightHeight, int eventHeight);

class TimelineWindow : public QAbstractScrollArea {
public:
    enum class LineFont { Normal, Highlight, Event };
    static constexpr std::size_t kHighlightMax = 20;
    static constexpr std::size_t kLineMax = 200;

    // Hidden until shown; items belong to the main window.
    TimelineWindow(QWidget *mainWindow, const QString &title, const TimelineItemList &items,
                   TreeOptions &options, const ModelContext &context);
    ~TimelineWindow() override;

    // The three fonts and the line height, from the text styles.
    void LoadTimelineFonts();
    // Redraws everything and sets the scroll range for the current list.
    void RefreshTimelineWindow();
    // "&Hide" (the window's close): the main window's hide command.
    void SetHideHandler(std::function<void()> handler) { hide_ = std::move(handler); }

    int LineHeight() const { return lineHeight_; }
    int TopLine() const;
    // Lines shown in one page.
    int Page() const;
    bool HighlightOn() const { return highlightOn_; }
    const std::string &HighlightText() const { return highlightText_; }
    // Line i as drawn (Windows-1252) and the font it is drawn in.
    std::string LineText(std::size_t i) const;
    LineFont FontOf(const std::string &line) const;
    const StyleFont &Font(LineFont which) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateScrollRange();
    void PickAt(int y);

    const TimelineItemList &items_;
    TreeOptions &options_;
    const ModelContext &context_;
    std::function<void()> hide_;
    StyleFont normalFont_, highlightFont_, eventFont_;
    int lineHeight_ = 1;
    bool highlightOn_ = false;
    std::string highlightText_;
};
