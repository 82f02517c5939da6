// Watching a run again from its results screen: the watched run is the
// driven one to the last bit (with the free orbit turned, paused, played
// faster, or skipped to its end), its results show what the driven run's
// showed, the viewer's controls answer the keys, and nothing of the
// player's progress changes: the store, the coins, the records and the kept
// best runs are as they were, byte for byte.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GraphicsQuality.h"
#include "app/X.h"
#include "main/command_line.h"
#include "main/game_launch.h"
#include "platform/headless/headless_driver.h"
#include "platform/render.h"
#include "platform/scripted_input.h"
#include "platform/scene.h"
#include "platform/snapshot_prefs.h"
#include "run/Game.h"
#include "run/LocationLook.h"
#include "run/ReplayRecorder.h"
#include "run/ReplayViewer.h"
#include "tests/main/run_outcome.h"
#include "run/ResultScreen.h"
#include "tests/temp_files.h"
#include "ui/AlphaControl.h"
#include "ui/ReplayBar.h"
#include "vehicles/Wehicle.h"

namespace {

using engine::Key;

// The store's whole text, kept in memory where the test can read it.
class TextStorage final : public engine::SnapshotStorage {
public:
    std::optional<std::string> Read(const std::string& name) override {
        const auto it = texts.find(name);
        return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool Write(const std::string& name, const std::string& text) override {
        texts[name] = text;
        return true;
    }
    std::map<std::string, std::string> texts;
};

// Every file below a folder, by its path, with its bytes.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().string()] = bytes.str();
    }
    return files;
}

using runoutcome::ExpectSame;
using runoutcome::Outcome;
using runoutcome::OutcomeOf;

// The game with a store and a data folder of its own, one run driven by
// key presses to its end and its results shown in full.
class WatchReplay : public ::testing::Test {
protected:
    void Drive(const std::vector<std::string>& args, const std::vector<std::pair<int, Key>>& presses) {
        nitro::ParseResult parsed = nitro::ParseCommandLine(args);
        ASSERT_EQ(parsed.error, "");
        engine::SceneServices services;
        nitro::ApplyCommandLine(parsed.options, services);
        services.prefs = std::make_unique<engine::SnapshotPreferenceStore>(storage_, "prefs", "t");
        services.device.dataFolder = data_.Path();
        scene_ = std::make_unique<engine::Scene>(std::move(services));
        scene_->GetLog().SetEcho(false);
        driver_ = std::make_unique<engine::HeadlessDriver>(*scene_);
        nitro::BuildGameScene(*scene_, parsed.options);
        for (int frame = 1; frame < 60 * 60 * 10; ++frame) {
            for (const auto& [at, key] : presses)
                if (at == frame) driver_->Input().KeyTap(key);
            driver_->RunFrame();
            Game* game = Run();
            if (!game) continue;
            auto* recorder = game->Object().GetComponent<ReplayRecorder>();
            if (!driven_ && recorder && recorder->Closed()) driven_ = OutcomeOf(*game);
            if (driven_ && ButtonsShown()) break;
        }
        ASSERT_TRUE(driven_) << "the run never ended";
        ASSERT_TRUE(ButtonsShown());
        shownPrize_ = Results()->RacePrize();
        shownNumbers_ = Results()->iAnimatedValues;
    }

    X& App() { return *X::Instance(*scene_); }
    Game* Run() { return App().GameScript<Game>(); }
    ReplayViewer& Viewer() { return *ReplayViewer::Find(*scene_); }
    ResultScreen* Results() {
        Game* game = Run();
        return game && game->resultScreen ? game->resultScreen->GetComponent<ResultScreen>() : nullptr;
    }
    // The results have paid and their last button has faded in.
    bool ButtonsShown() {
        ResultScreen* r = Results();
        return r && r->RewardPaid() && r->btnWatchAlpha && r->btnWatchAlpha->Object().ActiveInHierarchy() &&
               r->btnWatchAlpha->GetAlpha() >= 1.0f;
    }
    void Frames(int n) { driver_->RunFrames(n); }
    void WatchAndCompare(const std::vector<std::string>& args, const std::vector<std::pair<int, Key>>& presses);
    // A fresh game with a fresh store and data folder for the next case.
    void TearDownGame() {
        driver_.reset();
        scene_.reset();
        storage_.texts.clear();
        std::filesystem::remove_all(data_.Path());
        std::filesystem::create_directories(data_.Path());
        driven_.reset();
    }
    void Tap(Key k) {
        driver_->Input().KeyTap(k);
        driver_->RunFrame();
    }
    // Plays on until the watched run's results show their buttons; the
    // outcome is taken when the recording is over.
    Outcome PlayToResults(const std::function<void(int frame)>& each = {}) {
        std::optional<Outcome> watched;
        for (int frame = 0; frame < 60 * 60 * 10; ++frame) {
            if (each) each(frame);
            driver_->RunFrame();
            if (!watched && Viewer().GetPhase() == ReplayViewer::Phase::Results) watched = OutcomeOf(*Run());
            if (watched && ButtonsShown()) break;
        }
        EXPECT_TRUE(watched) << "the recording never ended";
        EXPECT_TRUE(ButtonsShown()) << "the watched run's results never showed";
        return watched.value_or(Outcome{});
    }

