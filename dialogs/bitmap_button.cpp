/*
 * Draws the button pictures with QPainter and provides BitmapButton, a QAbstractButton that paints
 * them. Picture numbers come in pairs: a base number from kKnown gives the raised face, and base +
 * 1 gives the same symbol sunk by one pixel. Any number outside these maps to 8877, a question
 * mark. BitmapButton keeps both pictures of its number and shows the pressed one only while
 * enabled and held down. When disabled, it builds a greyed image from the normal picture on each
 * paint.
 */
#include "dialogs/bitmap_button.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kW = BitmapButton::kPictureWidth;
constexpr int kH = BitmapButton::kPictureHeight;
// The button face colour; the disabled greying below masks pictures with it.
const QColor kFace(192, 192, 192);

void DrawSymbol(QPainter &p, int base) {
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 2);
    switch (base) {
    case 4000: {  // aliases: two heads
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 230, 180));
        p.drawEllipse(QRectF(5, 3, 7, 7));
        p.drawEllipse(QRectF(15, 3, 7, 7));
        p.setBrush(QColor(40, 80, 160));
        p.drawRoundedRect(QRectF(3, 11, 11, 7), 3, 3);
        p.setBrush(QColor(160, 40, 40));
        p.drawRoundedRect(QRectF(13, 11, 11, 7), 3, 3);
        break;
    }
    case 4003:  // new: a green plus on a sheet
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 2, 13, 16));
        p.setPen(QPen(QColor(0, 140, 0), 3));
        p.drawLine(QPointF(13.5, 6), QPointF(13.5, 15));
        p.drawLine(QPointF(9, 10.5), QPointF(18, 10.5));
        break;
    case 4006: {  // edit: a pencil
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(240, 200, 40));
        QPainterPath body;
        body.moveTo(20, 3);
        body.lineTo(24, 7);
        body.lineTo(11, 19);
        body.lineTo(6, 19);
        body.lineTo(6, 15);
        body.closeSubpath();
        p.drawPath(body);
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(6, 17, 2, 2));
        break;
    }
    case 4009:  // remove: a red cross
    case 4019:
        pen.setColor(QColor(190, 0, 0));
        pen.setWidth(3);
        p.setPen(pen);
        p.drawLine(QPointF(8, 4), QPointF(20, 16));
        p.drawLine(QPointF(20, 4), QPointF(8, 16));
        if (base == 4019) {  // of an alias: with a head behind
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(2, 2, 5, 5));
        }
        break;
    case 4012:  // identify: a magnifying glass
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QRectF(6, 3, 10, 10));
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(QPointF(15, 12), QPointF(21, 18));
        break;
    case 4021:  // clear selection: an empty dashed box
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(5, 5, 18, 11));
        break;
    default:  // 8877: the stand-in
        p.setPen(QPen(Qt::black, 1));
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10, QFont::Bold));
        p.drawText(QRect(0, 0, kW, kH), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
}

// Base numbers only; each base + 1 is its pressed form, and 8877 is handled apart.
constexpr int kKnown[] = {4000, 4003, 4006, 4009, 4012, 4019, 4021};

}  // namespace

bool HasButtonPicture(int number) {
    if (number == 8877) return true;
    // Example: 4004 matches 4003 + 1 and is accepted, while 4005 matches nothing.
    for (int base : kKnown)
        if (number == base || number == base + 1) return true;
    return false;
}

QPixmap ButtonPicture(int number) {
    // Since 8878 is not known, picture 8877 never has a pressed form.
    if (!HasButtonPicture(number)) number = 8877;
    int base = number;
    bool pressed = false;
    // Example: 4007 is 4006 + 1, so base becomes 4006 and the pencil is drawn sunken.
    for (int b : kKnown)
        if (number == b + 1) base = b, pressed = true;
    QPixmap pixmap(kW, kH);
    pixmap.fill(kFace);
    QPainter p(&pixmap);
    // The pressed face is sunken: dark top-left edge, picture moved by one pixel.
    p.setPen(pressed ? Qt::darkGray : Qt::white);
    // One-pixel bevel: light top and left edges with dark right and bottom edges look raised, and
    // the swapped colours look pressed.
    p.drawLine(0, 0, kW - 1, 0);
    p.drawLine(0, 0, 0, kH - 1);
    p.setPen(pressed ? Qt::white : Qt::darkGray);
    p.drawLine(kW - 1, 0, kW - 1, kH - 1);
    p.drawLine(0, kH - 1, kW - 1, kH - 1);
    if (pressed) p.translate(1, 1);
    DrawSymbol(p, base);
    return pixmap;
}

BitmapButton::BitmapButton(int id, int picture, QWidget *parent, const QString &toolTip)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("button%1").arg(id));
    // The picture alone names no action: the tip and the accessible name do.
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    setFocusPolicy(Qt::StrongFocus);
    // The picture plus a one-pixel border on each side, 30 by 23, matching the offset of 1 used in
    // paintEvent.
    setFixedSize(kW + 2, kH + 2);
    SetPicture(picture);
}

void BitmapButton::SetPicture(int n) {
    // Each picture stands alone: a missing pressed picture is replaced by itself.
    normal_ = ButtonPicture(n);
    // Example: SetPicture(4003) keeps 4003 and 4004. When n + 1 is not a known picture, as for
    // 8877, pressed_ gets the 8877 picture.
    pressed_ = ButtonPicture(n + 1);
    update();
}

const QPixmap &BitmapButton::ShownPicture() const {
    // The pressed picture shows only while the button is enabled and held; a disabled button is
    // drawn from normal_.
    return isEnabled() && isDown() ? pressed_ : normal_;
}

QSize BitmapButton::sizeHint() const { return QSize(kW + 2, kH + 2); }

void BitmapButton::SetDefault(bool on) {
    isDefault_ = on;
    update();
}

void BitmapButton::keyPressEvent(QKeyEvent *event) {
    // Only a plain Enter counts: keypad Enter is allowed, while other modifiers and held-key
    // repeats go to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat() &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void BitmapButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // The border is black on the default or focused button and face grey otherwise.
    p.setPen(isDefault_ ? Qt::black : (hasFocus() ? Qt::black : QColor(192, 192, 192)));
    p.drawRect(0, 0, width() - 1, height() - 1);
    if (isEnabled()) {
        p.drawPixmap(1, 1, ShownPicture());
        return;
    }
    // Greyed: face AND (checker OR picture).
    const QImage picture = normal_.toImage().convertToFormat(QImage::Format_RGB32);
    QImage out(picture.size(), QImage::Format_RGB32);
    const QRgb face = kFace.rgb();
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            // Checkerboard: pixels with odd x + y keep the plain face, since face AND white is the
            // face.
            const bool patternSet = ((x + y) & 1) != 0;
            const QRgb src = patternSet ? 0xffffffffu : picture.pixel(x, y);
            // On the other pixels each channel is ANDed with 192, so black stays black and e.g.
            // (255, 230, 180) gives (192, 192, 128); alpha is forced opaque.
            out.setPixel(x, y, (face & src) | 0xff000000u);
        }
    p.drawImage(1, 1, out);
}
