// Works a preview window from a timer while a report waits in it: the tests
// queue one step for each wait, as a person would press its buttons.
#pragma once

#include "printing/preview_window.h"
#include "printing/print_job.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

class PreviewDriver : public QObject {
public:
    explicit PreviewDriver(PrintJob &job) : job_(job) {
        connect(&timer_, &QTimer::timeout, this, &PreviewDriver::Poll);
        timer_.start(5);
    }
    std::deque<std::function<void(PreviewWindow &)>> steps;
    int waits = 0;

private:
    void Poll() {
        PreviewWindow *window = job_.Window();
        if (!window || !window->Waiting() || steps.empty()) return;
        ++waits;
        auto step = std::move(steps.front());
        steps.pop_front();
        step(*window);
    }
    PrintJob &job_;
    QTimer timer_;
};

inline void Click(PreviewWindow &window, int id) {
    QTest::mouseClick(window.Button(id), Qt::LeftButton);
}

// Next while there is a next page; the last page has none, so Close.
inline void NextOrClose(PreviewWindow &window) {
    Click(window, window.Button(951)->isEnabled() ? 951 : 2);
}
