// The run's display on every kind of window: each group of it stays on the
// screen, clear of its neighbours and of the player's car, and keeps a size
// a player can read and press; the floating score texts still land on the
// car's screen position and grow with the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/AccessSettings.h"
#include "app/SceneNames.h"
#include "content/run_fx_templates.h"
#include "content/run_hud.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui/ui.h"
#include "run/ScoreFade.h"
#include "ui/SoundCaptions.h"
#include "run_fixture.h"

namespace {

using runtest::RunOptions;
using runtest::RunWorld;

struct PixelRect {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    bool Empty() const { return minX > maxX; }
    float Width() const { return maxX - minX; }
    float Height() const { return maxY - minY; }
    void Add(float x, float y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
};

std::string Describe(const PixelRect& r) {
    return "(" + std::to_string(r.minX) + ", " + std::to_string(r.minY) + ")-(" + std::to_string(r.maxX) + ", " +
           std::to_string(r.maxY) + ")";
}

// Overlap by more than half a pixel each way.
bool Overlap(const PixelRect& a, const PixelRect& b) {
    return std::min(a.maxX, b.maxX) - std::max(a.minX, b.minX) > 0.5f &&
           std::min(a.maxY, b.maxY) - std::max(a.minY, b.minY) > 0.5f;
}

class Screen {
public:
    Screen(RunWorld& world, int width, int height)
        : camera_(world.Root().FindChild(kCamera2DObjectName)->GetTransform()), width_(width), height_(height) {}

    // Screen pixels (origin lower left) of a point in an item's own units.
    void Add(PixelRect& r, const engine::Component& item, engine::Vec2 local) const {
        const engine::Vec3 p = camera_.InverseTransformPoint(item.GetTransform().TransformPoint({local.x, local.y, 0}));
        r.Add(p.x * engine::kUIPixelsPerUnit + width_ / 2.0f, p.y * engine::kUIPixelsPerUnit + height_ / 2.0f);
    }
    void AddBounds(PixelRect& r, const engine::Component& item, engine::UIRect b) const {
        for (engine::Vec2 corner : {b.min, b.max, engine::Vec2{b.min.x, b.max.y}, engine::Vec2{b.max.x, b.min.y}})
            Add(r, item, corner);
    }

