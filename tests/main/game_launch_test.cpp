// Building the game from the command line: a run asked for on the command
// line starts at once after the boot, without tutorial, entry fee or
// loading view, on a new or a stored profile; without one the boot goes
// its own way.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/GraphicsQuality.h"
#include "app/X.h"
#include "main/command_line.h"
#include "main/game_launch.h"
#include "platform/headless/headless_driver.h"
#include "platform/memory_prefs.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "run/Autopilot.h"
#include "run/Game.h"
#include "app/LocalizationManager.h"
#include "platform/ui/text_mesh.h"

namespace {

struct Launch {
    explicit Launch(const std::vector<std::string>& args,
                    std::unique_ptr<engine::PreferenceStore> prefs = std::make_unique<engine::MemoryPreferenceStore>(),
                    const std::function<void(X&)>& beforeRun = {})
        : scene(Services(args, std::move(prefs))), driver(scene) {
        scene.GetLog().SetEcho(false);
        manager = nitro::BuildGameScene(scene, cl, beforeRun);
    }

    engine::SceneServices Services(const std::vector<std::string>& args, std::unique_ptr<engine::PreferenceStore> prefs) {
        nitro::ParseResult parsed = nitro::ParseCommandLine(args);
        EXPECT_EQ(parsed.error, "");
        cl = parsed.options;
        engine::SceneServices services;
        nitro::ApplyCommandLine(cl, services);
        services.prefs = std::move(prefs);
        return services;
    }

    int RunRoots() const {
        int count = 0;
        for (const auto& o : scene.Objects())
            if (o->Name() == "Game(Clone)" && !o->IsBeingDestroyed()) ++count;
        return count;
    }

    nitro::CommandLine cl;
    engine::Scene scene;
    engine::HeadlessDriver driver;
    X* manager = nullptr;
};

}  // namespace

TEST(GameLaunch, ARunStartsAtOnceOnANewProfile) {
    Launch launch({"--mode", "race", "--league", "3", "--car", "4", "--location", "2"});
    ASSERT_NE(launch.manager, nullptr);
    X& x = *launch.manager;
    // The boot created and stored the profile first.
    EXPECT_EQ(launch.scene.Prefs().GetInt("league_3", 0), 6);
    EXPECT_FLOAT_EQ(launch.scene.Prefs().GetFloat("league_time_3", 0), 99);
    EXPECT_EQ(x.coins, 0);
    // The run is there before the first frame: no tutorial, no loading view.
    ASSERT_NE(x.GameScript(), nullptr);
    Game& game = *x.GameScript();
    EXPECT_EQ(x.gameMode, RaceMode::RACE);
    EXPECT_EQ(x.league, 3);
    EXPECT_EQ(x.carSelected, 4);
    EXPECT_EQ(x.gameLocation, 2);
    EXPECT_EQ(x.tutorialStep, -1);
    EXPECT_FALSE(x.loadingCamera->ActiveSelf());
    EXPECT_EQ(game.EngineEventName(), "Level_Tier2_Engine");
    EXPECT_TRUE(game.finishLine->ActiveSelf());
    ASSERT_TRUE(x.obj2DCam);
    EXPECT_EQ(x.obj2DCam->Parent(), &game.Object());

    // The boot's own loading never comes back with a second root.
    launch.driver.RunSeconds(6);
    EXPECT_EQ(launch.RunRoots(), 1);
    EXPECT_EQ(x.GarageRoot(), nullptr);
    EXPECT_GT(game.GameDuration(), 5.9f);
}

TEST(GameLaunch, AStoredProfilePaysNoEntryFee) {
    auto prefs = std::make_unique<engine::MemoryPreferenceStore>();
    prefs->SetInt("rimsOwned[0,0]", 1);
    prefs->SetInt("T_1", 1);
    prefs->SetInt("T_2", 1);
    prefs->SetInt("coins", 500);
    Launch launch({"--mode", "race", "--league", "4"}, std::move(prefs));
    X& x = *launch.manager;
    EXPECT_EQ(x.coins, 500);
    EXPECT_EQ(launch.scene.Prefs().GetInt("coins", 0), 500);
    ASSERT_NE(x.GameScript(), nullptr);
    launch.driver.RunSeconds(6);
    EXPECT_EQ(x.GarageRoot(), nullptr) << "the garage the boot was loading stays away";
    EXPECT_EQ(launch.scene.Prefs().GetInt("coins", 0), 500);
}

