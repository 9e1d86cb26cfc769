#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

// Events-per-second meter over a sliding window, for the camera frame rate and the frame-rate
// limit. Each integration lets the old rate lose the share of its weight that the elapsed time
// covers of the window and adds the new events at their own density, so the rate follows a
// steady stream within about one window. Times are steady-clock (capture) times. Every
// operation takes the meter's own mutex and nothing else.
class WindowedRate
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit WindowedRate(std::chrono::nanoseconds window);

    // Folds count events at now into the rate and returns the new rate.
    double integrate(TimePoint now, double count);
    // The rate decayed to now; changes nothing.
    double get(TimePoint now) const;
    // Resets the meter to rate. The next integration replaces the rate entirely (its gap is
    // larger than the window), and get() right after start() reports 0.
    void start(double rate, TimePoint now);
    // The stored rate, as the last integration or start left it (no decay).
    double stored() const;

private:
    // Whole milliseconds since lastIntegration, clipped to the window; -1 when the rate is to be
    // left alone (now at least 1 ms before lastIntegration, or a negative window).
    std::int64_t elapsedMs(TimePoint now) const;

    double rate = 0.0;
    TimePoint lastIntegration{};
    std::int64_t windowMs;
    mutable std::mutex mutex;
};
