#pragma once

#include <atomic>
#include <cstdint>

// Where the detection pipeline spends its processor time, per stage, in nanoseconds of thread
// CPU time; filled by the tracker while it runs and read by the replay tool's breakdown. The
// counters are atomics written by one thread each, so reading them never disturbs the pipeline.
struct PipelineStats
{
    struct Snapshot
    {
        std::int64_t framesTaken = 0;      // pictures converted and handed to the face thread
        std::int64_t conversionNs = 0;     // mapping, pixel conversion, mirroring into the detector's image
        std::int64_t faceDetections = 0;   // detector runs
        std::int64_t faceDetectionNs = 0;
        std::int64_t faceThreadNs = 0;     // the face thread's whole CPU time
        std::int64_t landmarkFits = 0;
        std::int64_t landmarkNs = 0;
        std::int64_t blinkLogicNs = 0;     // eye aspect ratio, state machine, events, window
        std::int64_t blinkThreadNs = 0;    // the blink thread's whole CPU time
        std::int64_t modelLoadNs = 0;      // loading the landmark model at thread start
        std::int64_t framesAnalysed = 0;
        std::int64_t framesWithFace = 0;
        std::int64_t framesFailed = 0;     // dropped by an error in the face or blink thread
    };

    std::atomic<std::int64_t> framesTaken{0};
    std::atomic<std::int64_t> conversionNs{0};
    std::atomic<std::int64_t> faceDetections{0};
    std::atomic<std::int64_t> faceDetectionNs{0};
    std::atomic<std::int64_t> faceThreadNs{0};
    std::atomic<std::int64_t> landmarkFits{0};
    std::atomic<std::int64_t> landmarkNs{0};
    std::atomic<std::int64_t> blinkLogicNs{0};
    std::atomic<std::int64_t> blinkThreadNs{0};
    std::atomic<std::int64_t> modelLoadNs{0};
    std::atomic<std::int64_t> framesAnalysed{0};
    std::atomic<std::int64_t> framesWithFace{0};
    std::atomic<std::int64_t> framesFailed{0};

    Snapshot snapshot() const;
    void reset();

    // CPU time consumed so far by the calling thread.
    static std::int64_t threadCpuNs();
};
