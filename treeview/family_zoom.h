// The pop-up summary of one family shown while the right button is held on
// its box: code, father, marriage, mother and children, one line each.
#pragma once

#include <QStringList>
#include <QWidget>

#include "printing/text_styles.h"

class Family;
struct ModelContext;
struct TreeOptions;

class FamilyZoom : public QWidget {
    Q_OBJECT

public:
    // pos: the pointer's screen position; the window opens there, kept on the screen.
    FamilyZoom(QWidget *canvas, const Family &family, QPoint pos, TreeOptions &options,
               const ModelContext &context);

    // The lines in drawing order: title, father, marriage, mother, then the children.
    const QStringList &Lines() const { return lines_; }
    int LineHeight() const { return lineHeight_; }
    int ChildCount() const { return childCount_; }

    // The window's place for a size at a pointer position on a screen area.
    static QPoint PlaceOnScreen(QPoint pos, QSize size, const QRect &screen);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    StyleFont font_;
    QStringList lines_;
    int childCount_ = 0;
    int lineHeight_ = 0;
};

// The texts of the zoom lines, without a window (title, father, marriage, mother, children).
QStringList FamilyZoomLines(const Family &family, const ModelContext &context);
