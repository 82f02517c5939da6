// What a run root takes from the process instead of making it again: the
// interface atlas and fonts (kept on the long-lived "Common" object, found
// by every later root), and the synthesized one-shot sounds.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "app/X.h"
#include "content/common_template.h"
#include "content/interface_resources.h"
#include "content/sound_effects.h"
#include "main/game_launch.h"
#include "platform/memory_prefs.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"
#include "run/Game.h"

namespace {

int CountInterfaceResources(engine::Scene& scene) {
    int count = 0;
    for (engine::Component* c : scene.Components())
        if (dynamic_cast<engine::UIResources*>(c) && !c->Object().IsBeingDestroyed()) ++count;
    return count;
}

}  // namespace

TEST(InterfaceResources, ARetryReusesTheAtlasFontsAndSoundsOfTheFirstRun) {
    engine::SceneServices services;
    services.prefs = std::make_unique<engine::MemoryPreferenceStore>();
    engine::Scene scene(std::move(services));
    scene.GetLog().SetEcho(false);
    InstantiateStartScene(scene);
    X* manager = X::Instance(scene);
    ASSERT_NE(manager, nullptr);

    engine::SceneObject* first = nitro::StartRunNow(*manager, nitro::RunRequest{});
    scene.RunFrame(1.0 / 60);
    engine::UIResources* resources = engine::UIResources::Find(scene);
    ASSERT_NE(resources, nullptr);
    // On the manager's object, so it outlives the run root.
    EXPECT_EQ(&resources->Object(), &manager->Object());
    EXPECT_EQ(resources->atlas, InterfaceAtlas());
    ASSERT_NE(resources->font, nullptr);
    const auto font = resources->font;
    const auto bold = resources->boldFont;
    const auto hit = manager->GameScript<Game>()->carHit2;

    scene.Destroy(first);
    nitro::StartRunNow(*manager, nitro::RunRequest{});
    scene.RunFrame(1.0 / 60);
    EXPECT_EQ(CountInterfaceResources(scene), 1);
    engine::UIResources* again = engine::UIResources::Find(scene);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->atlas, InterfaceAtlas());
    EXPECT_EQ(again->font, font);
    EXPECT_EQ(again->boldFont, bold);
    EXPECT_EQ(manager->GameScript<Game>()->carHit2, hit);
    EXPECT_EQ(sound::CollisionSound(), hit);
}

TEST(InterfaceResources, TheAtlasesHoldTheSpritesTheirViewsName) {
    for (const char* name : {"window_panel", "button_face", "coin", "hud_dial", "icon_flag"})
        EXPECT_TRUE(InterfaceAtlas()->Has(name)) << name;
    EXPECT_TRUE(LoadingAtlas()->Has("logo_road"));
}

TEST(InterfaceResources, TheSaveNoticeDrawsFromTheLoadingViewsAtlas) {
    // Built at every start; it used to paint an atlas of its own with the
    // very same pictures.
    engine::SceneServices services;
    services.prefs = std::make_unique<engine::MemoryPreferenceStore>();
    engine::Scene scene(std::move(services));
    scene.GetLog().SetEcho(false);
    engine::SceneObject* common = InstantiateStartScene(scene);
    engine::SceneObject* notice = common->FindChild("Save Notice");
    ASSERT_NE(notice, nullptr);
    const auto sprites = notice->GetComponentsInChildren<engine::Sprite>(true);
    ASSERT_FALSE(sprites.empty());
    for (engine::Sprite* s : sprites) {
        EXPECT_EQ(s->Atlas(), LoadingAtlas()) << s->SpriteName();
        EXPECT_TRUE(LoadingAtlas()->Has(s->SpriteName())) << s->SpriteName();
    }
}

TEST(InterfaceResources, TheStartResourcesMadeOnAnotherThreadAreTheOnesTheBootUses) {
    // The window makes them on a thread while it opens; the boot may reach
    // them at the same moment and must then wait for, not repeat, the work.
    std::thread preparing(&PrepareStartResources);
    engine::SceneServices services;
    services.prefs = std::make_unique<engine::MemoryPreferenceStore>();
    engine::Scene scene(std::move(services));
    scene.GetLog().SetEcho(false);
    InstantiateStartScene(scene);
    preparing.join();
    PrepareStartResources();
    X* manager = X::Instance(scene);
    ASSERT_NE(manager, nullptr);
    for (engine::Sprite* s : manager->loadingCamera->GetComponentsInChildren<engine::Sprite>(true))
        EXPECT_EQ(s->Atlas(), LoadingAtlas()) << s->SpriteName();
    EXPECT_EQ(engine::Font::SharedDefault(scene.GetLog()), engine::Font::SharedDefault(scene.GetLog()));
}
