// The headless runner's figures; see run_recorder.h.
#include "main/run_recorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/X.h"
#include "main/json_writer.h"
#include "platform/headless/headless_driver.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "run/Game.h"

#if defined(__linux__)
#include <unistd.h>
#endif

namespace nitro {

namespace {

// A run's first second builds its road and fills its pools; its frames are
// not counted for allocations.
constexpr float kWarmUpSeconds = 1;

// A JSON list of whole numbers.
std::string ListOf(const std::vector<std::int64_t>& values) {
    // An empty vector gives an empty list, and whole numbers need no escaping, so the result can
    // go straight into Raw.
    std::string list = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) list += ',';
        list += std::to_string(values[i]);
    }
    return list + "]";
}

// The distance of a run is taken as the player's z position, or 0 while the controller has no
// player.
float PlayerZ(const Game& game) { return game.player ? game.player->GetTransform().Position().z : 0.0f; }

}  // namespace

// ---- Frame times ----

FrameTimeHistogram::FrameTimeHistogram() : bins_(kBins, 0) {}

void FrameTimeHistogram::Add(double milliseconds) {
    // Written as a negated test so that NaN, which fails every comparison, becomes 0 along with
    // negative times.
    if (!(milliseconds >= 0)) milliseconds = 0;
    // 16.672 ms divided by 0.005 is 3334.4 and goes in bin 3334. The limit is applied before the
    // cast, so 400 ms lands in bin 49999 and not outside the vector.
    const auto bin = static_cast<std::size_t>(std::min(milliseconds / kBinMilliseconds, double{kBins - 1}));
    ++bins_[bin];
    ++count_;
    // Kept exactly and not by bin, so the maximum can show a frame longer than the histogram's
    // range.
    max_ = std::max(max_, milliseconds);
}

// Adds up the bins from the shortest time until the wanted rank is reached. With 150 frames, a
// share of 0.99 gives 148.5, rounded up to rank 149; if that frame is in bin 3334 the answer is
// 16.6725 ms. Frames in the last bin read as 249.9975 ms, however long they were.
double FrameTimeHistogram::Quantile(double share) const {
    if (count_ == 0) return 0;
    // The frame at this rank, counted from 1.
    const auto rank = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(share * static_cast<double>(count_))));
    std::int64_t seen = 0;
    for (std::size_t i = 0; i < bins_.size(); ++i) {
        seen += bins_[i];
        if (seen >= rank) return (static_cast<double>(i) + 0.5) * kBinMilliseconds;
    }
    // Reached only when the rank exceeds the number of frames, as with a share above 1.
    return max_;
}

// ---- Memory ----

std::int64_t ResidentKilobytes() {
#if defined(__linux__)
    // The second number of statm is the resident size in pages.
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long long total = 0;
    long long resident = 0;
    const int read = std::fscanf(f, "%lld %lld", &total, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    // Pages to kilobytes: 1000 pages of 4096 bytes make 4000.
    return static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE) / 1024;
#else
    return 0;
#endif
}

// ---- Recorder ----

RunRecorder::RunRecorder(engine::Scene& scene, AllocationCounter counter)
    : scene_(scene), counter_(counter), rssStartKb_(ResidentKilobytes()) {
    // Room for 256 runs is taken up front, so the recorder's own lists do not have to grow while
    // those runs are being played.
    finished_.reserve(256);
    rssRunEndsKb_.reserve(256);
    // A run already on the road when the recorder is made is counted as started here, before the
    // first frame.
    Observe();
}

// Sets runId whenever there is a run controller, even if the answer is false because the run is
// over, paused or still warming up; 0 means there is no controller.
bool RunRecorder::DrivingNow(int& runId) const {
    runId = 0;
    X* x = X::Instance(scene_);
    Game* game = x ? x->GameScript() : nullptr;
    if (!game) return false;
    runId = game->Object().InstanceId();
    return !game->IsGameOver() && !x->gamePaused && game->GameDuration() >= kWarmUpSeconds;
}

