#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

// How long the thread it lives on was kept from its event loop: a timer
// every 20 ms, and the longest time between two of its ticks beyond that.
// What a handler blocks shows as a late tick once the handler returns.
class BlockMeter : public QObject {
public:
    static constexpr int tick_ms = 20;

    BlockMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(tick_ms);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            longest_ = std::max(longest_, clock_.restart() - tick_ms);
        });
        restart();
    }

    // Forgets what was measured so far.
    void restart()
    {
        longest_ = 0;
        clock_.start();
        timer_.start();
    }

    // Counts the time since the last tick too: a block that has just ended.
    qint64 longest_block_ms() const { return std::max(longest_, clock_.elapsed() - tick_ms); }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};