TEST(GameLaunch, ARestartOfADirectRunLeavesOneRun) {
    Launch launch({"--mode", "endless"});
    X& x = *launch.manager;
    engine::Handle<engine::SceneObject> first(&x.GameScript()->Object());
    x.GameScript()->RestartGame();
    launch.driver.RunSeconds(5.1);
    EXPECT_FALSE(first);
    EXPECT_EQ(launch.RunRoots(), 1);
    ASSERT_NE(x.GameScript(), nullptr);
    EXPECT_NE(&x.GameScript()->Object(), first.Get());
    EXPECT_EQ(x.GameRoot(), &x.GameScript()->Object());
}

TEST(GameLaunch, WithoutARunTheBootGoesItsOwnWay) {
    Launch launch({"--headless"});
    X& x = *launch.manager;
    // A new player: the tutorial run behind the loading view.
    EXPECT_EQ(x.GameRoot(), nullptr);
    EXPECT_TRUE(x.loadingCamera->ActiveSelf());
    EXPECT_EQ(x.tutorialStep, 1);
    launch.driver.RunSeconds(5.1);
    EXPECT_EQ(launch.RunRoots(), 1);
}

TEST(GameLaunch, ARunFromTheCommandLineAsksForItsOwnMusicInPlaceOfTheGarages) {
    // The boot began loading the garage and asked for its loop; the run
    // that takes its place asks for the loop of its location instead, so
    // the garage's is not made for nothing before the run's.
    std::vector<std::pair<int, bool>> asks;
    Launch launch({"--mode", "endless", "--location", "2"}, std::make_unique<engine::MemoryPreferenceStore>(),
                  [&asks](X& manager) {
                      manager.onMusicWanted = [&asks](int id, bool forNextRoot) { asks.emplace_back(id, forNextRoot); };
                  });
    ASSERT_FALSE(asks.empty());
    EXPECT_EQ(asks.front(), std::make_pair(3, true)) << "the run's loop, as the next root's";
    for (const auto& [id, forNextRoot] : asks) EXPECT_EQ(id, 3) << "nothing else";
}