// The allocation counter is read outside the two clock readings, and Observe comes after both, so
// the recorder's bookkeeping is in neither the frame's time nor its allocations.
void RunRecorder::RunFrame(engine::HeadlessDriver& driver, std::optional<double> seconds) {
    int runBefore = 0;
    const bool drivingBefore = DrivingNow(runBefore);
    const std::uint64_t allocationsBefore = counter_ ? counter_() : 0;
    const auto start = std::chrono::steady_clock::now();
    if (seconds)
        driver.RunFrame(*seconds);
    else
        driver.RunFrame();
    const auto end = std::chrono::steady_clock::now();
    const std::uint64_t allocationsAfter = counter_ ? counter_() : 0;
    frameTimes_.Add(std::chrono::duration<double, std::milli>(end - start).count());

    // A frame of one run, under way from its start to its end.
    int runAfter = 0;
    // The run must be under way on both sides of the frame and be the same one. A frame that ends,
    // pauses or replaces a run also does work that is not driving, and is left out.
    if (drivingBefore && DrivingNow(runAfter) && runAfter == runBefore) {
        ++drivingFrames_;
        drivingAllocations_ += allocationsAfter - allocationsBefore;
    }
    Observe();
}

void RunRecorder::RunFrames(engine::HeadlessDriver& driver, std::int64_t n) {
    // The conditions are tested before each frame, so nothing runs if a quit is already requested
    // or the target already met. With a run target, n can be huge and the target ends the loop.
    for (std::int64_t i = 0; i < n && !scene_.GetDevice().quitRequested && !RunTargetMet(); ++i) RunFrame(driver);
}

// Compares the controller now in the scene with the one seen last time. It must run after each
// frame, since a run's figures can only be read while its controller exists.
void RunRecorder::Observe() {
    X* x = X::Instance(scene_);
    Game* game = x ? x->GameScript() : nullptr;
    const int id = game ? game->Object().InstanceId() : 0;
    // A new id means the run was replaced, and 0 that it is gone. Either way the old run is filed
    // with the figures of its last observed frame. Going from run 7 to none and then to run 9
    // files 7 once and starts 9 once.
    if (id != current_.id) {
        if (current_.id != 0) finished_.push_back(current_);
        current_ = RunFigures{};
        current_.id = id;
        if (id != 0) ++runsStarted_;
    }
    if (!game) return;
    // Copied on each call, also after the run's end, so that a reward paid some frames later still
    // reaches the figures and RunTargetMet.
    current_.stats = game->stats;
    current_.overtakes = game->iOvertakes;
    current_.checkpoints = game->checkpointCounter;
    current_.distance = PlayerZ(*game);
    // The ended flag makes this happen once per run, although the game stays over for many frames.
    if (game->IsGameOver() && !current_.ended) {
        current_.ended = true;
        ++runsEnded_;
        const std::int64_t rss = ResidentKilobytes();
        // The counter has just been raised, so 1 means the first run; its figure stays as the
        // baseline, while the last one is overwritten at each end.
        if (runsEnded_ == 1) rssFirstRunEndKb_ = rss;
        rssLastRunEndKb_ = rss;
        rssMaxRunEndKb_ = std::max(rssMaxRunEndKb_, rss);
        rssRunEndsKb_.push_back(rss);
    }
}

bool RunRecorder::RunTargetMet() const {
    // A target of 0 or less never stops the run.
    if (runTarget_ <= 0 || runsEnded_ < runTarget_) return false;
    // The last run counts once its reward is paid, or once it is gone.
    return current_.id == 0 || !current_.ended || current_.stats.rewardPaid;
}

std::vector<RunRecorder::RunFigures> RunRecorder::Runs() const {
    std::vector<RunFigures> runs = finished_;
    // The run on the road is added as it stands, ended or not, so the totals include an unfinished
    // run.
    if (current_.id != 0) runs.push_back(current_);
    return runs;
}

double RunRecorder::AllocationsPerDrivingFrame() const {
    // -1 keeps "not measured" apart from a true 0, which means driving frames without allocations.
    if (!counter_ || drivingFrames_ == 0) return -1;
    return static_cast<double>(drivingAllocations_) / static_cast<double>(drivingFrames_);
}

