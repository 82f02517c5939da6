// ReplayRecorder: recording a run's start and input; keeping the best runs.
#include "run/ReplayRecorder.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "app/X.h"
#include "platform/scene.h"
#include "run/Autopilot.h"
#include "run/Game.h"
#include "run/GhostCar.h"

namespace fs = std::filesystem;

namespace {

// Room reserved at the start for the frames whose input changes, so that a
// run of ordinary length records without a heap allocation per frame.
constexpr std::size_t kReservedInputFrames = 4096;
constexpr std::size_t kReservedFrameTimes = 1024;
// The ghost's path is kept at ten points a second (it moves smoothly between
// them), which keeps a race's recording small.
constexpr std::uint32_t kPathEveryFrames = 6;
constexpr std::size_t kReservedPathPoints = 10 * 180;  // a three-minute race
// A recording file larger than this is not one of ours.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

bool WriteWhole(const fs::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Written beside the final name and moved over it, so that a kill while
    // writing leaves the previous best run whole.
    const fs::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

const engine::ClassInfo& ReplayRecorder::StaticClass() {
    static const auto info = engine::DescribeClass<ReplayRecorder, engine::Component>("ReplayRecorder", [](auto& c) {
        c.Field("replaying", &ReplayRecorder::replaying);
        c.Field("closed", &ReplayRecorder::closed);
        c.Field("frames", std::function<engine::FieldValue(const ReplayRecorder&)>(
                              [](const ReplayRecorder& r) { return static_cast<double>(r.frames); }));
    });
    return info;
}

void ReplayRecorder::Begin(Game& run, X& app) {
    engine::Scene& scene = GetScene();
    game = &run;
    if (const RunRecording* replay = app.replayToPlay) {
        // The run starts where the recorded one started.
        replaying = true;
        app.replayToPlay = nullptr;
        scene.GetRandom().SetState(replay->random);
        scene.GetTime().SetState(replay->clock);
        return;
    }
    // The guided first run is not a run to keep.
    if (app.tutorialStep != -1) return;
    active = true;
    recording = {};
    recording.mode = app.gameMode;
    recording.league = app.league;
    recording.location = app.gameLocation;
    recording.car = app.carSelected >= 0 && app.carSelected < kCarCount ? app.carSelected : 0;
    recording.carStat = app.playerCars[recording.car];
    recording.swipe = app.swipe;
    recording.steering = app.steering;
    recording.controls = app.access.controls;
    recording.interfaceScale = app.access.interfaceScale;
    recording.autopilot = scene.FindComponent<Autopilot>() ? 2 : 0;
    recording.screenWidth = scene.GetDevice().screenWidth;
    recording.screenHeight = scene.GetDevice().screenHeight;
    recording.language = scene.GetDevice().systemLanguage;
    recording.random = scene.GetRandom().GetState();
    recording.clock = scene.GetTime().GetState();
    recording.input.reserve(kReservedInputFrames);
    recording.frameTimes.reserve(kReservedFrameTimes);
    if (recording.mode == RaceMode::RACE) recording.path.reserve(kReservedPathPoints);
    scene.GetInput().CopyFrameState(expected);
    RunRecording::MakeQuiet(expected);
}

void ReplayRecorder::OnFrame() {
    if (!active || closed) return;
    engine::Scene& scene = GetScene();
    if (frames == 0) {
        // An autopilot made after the run was built drives it from its first frame.
        if (recording.autopilot == 0 && scene.FindComponent<Autopilot>()) recording.autopilot = 1;
        if (recording.mode == RaceMode::RACE)
            if (auto* run = static_cast<Game*>(game.Get())) ShowGhost(*run);
    }
    ++frames;
    recording.AddFrameTime(scene.GetTime().RealDeltaSeconds());
    scene.GetInput().CopyFrameState(current);
    if (!(current == expected)) recording.input.push_back({frames, current});
    expected = current;
    RunRecording::MakeQuiet(expected);

    const auto* run = static_cast<const Game*>(game.Get());
    if (!run || frames >= kMaxFrames) {
        // Too long to keep, or the run is gone: nothing is kept.
        active = false;
        return;
    }
    if (recording.mode == RaceMode::RACE && run->player && (frames - 1) % kPathEveryFrames == 0) {
        const engine::Transform& car = run->player->GetTransform();
        const engine::Vec3 p = car.Position();
        recording.path.push_back({run->GameDuration(), p.x, p.y, p.z, car.EulerAngles().y});
    }
    if (run->IsGameOver()) Close();
}

void ReplayRecorder::ShowGhost(Game& run) {
    engine::Scene& scene = GetScene();
    const fs::path file = BestRunFile(scene.GetDevice().dataFolder, RaceMode::RACE, recording.league);
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) return;
    std::string error;
    std::optional<RunRecording> best = Load(file, error);
    if (!best) {
        // A file that cannot be used costs the race its ghost, nothing more.
        scene.GetLog().Warning("No ghost for this race: " + error);
        return;
    }
    if (best->mode != RaceMode::RACE || best->league != recording.league || best->path.empty()) return;
    if (best->car < 0 || static_cast<std::size_t>(best->car) >= run.playerCar.size()) return;
    GhostCar::Create(scene, run.playerCar[best->car], run.Object(), run, std::move(best->path));
}

void ReplayRecorder::OnApplicationPause(bool paused) {
    if (!active || closed) return;
    recording.appEvents.push_back({frames + 1, paused ? RunRecording::AppEvent::Paused : RunRecording::AppEvent::Resumed});
}

void ReplayRecorder::OnApplicationFocus(bool focused) {
    if (!active || closed) return;
    recording.appEvents.push_back(
        {frames + 1, focused ? RunRecording::AppEvent::FocusGained : RunRecording::AppEvent::FocusLost});
}

fs::path ReplayRecorder::BestRunFile(const fs::path& dataFolder, RaceMode mode, int league) {
    if (dataFolder.empty()) return {};
    if (mode == RaceMode::ENDLESS) return dataFolder / "replays" / "endless.nlrun";
    if (mode == RaceMode::RACE) return dataFolder / "replays" / ("league_" + std::to_string(league) + ".nlrun");
    return {};
}

std::optional<RunRecording> ReplayRecorder::Load(const fs::path& file, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        error = file.string() + " is too large to be a run recording";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::string why;
    std::optional<RunRecording> r = RunRecording::Parse(text.str(), why);
    if (!r) error = file.string() + ": " + why;
    return r;
}

bool ReplayRecorder::BeatsKept(const fs::path& file) const {
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    std::string error;
    const std::optional<RunRecording> kept = Load(file, error);
    // A kept file that cannot be read is replaced by a readable one.
    if (!kept) return true;
    if (recording.mode == RaceMode::RACE) return recording.duration < kept->duration;
    return recording.distance > kept->distance;
}

void ReplayRecorder::Close() {
    closed = true;
    const auto* run = static_cast<const Game*>(game.Get());
    recording.distance = run->DistanceTraveled();
    recording.duration = run->GameDuration();
    recording.overtakes = run->iOvertakes;
    recording.racePlace = run->stats.racePlace;

    // Only a finished race has a time worth beating.
    if (recording.mode == RaceMode::RACE && run->stats.endReason != RunEndReason::Finish) return;
    engine::Scene& scene = GetScene();
    const fs::path file = BestRunFile(scene.GetDevice().dataFolder, recording.mode, recording.league);
    if (file.empty() || !BeatsKept(file)) return;
    std::string error;
    if (WriteWhole(file, recording.Serialize(), error))
        scene.GetLog().Info("Best run kept in " + file.string());
    else
        scene.GetLog().Warning("The best run could not be kept: " + error);
}
