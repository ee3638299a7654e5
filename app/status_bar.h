// The strip along the bottom of the main window: the status text, the
// progress bar with its cancel button, and the pump that keeps the program
// responsive while a long operation runs.
#pragma once

#include "model/progress.h"

#include <QElapsedTimer>
#include <QRect>
#include <QWidget>

class QAbstractButton;
class QTimer;

class StatusBar : public QWidget, public Progress {
public:
    static constexpr int kTextMax = 60;
    static constexpr int kPumpIntervalMs = 30;
    static constexpr int kTimedTextMs = 3000;

    StatusBar(QWidget *mainWindow, QWidget *parent);
    ~StatusBar() override;

    // Progress, as the core drives it.
    void Start(std::int64_t total, std::string_view text) override;
    void Step(std::int64_t position) override;
    void End() override;
    bool CancelRequested() override { return cancelRequested_; }
    void SetTotal(std::int64_t total) override { total_ = total; }
    void ShowStatusText(std::string_view text) override;

    void ShowStatusText(const QString &text, bool timed);
    int Percent() const { return percent_; }
    bool ProgressActive() const { return progressActive_; }
    QString Text() const { return text_; }
    int BarHeight() const;

    // The layout, for the main window and for tests.
    int ProgressX() const { return progressX_; }
    int ProgressWidth() const { return progressWidth_; }
    int TextWidth() const { return textWidth_; }
    QRect TextRect() const { return textRect_; }
    QAbstractButton *CancelButton() const { return cancel_; }
    const QTimer *ClearTimer() const { return clearTimer_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect BarRect() const;
    void Pump();

    QWidget *mainWindow_;
    QAbstractButton *cancel_;
    QTimer *clearTimer_;
    QElapsedTimer sincePump_;
    QString text_;
    QRect textRect_;
    std::int64_t total_ = 0;
    int percent_ = 0;
    int progressX_ = 0, progressWidth_ = 0, textWidth_ = 0;
    bool progressActive_ = false;
    bool cancelRequested_ = false;
};