TEST(GameLaunch, TheWindowCanShowTheLoadingViewWhileADirectRunIsBuilt) {
    // What the window shows first: the loading view with its texts, before
    // any frame has run and before the run root exists.
    struct Shown {
        int times = 0;
        std::uint64_t frame = 99;
        bool loadingView = false, runRoot = true;
        std::vector<std::string> texts;
    } shown;
    Launch launch({"--mode", "endless"}, std::make_unique<engine::MemoryPreferenceStore>(), [&shown](X& manager) {
        nitro::ShowLoadingView(manager, [&](engine::Scene& scene) {
            ++shown.times;
            shown.frame = scene.GetTime().FrameCount();
            shown.loadingView = manager.loadingCamera->ActiveInHierarchy();
            shown.runRoot = manager.GameRoot() != nullptr;
            for (engine::TextMesh* t : manager.loadingCamera->GetComponentsInChildren<engine::TextMesh>())
                shown.texts.push_back(t->GetText());
        });
    });
    EXPECT_EQ(shown.times, 1);
    EXPECT_EQ(shown.frame, 0u);
    EXPECT_TRUE(shown.loadingView);
    EXPECT_FALSE(shown.runRoot);
    ASSERT_EQ(shown.texts.size(), 3u);
    EXPECT_EQ(shown.texts[1], "LOADING...");
    EXPECT_FALSE(shown.texts[2].empty()) << "the hint";
    // The run then starts as it does without the view.
    X& x = *launch.manager;
    ASSERT_NE(x.GameScript(), nullptr);
    EXPECT_FALSE(x.loadingCamera->ActiveSelf());
    EXPECT_EQ(launch.scene.GetTime().FrameCount(), 0u);

    // Without a run there is nothing to wait for: the boot shows its own way.
    int calls = 0;
    Launch boot({"--headless"}, std::make_unique<engine::MemoryPreferenceStore>(), [&calls](X&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(GameLaunch, TheLanguageFlagChoosesTheTexts) {
    Launch german({"--lang", "de", "--mode", "endless"});
    EXPECT_EQ(german.scene.GetDevice().systemLanguage, "German");
    EXPECT_EQ(LocalizationManager::Instance().CurrentLanguage(), "de");
    Launch italian({"--lang", "Italian"});
    EXPECT_EQ(LocalizationManager::Instance().CurrentLanguage(), "it");
    nitro::CommandLine none;
    none.language = "";
    EXPECT_FALSE(nitro::DeviceLanguage(none).empty()) << "the locale environment decides";
}

// The boot chooses the quality level from the name --gpu-name gives, by the
// same rules as from the driver's name; the run's camera follows it.
TEST(GameLaunch, TheGpuNameFlagChoosesTheQualityLevel) {
    struct Case {
        std::vector<std::string> gpu;
        QualityMode quality;
    };
    const Case cases[] = {
        {{}, QualityMode::HIGH},  // the headless device's own name
        {{"--gpu-name", "Adreno (TM) 308"}, QualityMode::LOW},
        {{"--gpu-name", "Mali-400 MP"}, QualityMode::LOW_NO_CUBE},
        {{"--gpu-name", "Mali-400 MP4"}, QualityMode::HIGH},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.gpu;
        args.insert(args.end(), {"--mode", "endless"});
        SCOPED_TRACE(c.gpu.empty() ? "no --gpu-name" : c.gpu[1]);
        Launch launch(args);
        ASSERT_NE(launch.manager, nullptr);
        EXPECT_EQ(launch.manager->quality, c.quality);
        Game* game = launch.manager->GameScript();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->gameCamera, nullptr);
        EXPECT_EQ(game->gameCamera->vertexLit, c.quality != QualityMode::HIGH);
        // The cheap levels draw the road smaller and stretch it; the
        // interface's cameras stay at the screen's own size.
        EXPECT_EQ(game->gameCamera->renderScale, c.quality == QualityMode::HIGH ? 1.0f : kLowRenderScale);
        EXPECT_LT(kLowRenderScale, 1.0f);
        int interfaceCameras = 0;
        for (engine::SceneObject* root : launch.scene.RootObjects())
            for (const engine::Camera* camera : root->GetComponentsInChildren<engine::Camera>(true))
                if (camera != game->gameCamera && camera->orthographic) {
                    EXPECT_EQ(camera->renderScale, 1.0f) << camera->Object().Name();
                    ++interfaceCameras;
                }
        EXPECT_GT(interfaceCameras, 0);
    }
    EXPECT_NE(nitro::ParseCommandLine({"--gpu-name", ""}).error, "");
    EXPECT_NE(nitro::ParseCommandLine({"--gpu-name"}).error, "");
}

TEST(GameLaunch, TheAutopilotStartsAnEndlessRunAndDrivesIt) {
    Launch launch({"--autopilot"});
    ASSERT_NE(launch.manager, nullptr);
    Game* game = launch.manager->GameScript();
    ASSERT_NE(game, nullptr) << "the autopilot needs a run: an endless one unless asked otherwise";
    EXPECT_EQ(launch.manager->gameMode, RaceMode::ENDLESS);
    auto* pilot = launch.scene.FindComponent<Autopilot>();
    ASSERT_NE(pilot, nullptr);
    // Beside the run, not under it, so it stays for the next run.
    EXPECT_EQ(pilot->Object().Parent(), nullptr);
}

TEST(GameLaunch, TheAutopilotDrivesTheRunAskedFor) {
    Launch launch({"--autopilot", "--mode", "race", "--league", "2"});
    ASSERT_NE(launch.manager->GameScript(), nullptr);
    EXPECT_EQ(launch.manager->gameMode, RaceMode::RACE);
    EXPECT_EQ(launch.manager->league, 2);
}
