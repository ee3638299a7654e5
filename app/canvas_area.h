// The area in the middle of the main window where the family boxes lie.
// It shows the placed boxes and their lines at the current scale; placing,
// moving and selecting boxes belong to the tree canvas proper.
#pragma once

#include <QScrollArea>

#include <cstdint>

class FamilyTree;

class CanvasArea : public QScrollArea {
public:
    static constexpr int kCanvasSize = 15500;
    static constexpr int kLineStep = 30;  // canvas units per arrow key

    CanvasArea(const FamilyTree &tree, QWidget *parent);
    void SetScale(double scale);
    double Scale() const { return scale_; }
    void SetTextThreshold(double threshold);
    // Shows the family's box near the top left; false when it has no box.
    bool ScrollToFamily(std::uint16_t number);
    void ScrollToOrigin();
    // Scrolls by whole pages or by canvas units.
    void ScrollPages(int across, int down);
    void ScrollUnits(int dx, int dy);
    void Refresh();

private:
    const FamilyTree &tree_;
    double scale_ = 1.0;
};