    TextStorage storage_;
    testfiles::TempDir data_{"watch"};
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    std::optional<Outcome> driven_;
    int shownPrize_ = 0;
    std::array<int, 4> shownNumbers_{};
};

// Lane changes, a nitro burst and the pause window, as a player drives.
const std::vector<std::pair<int, Key>> kPresses = {{40, Key::Right}, {80, Key::Right},   {200, Key::Left},
                                                   {320, Key::Space}, {400, Key::Escape}, {460, Key::Escape},
                                                   {500, Key::Left},  {700, Key::Right}};

// An endless run with presses, and a race (a first win's prize is paid
// before the win lowers the league's prizes: the watched results show the
// prize of the driven run, not the lower one).
TEST_F(WatchReplay, WatchingReplaysTheDrivenRunAndLeavesTheProfileAsItWas) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::pair<int, Key>> presses;
    };
    const Case cases[] = {
        {"endless", {"--mode", "endless", "--car", "3", "--seed", "11"}, kPresses},
        {"race", {"--mode", "race", "--league", "1", "--seed", "4"}, {{60, Key::Right}, {300, Key::Space}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WatchAndCompare(c.args, c.presses);
        TearDownGame();
    }
}

void WatchReplay::WatchAndCompare(const std::vector<std::string>& args, const std::vector<std::pair<int, Key>>& presses) {
    Drive(args, presses);
    const std::map<std::string, std::string> storeBefore = storage_.texts;
    const std::map<std::string, std::string> filesBefore = FilesBelow(data_.Path());
    ASSERT_FALSE(filesBefore.empty()) << "the driven run was kept as the best run";
    // As a first win does, the league's prizes changed after the driven run's was paid.
    for (int& prize : App().racePrize[0]) prize += 1000;
    const RacePrizeTable prizes = App().racePrize;
    const int coins = App().coins, best = App().bestScoreMode0;

    // Watched with the free orbit turned and zoomed, paused a while and played faster.
    Tap(Key::W);
    ASSERT_TRUE(Viewer().Watching());
    int pausedAt = -1;
    const Outcome watched = PlayToResults([&](int frame) {
        if (Viewer().GetPhase() != ReplayViewer::Phase::Playing) return;
        engine::ScriptedInput& in = driver_->Input();
        switch (frame % 400) {
            case 50: in.KeyTap(Key::C); break;
            case 60: in.KeyDown(Key::Left); break;
            case 120: in.KeyUp(Key::Left); in.KeyDown(Key::Q); break;
            case 150: in.KeyUp(Key::Q); in.KeyTap(Key::P); pausedAt = static_cast<int>(Viewer().FramesPlayed()); break;
            case 200:
                // Held for 50 frames: not one recorded frame played.
                EXPECT_EQ(static_cast<int>(Viewer().FramesPlayed()), pausedAt);
                in.KeyTap(Key::P);
                break;
            case 250: in.KeyTap(Key::F); break;
            case 350: in.KeyTap(Key::F); in.KeyTap(Key::C); break;
            default: break;
        }
    });
    ExpectSame(*driven_, watched);
    // The watched results show what the driven run's showed, paying into nothing.
    EXPECT_EQ(Results()->iAnimatedValues, shownNumbers_);
    EXPECT_EQ(Results()->RacePrize(), shownPrize_);
    EXPECT_EQ(storage_.texts, storeBefore);

    // Back to the garage: the player's own profile, as it was.
    Run()->ModeGarage();
    for (int i = 0; i < 60 && Viewer().Watching(); ++i) Frames(1);
    EXPECT_FALSE(Viewer().Watching());
    EXPECT_EQ(storage_.texts, storeBefore);
    EXPECT_EQ(FilesBelow(data_.Path()), filesBefore);
    EXPECT_EQ(App().coins, coins);
    EXPECT_EQ(App().bestScoreMode0, best);
    EXPECT_EQ(App().racePrize, prizes);
    EXPECT_NE(dynamic_cast<engine::SnapshotPreferenceStore*>(&scene_->Prefs()), nullptr) << "the player's own store";
    EXPECT_EQ(scene_->GetDevice().dataFolder, data_.Path());
}

TEST_F(WatchReplay, TheViewersControlsAnswerTheKeysAndBackSkipsToTheResults) {
    Drive({"--mode", "endless", "--car", "3", "--seed", "11"}, kPresses);
    ReplayViewer& viewer = Viewer();
    Tap(Key::W);
    for (int i = 0; i < 60 * 10 && viewer.GetPhase() != ReplayViewer::Phase::Playing; ++i) Frames(1);
    ASSERT_EQ(viewer.GetPhase(), ReplayViewer::Phase::Playing);
    ASSERT_NE(viewer.Bar(), nullptr);
    Game& run = *Run();

    // Normal speed: one recorded frame a shown frame.
    std::uint32_t before = viewer.FramesPlayed();
    Frames(10);
    EXPECT_EQ(viewer.FramesPlayed(), before + 10);

    struct Step {
        const char* what;
        std::vector<Key> keys;
        ReplayViewer::View view;
        bool paused;
        int speed;
    };
    const std::vector<Step> steps = {
        {"C: the free orbit", {Key::C}, ReplayViewer::View::Orbit, false, 1},
        {"P: paused", {Key::P}, ReplayViewer::View::Orbit, true, 1},
        {"P: playing", {Key::P}, ReplayViewer::View::Orbit, false, 1},
        {"F: twice as fast", {Key::F}, ReplayViewer::View::Orbit, false, 2},
        {"F: four times", {Key::F}, ReplayViewer::View::Orbit, false, 4},
        {"F: normal speed again", {Key::F}, ReplayViewer::View::Orbit, false, 1},
        {"C: the run's camera", {Key::C}, ReplayViewer::View::Run, false, 1},
        // The focus starts on pause; Tab moves it to the speed, Enter presses it.
        {"Tab, Enter: faster", {Key::Tab, Key::Enter}, ReplayViewer::View::Run, false, 2},
        {"Shift+Tab twice, Space: the camera", {Key::LeftShift}, ReplayViewer::View::Run, false, 2},
        {"the controller's Y: the orbit", {Key::PadNorth}, ReplayViewer::View::Orbit, false, 2},
        {"the controller's Start: paused", {Key::PadStart}, ReplayViewer::View::Orbit, true, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.keys.front() == Key::LeftShift) {
            driver_->Input().KeyDown(Key::LeftShift);
            Tap(Key::Tab);
            Tap(Key::Tab);
            driver_->Input().KeyUp(Key::LeftShift);
            Tap(Key::Space);
            Tap(Key::C);  // back to the run's camera the step expects
        } else {
            for (Key k : s.keys) Tap(k);
        }
        EXPECT_EQ(viewer.GetView(), s.view);
        EXPECT_EQ(viewer.Paused(), s.paused);
        EXPECT_EQ(viewer.Speed(), s.speed);
        // The orbit is drawn instead of the run's camera, which stays put for the run.
        EXPECT_EQ(run.gameCamera->hidden, s.view == ReplayViewer::View::Orbit);
        ASSERT_NE(viewer.OrbitCamera(), nullptr);
        EXPECT_EQ(viewer.OrbitCamera()->Object().ActiveInHierarchy(), s.view == ReplayViewer::View::Orbit);
        before = viewer.FramesPlayed();
        Frames(5);
        EXPECT_EQ(viewer.FramesPlayed(), before + (s.paused ? 0 : 5 * s.speed));
    }

    // The orbit draws as the run's camera does at the cheap levels: lit by
    // vertex and at the smaller picture (set here as LOW sets them).
    ASSERT_EQ(viewer.GetView(), ReplayViewer::View::Orbit);
    run.gameCamera->vertexLit = true;
    run.gameCamera->renderScale = kLowRenderScale;
    Frames(1);
    EXPECT_TRUE(viewer.OrbitCamera()->vertexLit);
    EXPECT_EQ(viewer.OrbitCamera()->renderScale, kLowRenderScale);

    // Arrow keys turn the orbit around the car; it keeps looking at it.
    const engine::Vec3 from = viewer.OrbitCamera()->GetTransform().Position();
    driver_->Input().KeyDown(Key::Right);
    Frames(30);
    driver_->Input().KeyUp(Key::Right);
    Frames(1);
    EXPECT_GT((viewer.OrbitCamera()->GetTransform().Position() - from).Length(), 0.5f);
    // The backdrop stands where the run would put it for the orbit's eye,
    // so the horizon still sits where the haze ends.
    const auto* look = run.Object().GetComponentInChildren<LocationLook>();
    ASSERT_NE(look, nullptr);
    const engine::Vec3 placed = look->GetTransform().Position(),
                       wanted = look->PlaceFor(viewer.OrbitCamera()->GetTransform().Position());
    EXPECT_NEAR((placed - wanted).Length(), 0.0f, 1e-3f);

    // Escape: the rest plays unseen and the driven run's results follow.
    Tap(Key::Escape);
    EXPECT_EQ(viewer.GetPhase(), ReplayViewer::Phase::Skipping);
    EXPECT_EQ(viewer.Bar(), nullptr);
    EXPECT_FALSE(run.gameCamera->hidden);
    const Outcome watched = PlayToResults();
    ExpectSame(*driven_, watched);
}

}  // namespace
