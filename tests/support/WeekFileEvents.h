#pragma once

#include "app/Util.h"
#include "blinklog/Blinklog.h"

#include <QDir>

#include <chrono>
#include <vector>

// Every event the week files of the application-data folder hold around now, read back through
// the event log's reader, oldest first: what a run of the application left on disk. In a process
// that has no event log of its own (the application ran in another one), the folder is looked up
// as the event log does; the application's name must be set.
inline std::vector<Blinklog::Event> eventsInWeekFiles()
{
    using namespace std::chrono;
    if (Blinklog::__dbdir.isEmpty()) {
        std::lock_guard lock(Blinklog::BlinklogFile::__iosync);
        Blinklog::__dbdir = QDir(Util::appdataPath() + QStringLiteral("/db")).absolutePath().toUtf8();
    }
    const auto now = time_point_cast<microseconds>(system_clock::now());
    Blinklog::Reader reader(now - hours(24 * 8), now + hours(24 * 8));
    std::vector<Blinklog::Event> all;
    std::vector<Blinklog::Event> batch;
    while (reader.position < reader.to) {
        reader.read(batch);
        all.insert(all.end(), batch.begin(), batch.end());
    }
    return all;
}

// The ids of those events in order, the rate samples and other periodic ids left out.
inline std::vector<int> sessionEventIds(const std::vector<Blinklog::Event>& events)
{
    std::vector<int> ids;
    for (const Blinklog::Event& e : events) {
        if (e.id == Blinklog::EventId::Start || e.id == Blinklog::EventId::Blink || e.id == Blinklog::EventId::End)
            ids.push_back(e.id);
    }
    return ids;
}
