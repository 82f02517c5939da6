// RunRecorder: runs the headless frames and keeps the figures of what was
// played: the runs one after another (each run's own statistics as the run
// controller counted them), the wall time of every frame, the heap
// allocations of the frames of a run under way, the resident memory at each
// run's end and the warnings and errors in the log. At the end it writes
// them as one JSON object (--stats-json).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/RunStats.h"

namespace engine {
class HeadlessDriver;
class Scene;
}  // namespace engine

namespace nitro {

// Frame times in fixed bins, so that an hour of frames takes no more memory
// than a minute and adding one never allocates.
class FrameTimeHistogram {
public:
    static constexpr double kBinMilliseconds = 0.005;
    static constexpr int kBins = 50000;  // up to 250 ms; longer frames go in the last bin

    FrameTimeHistogram();
    void Add(double milliseconds);
    std::int64_t Count() const { return count_; }
    double Max() const { return max_; }
    // The time below which this share of the frames lies (the middle of its
    // bin); 0 without frames.
    double Quantile(double share) const;

private:
    std::vector<std::uint32_t> bins_;
    std::int64_t count_ = 0;
    double max_ = 0;
};

// The resident memory of this process in kilobytes (0 where it cannot be read).
std::int64_t ResidentKilobytes();

class RunRecorder {
public:
    // Total heap allocations of the program so far; null when not counted.
    using AllocationCounter = std::uint64_t (*)();

    // What one run did, as its run controller counted it.
    struct RunFigures {
        int id = 0;  // instance id of the run root's controller
        RunStats stats;
        int overtakes = 0;
        int checkpoints = 0;
        float distance = 0;
        bool ended = false;
    };

    RunRecorder(engine::Scene& scene, AllocationCounter counter);

    // One frame, timed and counted; of the driver's fixed length, or of
    // `seconds` when given.
    void RunFrame(engine::HeadlessDriver& driver, std::optional<double> seconds = std::nullopt);
    // Up to n frames; fewer when the game quits or the run target is met.
    void RunFrames(engine::HeadlessDriver& driver, std::int64_t n);

    // Stop once this many runs have ended and been paid (0: never).
    void SetRunTarget(int runs) { runTarget_ = runs; }
    bool RunTargetMet() const;

    int RunsStarted() const { return runsStarted_; }
    int RunsEnded() const { return runsEnded_; }
    // Every run so far, the one on the road last.
    std::vector<RunFigures> Runs() const;
    // Allocations per frame of a run under way past its first second; -1
    // when nothing was counted.
    double AllocationsPerDrivingFrame() const;
    std::int64_t DrivingFrames() const { return drivingFrames_; }
    const FrameTimeHistogram& FrameTimes() const { return frameTimes_; }

    // Everything as one JSON object.
    std::string Json() const;

private:
    // Follows the run on the road after a frame.
    void Observe();
    bool DrivingNow(int& runId) const;

    engine::Scene& scene_;
    AllocationCounter counter_;
    FrameTimeHistogram frameTimes_;
    std::vector<RunFigures> finished_;  // runs whose root is gone
    RunFigures current_;                // the run on the road (id 0: none)
    int runsStarted_ = 0;
    int runsEnded_ = 0;
    int runTarget_ = 0;
    std::int64_t drivingFrames_ = 0;
    std::uint64_t drivingAllocations_ = 0;
    std::int64_t rssStartKb_ = 0;
    std::int64_t rssFirstRunEndKb_ = 0;
    std::int64_t rssLastRunEndKb_ = 0;
    std::int64_t rssMaxRunEndKb_ = 0;
    std::vector<std::int64_t> rssRunEndsKb_;  // at each run's end, in order
};

}  // namespace nitro
