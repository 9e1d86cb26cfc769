// The ring of eight frames and its four queues: hand-offs, the one-frame analysed queue, the
// return of frames on errors and at stop, and the ring under concurrent use.

#include "TrackingTestSupport.h"

#include "support/TestIsolation.h"
#include "tracking/FrameReturnGuard.h"
#include "tracking/WakeSignal.h"

#include <atomic>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>

using namespace tracking_test;
using FS = EyeTrackerFrame::FrameState;

class FrameRingTest : public QObject
{
    Q_OBJECT

private:
    // A tracker whose ring exists and whose workers have stopped again.
    static std::unique_ptr<EyeTracker> trackerWithRing()
    {
        auto tracker = std::make_unique<EyeTracker>(missingModelPath());
        tracker->startWithoutCamera(30);
        tracker->stop();
        return tracker;
    }

    // Every pool frame appears exactly once over the four queues, with its queue's state.
    static void verifyRingComplete(EyeTracker& tracker)
    {
        std::multiset<EyeTrackerFrame*> seen;
        for (int s = 0; s < 4; ++s) {
            for (EyeTrackerFrame* f : tracker.queuedFrames(FS(s))) {
                QCOMPARE(int(f->state), s);
                seen.insert(f);
            }
        }
        QVERIFY(tracker.queuedFrames(FS::Analyzed).size() <= 1);
        const std::vector<EyeTrackerFrame*> pool = tracker.poolFrames();
        QCOMPARE(pool.size(), size_t(8));
        QCOMPARE(seen.size(), pool.size());
        for (EyeTrackerFrame* f : pool)
            QCOMPARE(seen.count(f), size_t(1));
    }

private slots:
    void newFrameIsEmpty()
    {
        EyeTrackerFrame frame;
        QVERIFY(frame.image.empty());
        QCOMPARE(frame.dlibImage.size(), size_t(0));
        QVERIFY(frame.eyes[0].points.empty() && frame.eyes[1].points.empty());
        QVERIFY(frame.faces.empty());
        QCOMPARE(frame.time, TimePoint{});
        QCOMPARE(frame.latency.count(), 0);
        QCOMPARE(frame.state, FS::Free);
    }

    void noFramesBeforeFirstStart()
    {
        EyeTracker tracker(missingModelPath());
        QVERIFY(tracker.poolFrames().empty());
        QCOMPARE(tracker.fetchFrame(FS::Free), nullptr);
        // Waiting on a queue without frames is always allowed.
        tracker.wait_on_framequeue(FS::Analyzed);
    }

    void startCreatesEightFreeFramesOnce()
    {
        auto tracker = trackerWithRing();
        QCOMPARE(tracker->queuedFrames(FS::Free).size(), size_t(8));
        const auto pool = tracker->poolFrames();
        tracker->startWithoutCamera(30);
        tracker->stop();
        QCOMPARE(tracker->poolFrames(), pool);
        verifyRingComplete(*tracker);
    }

    void handOffs()
    {
        auto tracker = trackerWithRing();
        EyeTrackerFrame* a = tracker->fetchFrame(FS::Free);
        EyeTrackerFrame* b = tracker->fetchFrame(FS::Free);
        QVERIFY(a && b && a != b);

        tracker->advanceFrame(a); // 0 -> 1
        QCOMPARE(a->state, FS::Captured);
        QCOMPARE(tracker->fetchFrame(FS::Captured), a);
        QCOMPARE(tracker->fetchFrame(FS::Captured), nullptr); // empty queue: null at once

        // State 4 wraps to the free queue.
        tracker->moveFrameToQueue(a, 4);
        QCOMPARE(a->state, FS::Free);
        QCOMPARE(tracker->queuedFrames(FS::Free).back(), a);

        // Two frames to the analysed queue: it keeps the newer, the older goes back to free.
        EyeTrackerFrame* c = tracker->fetchFrame(FS::Free);
        tracker->moveFrameToQueue(b, FS::Analyzed);
        tracker->moveFrameToQueue(c, FS::Analyzed);
        QCOMPARE(tracker->queuedFrames(FS::Analyzed), std::vector<EyeTrackerFrame*>{c});
        QCOMPARE(b->state, FS::Free);
        QCOMPARE(tracker->queuedFrames(FS::Free).back(), b);

        // Advancing from the analysed state wraps to free; null frames are ignored.
        QCOMPARE(tracker->fetchFrame(FS::Analyzed), c);
        tracker->advanceFrame(c);
        QCOMPARE(c->state, FS::Free);
        tracker->advanceFrame(nullptr);
        tracker->moveFrameToQueue(nullptr, FS::Captured);
        verifyRingComplete(*tracker);
    }