// Sums the runs first, then writes the members in a fixed order. It changes nothing, so it can be
// called at any point of a session.
std::string RunRecorder::Json() const {
    const std::vector<RunFigures> runs = Runs();
    double distance = 0;
    std::int64_t overtakes = 0, boostOvertakes = 0, checkpoints = 0, contacts = 0, frontContacts = 0;
    std::int64_t policeCalls = 0, nitroFired = 0, coins = 0;
    // Indexed by the numeric value of the end reason, so the array has to grow with that enum, as
    // does the list of reasons below.
    int endCounts[5] = {0, 0, 0, 0, 0};
    RunEndReason lastEnd = RunEndReason::None;
    int lastPlace = 0;
    float longest = 0;
    for (const RunFigures& r : runs) {
        distance += r.distance;
        longest = std::max(longest, r.distance);
        overtakes += r.overtakes;
        boostOvertakes += r.stats.boostOvertakes;
        checkpoints += r.checkpoints;
        contacts += r.stats.trafficContacts;
        frontContacts += r.stats.frontContacts;
        policeCalls += r.stats.policeCalls;
        nitroFired += r.stats.nitroFired;
        coins += r.stats.coinsPaid;
        // The sums above take in the unfinished run; the end reasons and the place below come from
        // ended runs only.
        if (!r.ended) continue;
        ++endCounts[static_cast<int>(r.stats.endReason)];
        lastEnd = r.stats.endReason;
        // A run without a place does not erase the place of an earlier one: places 3, then 0,
        // report 3.
        if (r.stats.racePlace > 0) lastPlace = r.stats.racePlace;
    }

    // Built by a writer of its own and nested through Raw. Reasons that never occurred are written
    // as 0, so the keys are the same each time.
    JsonObjectWriter reasons;
    for (RunEndReason reason : {RunEndReason::Clock, RunEndReason::Busted, RunEndReason::Finish, RunEndReason::Crash,
                                RunEndReason::None})
        reasons.Int(RunEndReasonName(reason), endCounts[static_cast<int>(reason)]);

    const engine::Log& log = scene_.GetLog();
    JsonObjectWriter json;
    json.Int("frames", static_cast<std::int64_t>(scene_.GetTime().FrameCount()))
        .Number("sim_seconds", scene_.GetTime().RealTimeSinceStart(), 3)
        .Int("runs", runsStarted_)
        .Int("runs_ended", runsEnded_)
        .Number("distance", distance, 1)
        .Number("distance_per_run", runs.empty() ? 0.0 : distance / static_cast<double>(runs.size()), 1)
        .Number("distance_longest_run", longest, 1)
        .Int("overtakes", overtakes)
        .Int("boost_overtakes", boostOvertakes)
        .Int("checkpoints", checkpoints)
        .Int("traffic_contacts", contacts)
        .Int("front_contacts", frontContacts)
        .Int("police_calls", policeCalls)
        .Int("nitro_fired", nitroFired)
        .Text("end_reason", RunEndReasonName(lastEnd))
        .Raw("end_reasons", reasons.Finish())
        .Int("coins_paid", coins)
        .Int("race_place", lastPlace)
        .Number("frame_ms_median", frameTimes_.Quantile(0.5), 3)
        .Number("frame_ms_p99", frameTimes_.Quantile(0.99), 3)
        .Number("frame_ms_max", frameTimes_.Max(), 3);
    const double perFrame = AllocationsPerDrivingFrame();
    // A missing measurement is written as null, so that -1 is not read as a count. Four decimals
    // let one allocation in 5000 frames show as 0.0002.
    if (perFrame < 0)
        json.Null("allocs_per_frame");
    else
        json.Number("allocs_per_frame", perFrame, 4);
    // The memory members follow the session: at the recorder's start, at the ends of runs, and
    // now, read afresh as the JSON is made. With no run ended, those for run ends are 0 and the
    // list is empty.
    json.Int("alloc_frames", drivingFrames_)
        .Int("rss_kb_start", rssStartKb_)
        .Int("rss_kb_first_run_end", rssFirstRunEndKb_)
        .Int("rss_kb_last_run_end", rssLastRunEndKb_)
        .Int("rss_kb_max_run_end", rssMaxRunEndKb_)
        .Int("rss_kb_now", ResidentKilobytes())
        .Raw("rss_kb_run_ends", ListOf(rssRunEndsKb_))
        .Int("log_warnings", static_cast<std::int64_t>(log.Written(engine::LogLevel::Warning)))
        .Int("log_errors", static_cast<std::int64_t>(log.Written(engine::LogLevel::Error)));
    return json.Finish();
}

}  // namespace nitro
