/*
 * Copies the per-stage counters into a plain struct, sets them back to zero, and reads the calling
 * thread's CPU clock.
 */
#include "tracking/PipelineStats.h"

#include "platform/ThreadCpuClock.h"

PipelineStats::Snapshot PipelineStats::snapshot() const
{
    // Each counter is loaded on its own, so a snapshot taken while the pipeline runs can mix
    // values from before and after a frame.
    Snapshot s;
    s.framesTaken = framesTaken.load();
    s.conversionNs = conversionNs.load();
    s.faceDetections = faceDetections.load();
    s.faceDetectionNs = faceDetectionNs.load();
    s.faceThreadNs = faceThreadNs.load();
    s.landmarkFits = landmarkFits.load();
    s.landmarkNs = landmarkNs.load();
    s.blinkLogicNs = blinkLogicNs.load();
    s.blinkThreadNs = blinkThreadNs.load();
    s.modelLoadNs = modelLoadNs.load();
    s.framesAnalysed = framesAnalysed.load();
    s.framesWithFace = framesWithFace.load();
    s.framesFailed = framesFailed.load();
    return s;
}

void PipelineStats::reset()
{
    // A new counter must be added to this list and to snapshot(), or it keeps its old value.
    for (auto* counter : {&framesTaken, &conversionNs, &faceDetections, &faceDetectionNs, &faceThreadNs,
                          &landmarkFits, &landmarkNs, &blinkLogicNs, &blinkThreadNs, &modelLoadNs,
                          &framesAnalysed, &framesWithFace, &framesFailed})
        counter->store(0);
}

std::int64_t PipelineStats::threadCpuNs()
{
    return ThreadCpuClock::nowNs();
}
