// A push button that shows only a picture: normal, pressed while held, and
// greyed through a checker pattern when disabled.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

// The pictures of the buttons, drawn by the program; an unknown number
// gives the stand-in picture 8877.
QPixmap ButtonPicture(int number);
bool HasButtonPicture(int number);

class BitmapButton : public QAbstractButton {
public:
    static constexpr int kPictureWidth = 28;
    static constexpr int kPictureHeight = 21;

    BitmapButton(int id, int picture, QWidget *parent, const QString &toolTip = QString());
    // Picture n normally and n + 1 while pressed.
    void SetPicture(int n);
    // The picture a paint would show now.
    const QPixmap &ShownPicture() const;
    QSize sizeHint() const override;
    bool IsDefault() const { return isDefault_; }
    void SetDefault(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Enter on the focused button clicks it, as on any push button, rather
    // than reaching the dialog's default button.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPixmap normal_, pressed_;
    bool isDefault_ = false;
};
