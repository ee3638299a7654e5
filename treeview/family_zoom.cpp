#include "treeview/family_zoom.h"

#include "model/date_value.h"
#include "model/model_context.h"
#include "model/record_text.h"
#include "model/records.h"
#include "model/unicode_text.h"
#include "persist/tree_options.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace {

constexpr std::size_t kLineMax = 200;

QString FromAnsi(const std::string &text) {
    const std::string_view line = FirstChars(text, kLineMax);
    return QString::fromUtf8(line.data(), qsizetype(line.size()));
}

std::string PersonLine(const Person *person, const ModelContext &context) {
    if (!person) return context.labels.Get(ReportLabel::Unknown);
    return PersonText(*person, TextStandard, kLineMax, context);
}

}  // namespace

QStringList FamilyZoomLines(const Family &family, const ModelContext &context) {
    QStringList lines;
    // The core's case rules, not Qt's: "ß" and "µ" stay as they are.
    lines << FromAnsi(UpperCaseText(context.labels.Get(ReportLabel::Family) + " " +
                                    CodeText(family.code, true)));
    lines << FromAnsi(PersonLine(family.father, context));
    std::string married = context.labels.Get(ReportLabel::Married2) + " ";
    const std::string date = DateValueToText(family.marriage.date.get(),
                                             context.dates.dateInputFormat, false, kDateTextMax,
                                             context.dates);
    married += date;
    if (!date.empty() && !family.marriage.place.empty()) married += ", ";
    married += family.marriage.place;
    lines << FromAnsi(married);
    lines << FromAnsi(PersonLine(family.mother, context));
    for (const Person *child : family.children) lines << FromAnsi(PersonLine(child, context));
    return lines;
}

QPoint FamilyZoom::PlaceOnScreen(QPoint pos, QSize size, const QRect &screen) {
    int x = pos.x(), y = pos.y();
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    if (x + size.width() >= screenRight) x = screenRight - size.width() - 2;
    if (x < screen.x()) x = screen.x();
    if (y + size.height() >= screenBottom) y = screenBottom - size.height() - 2;
    if (y < screen.y()) y = screen.y();
    return {x, y};
}

FamilyZoom::FamilyZoom(QWidget *canvas, const Family &family, QPoint pos, TreeOptions &options,
                       const ModelContext &context)
    : QWidget(canvas, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("familyZoom"));
    font_ = CreateStyleFont(options, 115, *this);
    const QFontMetrics metrics(font_.font, this);
    lineHeight_ = int(std::lround(1.1 * metrics.height()));
    // Texts are taken now: the window shows the family as it was when opened.
    lines_ = FamilyZoomLines(family, context);
    childCount_ = int(family.children.size());
    const QSize size(70 * metrics.averageCharWidth(), (childCount_ + 5) * lineHeight_ + 7);
    QScreen *screen = QGuiApplication::screenAt(pos);
    if (!screen) screen = canvas ? canvas->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    setGeometry(QRect(PlaceOnScreen(pos, size, area), size));
    const bool monochrome = depth() <= 1;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, monochrome ? pal.color(QPalette::Base) : QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);
}

void FamilyZoom::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));  // the thin border
    painter.translate(1, 1);                          // text starts inside it
    SelectStyleFont(painter, font_);
    const int ascent = QFontMetrics(font_.font, this).ascent();
    const int w = width();
    int y = 2;
    auto line = [&](int x, const QString &text) { painter.drawText(x, y + ascent, text); };
    line(w / 2 - 30, lines_.value(0));
    y += lineHeight_;
    for (int i = 1; i <= 3; ++i) {
        line(2, lines_.value(i));
        y += lineHeight_;
    }
    y += lineHeight_;
    if (childCount_ > 0) {
        painter.setPen(Qt::black);
        painter.drawLine(0, y - 6, w, y - 6);
        painter.setPen(font_.colour);
        for (int i = 4; i < lines_.size(); ++i) {
            line(2, lines_[i]);
            y += lineHeight_;
        }
    }
}

void FamilyZoom::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) close();
}