    // What a group draws on screen: its sprites and texts that are shown,
    // without soft glows (they may spill over their neighbours).
    PixelRect Of(engine::SceneObject& group) const {
        PixelRect r;
        for (engine::Sprite* s : group.GetComponentsInChildren<engine::Sprite>())
            if (s->Object().ActiveInHierarchy() && s->SpriteName() != "glow") AddBounds(r, *s, s->LocalBounds());
        for (engine::TextMesh* t : group.GetComponentsInChildren<engine::TextMesh>())
            if (t->Object().ActiveInHierarchy() && !t->GetText().empty()) AddBounds(r, *t, t->LocalBounds());
        return r;
    }

private:
    const engine::Transform& camera_;
    float width_, height_;
};

struct WindowSize {
    int width, height;
};
constexpr WindowSize kWindows[] = {{800, 600},   {1280, 720},  {1920, 1080}, {2560, 1080},
                                   {3840, 2160}, {720, 1280}, {1080, 1920}, {1080, 2400}};

// The test car with the game's own score texts and skid marks.
StartSceneTemplates TestCarsWithEffects() {
    RunTemplates run;
    run.playerCars.assign(kCarCount, runtest::TestPlayerCarTemplate());
    AddRunEffectTemplates(run);
    StartSceneTemplates templates;
    templates.game = RunRootTemplate(run);
    return templates;
}

std::string Name(const WindowSize& w) { return std::to_string(w.width) + "x" + std::to_string(w.height); }

RunWorld& Sized(RunWorld& world, const WindowSize& w) {
    world.GetScene().GetDevice().screenWidth = w.width;
    world.GetScene().GetDevice().screenHeight = w.height;
    return world;
}

engine::SceneObject* FindBelow(engine::SceneObject& parent, std::string_view name) {
    for (engine::SceneObject* child : parent.Children()) {
        if (child->Name() == name) return child;
        if (engine::SceneObject* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

engine::SceneObject* Find(RunWorld& world, std::string_view name) {
    engine::SceneObject* o = FindBelow(*world.Root().FindChild(kCamera2DObjectName), name);
    EXPECT_NE(o, nullptr) << name;
    return o;
}

// The player's car on screen, in each lane, from its collider.
std::vector<PixelRect> CarOnScreen(RunWorld& world, Game& game) {
    std::vector<PixelRect> rects;
    auto* box = game.player->GetComponent<engine::BoxCollider>();
    const engine::Camera& camera = *game.gameCamera;
    for (float x : Wehicle::kLaneX) {
        engine::Vec3 at = game.player->GetTransform().Position();
        game.player->GetTransform().SetPosition({x, at.y, at.z});
        PixelRect r;
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vec3 local{box->center.x + (corner & 1 ? 0.5f : -0.5f) * box->size.x,
                                     box->center.y + (corner & 2 ? 0.5f : -0.5f) * box->size.y,
                                     box->center.z + (corner & 4 ? 0.5f : -0.5f) * box->size.z};
            const engine::Vec3 p = camera.WorldToScreenPoint(game.player->GetTransform().TransformPoint(local));
            r.Add(p.x, p.y);
        }
        rects.push_back(r);
    }
    world.Frame();
    return rects;
}

// At 150 % the groups with room grow by at least this much. An upright
// screen has the sky above the road for the top groups (the distance panel
// takes a second row) and grows everything. A wide one grows its corners;
// there the right thumb's column frees itself when the speed dial moves up
// beside the pause button, as far as the lane ahead leaves room for it,
// and the clock keeps its size (the bars under it would hang over the lane
// ahead). On 4:3 the lane ahead reaches the top right, so the dial stays
// in the column and that column barely grows.
void ExpectGrowthWhereThereIsRoom(const WindowSize& window, RaceMode mode,
                                  const std::map<std::string, PixelRect>& groups,
                                  const std::map<std::string, float>& sizeAt100) {
    const bool upright = window.height > window.width;
    const bool fourByThree = !upright && window.width * 3 <= window.height * 4;
    const std::string_view clock = mode == RaceMode::RACE ? run_names::kRacePosition : run_names::kTimeLeft;
    std::vector<std::pair<std::string_view, float>> expected;
    if (upright)
        expected = {{run_names::kTurnLeftButton, 1.3f}, {run_names::kTurnRightButton, 1.3f},
                    {run_names::kNitroButton, 1.3f},    {hud_names::kSpeedometer, 1.4f},
                    {run_names::kPauseButton, 1.4f},    {hud_names::kDistancePanel, 1.4f},
                    {clock, 1.4f}};
    else if (fourByThree)
        expected = {{run_names::kTurnLeftButton, 1.15f}, {run_names::kTurnRightButton, 1.15f},
                    {hud_names::kDistancePanel, 1.1f}};
    else
        expected = {{run_names::kTurnLeftButton, 1.4f}, {run_names::kTurnRightButton, 1.3f},
                    {run_names::kNitroButton, 1.2f},    {hud_names::kSpeedometer, 1.1f},
                    {run_names::kPauseButton, 1.2f},    {hud_names::kDistancePanel, 1.4f}};
    for (const auto& [name, factor] : expected) {
        const auto r = groups.find(std::string(name));
        ASSERT_NE(r, groups.end()) << name;
        EXPECT_GE(std::min(r->second.Width(), r->second.Height()), sizeAt100.at(std::string(name)) * factor) << name;
    }
}

}  // namespace

// Every window at every display size: each group of the display stays on
// the screen, clear of its neighbours and of the player's car, and keeps a
// size a player can read and press; at a larger display size no group is
// smaller than at 100 %, and the groups that have the room grow.
TEST(RunHudLayout, EveryGroupStaysOnScreenApartAndClearOfTheCarOnEveryWindow) {
    struct Minimum {
        std::string_view group;
        float pixels;  // the smaller side of what the group draws
    };
    const Minimum minimums[] = {
        {run_names::kTurnLeftButton, 110}, {run_names::kTurnRightButton, 110}, {run_names::kPauseButton, 60},
        {run_names::kNitroButton, 90},     {hud_names::kSpeedometer, 140},    {hud_names::kDistancePanel, 70},
    };
    for (const WindowSize& window : kWindows) {
        for (RaceMode mode : {RaceMode::ENDLESS, RaceMode::RACE}) {
            std::map<std::string, float> sizeAt100;  // each group's smaller side at 100 %
            for (int percent : AccessSettings::kScales) {
                SCOPED_TRACE(Name(window) + (mode == RaceMode::RACE ? " race " : " endless ") + std::to_string(percent) +
                             "%");
                RunWorld world{runtest::WithTestCars()};
                Sized(world, window);
                world.Manager().access.interfaceScale = percent;
                world.Manager().access.ApplyScale(world.GetScene());
                Game& game = world.Start({.mode = mode});
                // Everything a run can show at once: a full tank, a checkpoint,
                // the police bar in the endless run.
                game.carScript->nitroLevel = game.carScript->nitroCapacity;
                if (mode == RaceMode::ENDLESS) game.checkpointCounterTxt->SetText("12x");
                world.Frames(3);
                // A caption, the longest the run writes.
                engine::AudioClip pullOver;
                pullOver.name = "snd_pull_over";
                world.Manager().access.captions = true;
                game.Object().GetComponentInChildren<SoundCaptions>()->Heard(pullOver);
                world.Frame();
                // The police bar as a chase shows it (the run hides it again
                // at its next frame while no police car is about).
                if (mode == RaceMode::ENDLESS) game.sprPoliceBar->Object().Parent()->SetActive(true);

                const Screen screen(world, window.width, window.height);
                std::map<std::string, PixelRect> groups;
                const std::string_view center = mode == RaceMode::RACE ? run_names::kRacePosition : run_names::kTimeLeft;
                const std::string_view bars = mode == RaceMode::RACE ? run_names::kRaceProgress : run_names::kPoliceBar;
                for (std::string_view name : {hud_names::kDistancePanel, center, bars, run_names::kPauseButton,
                                              run_names::kTurnLeftButton, run_names::kTurnRightButton,
                                              hud_names::kSpeedometer, run_names::kNitroButton, std::string_view("Caption")})
                    if (engine::SceneObject* o = Find(world, name)) groups[std::string(name)] = screen.Of(*o);

                for (const auto& [name, r] : groups) {
                    ASSERT_FALSE(r.Empty()) << name << " draws nothing";
                    EXPECT_GE(r.minX, -0.5f) << name << " " << Describe(r);
                    EXPECT_GE(r.minY, -0.5f) << name << " " << Describe(r);
                    EXPECT_LE(r.maxX, window.width + 0.5f) << name << " " << Describe(r);
                    EXPECT_LE(r.maxY, window.height + 0.5f) << name << " " << Describe(r);
                }
                for (auto a = groups.begin(); a != groups.end(); ++a)
                    for (auto b = std::next(a); b != groups.end(); ++b)
                        EXPECT_FALSE(Overlap(a->second, b->second))
                            << a->first << " " << Describe(a->second) << " overlaps " << b->first << " "
                            << Describe(b->second);
                for (const Minimum& m : minimums) {
                    const PixelRect& r = groups[std::string(m.group)];
                    EXPECT_GE(std::min(r.Width(), r.Height()), m.pixels) << m.group;
                }
                // The numbers a player reads at a glance.
                for (engine::TextMesh* t : {game.distanceTxt, mode == RaceMode::RACE ? game.racePositionTxt : game.timeLeftTxt})
                    EXPECT_GE(t->FontSize() * t->GetTransform().LossyScale().y, 36.0f) << t->Object().Name();

                // Nothing stands over the car on an upright screen, in any lane.
                // On a wide one the outer lanes run into the bottom corners,
                // where the turn and nitro buttons stay within the thumbs'
                // reach: only they may cover the car there, and nothing covers
                // it in the middle lane.
                const bool upright = window.height > window.width;
                const std::vector<PixelRect> car = CarOnScreen(world, game);
                for (std::size_t lane = 0; lane < car.size(); ++lane)
                    for (const auto& [name, r] : groups) {
                        const bool cornerButton = name == run_names::kTurnLeftButton ||
                                                  name == run_names::kTurnRightButton || name == run_names::kNitroButton;
                        if (!upright && cornerButton && lane != 2) continue;
                        EXPECT_FALSE(Overlap(car[lane], r))
                            << name << " " << Describe(r) << " over the car in lane " << lane << " " << Describe(car[lane]);
                    }

                // Larger display sizes never shrink a group.
                for (const auto& [name, r] : groups) {
                    const float size = std::min(r.Width(), r.Height());
                    if (percent == 100) sizeAt100[name] = size;
                    else EXPECT_GE(size, sizeAt100[name] - 0.5f) << name;
                }
                if (percent == 150) ExpectGrowthWhereThereIsRoom(window, mode, groups, sizeAt100);
            }
        }
    }
}

// The busted stamp, once landed, stands on the screen clear of the display
// (it once ran into the speed dial's left edge on a 4:3 window).
TEST(RunHudLayout, TheBustedStampStandsClearOfTheDisplayOnEveryWindow) {
    for (const WindowSize& window : kWindows) {
        SCOPED_TRACE(Name(window));
        RunWorld world{runtest::WithTestCars()};
        Sized(world, window);
        Game& game = world.Start();
        world.Frames(3);
        game.sprPoliceBar->Object().Parent()->SetActive(true);
        game.txtBusted->SetActive(true);
        world.Driver().RunSeconds(0.6);
        const Screen screen(world, window.width, window.height);
        const PixelRect stamp = screen.Of(*game.txtBusted);
        ASSERT_FALSE(stamp.Empty());
        EXPECT_GE(stamp.minX, -0.5f) << Describe(stamp);
        EXPECT_LE(stamp.maxX, window.width + 0.5f) << Describe(stamp);
        for (std::string_view name : {hud_names::kDistancePanel, run_names::kTimeLeft, run_names::kPoliceBar,
                                      run_names::kPauseButton, hud_names::kSpeedometer})
            if (engine::SceneObject* o = Find(world, name)) {
                const PixelRect r = screen.Of(*o);
                EXPECT_FALSE(Overlap(stamp, r)) << "the stamp " << Describe(stamp) << " over " << name << " " << Describe(r);
            }
    }
}

TEST(RunHudLayout, ScoreTextsLandOnTheCarAndGrowWithTheScreen) {
    for (const WindowSize& window : kWindows) {
        SCOPED_TRACE(Name(window));
        RunWorld world{TestCarsWithEffects()};
        Sized(world, window);
        Game& game = world.Start();
        world.Frames(30);  // driving, the camera behind the car

        ScoreFade* fade = game.ShowScoreText(7.13f, "NITRO +10");
        ASSERT_NE(fade, nullptr);
        const engine::Vec3 car = game.gameCamera->WorldToScreenPoint(game.player->GetTransform().Position());
        const Screen screen(world, window.width, window.height);
        PixelRect at;
        screen.Add(at, *fade, {0, 0});
        EXPECT_NEAR(at.minX, car.x, 0.5f);
        EXPECT_NEAR(at.minY, car.y, 0.5f);

        // As large against the screen as on a 720-pixel one.
        world.Frame();
        const float expected = engine::UIScaleRule{}.For(window.width, window.height);
        EXPECT_NEAR(fade->GetTransform().LossyScale().x, expected, 1e-4f);
        ASSERT_NE(fade->_txt, nullptr);
        EXPECT_GE(fade->_txt->FontSize() * fade->GetTransform().LossyScale().y, 30.0f);
    }
}