    void guardReturnsFrameOnException()
    {
        auto tracker = trackerWithRing();
        EyeTrackerFrame* frame = tracker->fetchFrame(FS::Free);
        frame->setState(FS::FacesDetected);
        try {
            FrameReturnGuard guard(frame, *tracker);
            throw std::runtime_error("analysis failed");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(frame->state, FS::Free);
        verifyRingComplete(*tracker);

        // A guard that handed its frame on leaves it where it went.
        frame = tracker->fetchFrame(FS::Free);
        {
            FrameReturnGuard guard(frame, *tracker);
            guard.advance();
        }
        QCOMPARE(tracker->queuedFrames(FS::Captured), std::vector<EyeTrackerFrame*>{frame});
    }

    void stopDrainsQueuesToFree()
    {
        auto tracker = trackerWithRing();
        EyeTrackerFrame* f1 = tracker->fetchFrame(FS::Free);
        EyeTrackerFrame* f2 = tracker->fetchFrame(FS::Free);
        EyeTrackerFrame* f3 = tracker->fetchFrame(FS::Free);
        tracker->startWithoutCamera(30);
        // Park frames in the later queues while the workers run; with no landmark model the
        // blink thread has ended, so frames in FacesDetected stay there until the stop.
        tracker->moveFrameToQueue(f2, FS::FacesDetected);
        tracker->moveFrameToQueue(f3, FS::Analyzed);
        tracker->moveFrameToQueue(f1, FS::FacesDetected);
        tracker->stop();
        QVERIFY(tracker->queuedFrames(FS::Captured).empty());
        QVERIFY(tracker->queuedFrames(FS::FacesDetected).empty());
        QVERIFY(tracker->queuedFrames(FS::Analyzed).empty());
        QCOMPARE(tracker->queuedFrames(FS::Free).size(), size_t(8));
        verifyRingComplete(*tracker);
    }

    void waitForSignalBounds()
    {
        WakeSignal signal;
        QElapsedTimer timer;
        timer.start();
        waitForSignal(signal, 0ms);
        waitForSignal(signal, -5ms);
        // Nothing notifies: these return without waiting (the bound only allows for a loaded
        // machine; a wait would take the time given or forever).
        QVERIFY(timer.elapsed() < 5000);

        // A notification ends the wait early; a waiter that missed it returns at the time-out.
        std::atomic<bool> woken{false};
        std::thread waiter([&] {
            waitForSignal(signal, 10s);
            woken = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     signal.condition.notify_all();
                                     return woken.load();
                                 }()),
                                 5000);
        waiter.join();
    }

    // Four stages move frames around the ring as the pipeline does (the producer drops when no
    // frame is free, the last queue keeps one frame) while the consumers stall from time to time.
    // A frame that sat in two places at once would be taken by two stages at once, which the
    // per-frame owner count shows; at the end every frame is in exactly one queue.
    void ringUnderConcurrentUse()
    {
        auto tracker = trackerWithRing();
        std::map<EyeTrackerFrame*, std::atomic<int>> owners;
        for (EyeTrackerFrame* f : tracker->poolFrames())
            owners[f] = 0;
        std::atomic<int> violations{0};
        std::atomic<bool> producerDone{false};
        std::atomic<bool> stop{false};
        std::atomic<long> dropped{0};
        std::atomic<long> produced{0};

        auto take = [&](FS s) {
            EyeTrackerFrame* f = tracker->fetchFrame(s);
            if (f) {
                if (owners.at(f).fetch_add(1) != 0)
                    ++violations;
                if (f->state != s)
                    ++violations;
            }
            return f;
        };
        auto handOn = [&](EyeTrackerFrame* f, int to) {
            owners.at(f).fetch_sub(1);
            tracker->moveFrameToQueue(f, to);
        };

        std::thread producer([&] {
            for (int i = 0; i < 200000; ++i) {
                if (EyeTrackerFrame* f = take(FS::Free)) {
                    handOn(f, FS::Captured);
                    ++produced;
                } else {
                    ++dropped;
                }
            }
            producerDone = true;
        });
        auto stage = [&](FS from, unsigned seed) {
            std::mt19937 random(seed);
            while (!stop) {
                EyeTrackerFrame* f = take(from);
                if (!f) {
                    std::this_thread::yield();
                    continue;
                }
                // Now and then hold the frame for a while, as a slow detector would.
                if (random() % 64 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
                handOn(f, from + 1);
            }
        };
        std::thread faces(stage, FS::Captured, 1u);
        std::thread blinks(stage, FS::FacesDetected, 2u);
        std::thread preview(stage, FS::Analyzed, 3u);

        // The producer finishes on its own: it never waits for a consumer.
        QTRY_VERIFY_WITH_TIMEOUT(producerDone.load(), 60000);
        stop = true;
        producer.join();
        faces.join();
        blinks.join();
        preview.join();

        QCOMPARE(violations.load(), 0);
        QVERIFY(produced > 0);
        QVERIFY(dropped > 0);
        verifyRingComplete(*tracker);
    }
};

PALVENTO_TEST_MAIN(FrameRingTest)
#include "tst_frame_ring.moc"
