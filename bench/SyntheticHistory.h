#pragma once

#include "blinklog/Blinklog.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <chrono>
#include <vector>

// Realistic event history for the benchmarks: what a day at the screen leaves in the week files.
namespace SyntheticHistory {

using Micros = std::chrono::microseconds;

// One working day: two sessions of four hours with a break between them; in each, a blink
// every 4 s (15 per minute, with a little jitter) and a rate sample every 5 s.
inline std::vector<Blinklog::Event> workingDay(const QDate& date)
{
    std::vector<Blinklog::Event> events;
    events.reserve(13'000);
    const auto dayStart = Blinklog::TimePoint(Micros(QDateTime(date, QTime(8, 0)).toMSecsSinceEpoch() * 1000));
    for (int session = 0; session < 2; ++session) {
        const auto start = dayStart + std::chrono::hours(session * 5);
        const auto end = start + std::chrono::hours(4);

        Blinklog::Event open(Blinklog::Start);
        open.time = start;
        events.push_back(open);

        auto nextBlink = start + std::chrono::milliseconds(1500);
        auto nextSample = start + std::chrono::seconds(5);
        int n = 0;
        while (nextBlink < end || nextSample < end) {
            if (nextBlink <= nextSample) {
                Blinklog::Event blink(Blinklog::Blink);
                blink.time = nextBlink;
                blink.setBpm(14.0 + (n % 7) * 0.5);
                blink.setBlinkduration(std::chrono::milliseconds(120 + (n % 9) * 15));
                blink.setConfidence(0.85);
                events.push_back(blink);
                nextBlink += std::chrono::milliseconds(4000 + ((n * 37) % 400) - 200);
            } else {
                Blinklog::Event sample(Blinklog::BpmSample);
                sample.time = nextSample;
                sample.setBpm(15.0 + (n % 5) * 0.25);
                sample.setConfidence(0.9);
                events.push_back(sample);
                nextSample += std::chrono::seconds(5);
            }
            ++n;
        }

        Blinklog::Event close(Blinklog::End);
        close.time = end;
        close.setSessionTimeout(std::chrono::seconds(30));
        events.push_back(close);
    }
    return events;
}

} // namespace SyntheticHistory
