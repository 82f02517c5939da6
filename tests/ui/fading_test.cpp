// Fading: the branch fader (authored alphas times one factor, the eased fade
// on real time), the garage's alert dialogs (opaque on every opening, the
// saved paint and rims restored on every closing) and the label that slides
// in when its text changes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/X.h"
#include "platform/headless/headless_driver.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_mesh.h"
#include "tests/app/app_fixture.h"
#include "ui/AlertDialogScript.h"
#include "ui/AlphaControl.h"
#include "ui/ShowHideObject.h"

namespace {

using engine::Color;
using engine::Vec3;

// A sprite that notes every alpha it is given, to count a fade's steps.
class RecordingSprite : public engine::Sprite {
public:
    std::vector<float> alphas;
    void SetColor(Color c) override {
        alphas.push_back(c.a);
        Sprite::SetColor(c);
    }
};

// A headless scene at 60 frames a second with helpers that build interface
// branches of sprites and text meshes with authored colours.
class FadingTest : public ::testing::Test {
protected:
    FadingTest() : driver_(scene_) { scene_.GetLog().SetEcho(false); }

    engine::SceneObject* Node(const std::string& name, engine::SceneObject* parent = nullptr) {
        return scene_.CreateObject(name, parent);
    }
    template <class T = engine::Sprite>
    T* AddSprite(engine::SceneObject* o, Color authored) {
        auto* sprite = o->AddComponent<T>();
        sprite->SetColor(authored);
        return sprite;
    }
    engine::TextMesh* AddText(engine::SceneObject* o, Color authored, const std::string& text = "label") {
        auto* mesh = o->AddComponent<engine::TextMesh>();
        mesh->SetText(text);
        mesh->SetColor(authored);
        return mesh;
    }
    AlphaControl* AddFader(engine::SceneObject* o) {
        auto* fader = o->AddComponent<AlphaControl>();
        fader->initLists();
        return fader;
    }
    double Now() const { return scene_.GetTime().RealTimeSinceStart(); }

    engine::Scene scene_;
    engine::HeadlessDriver driver_;
};

// ---- AlphaControl ----

TEST_F(FadingTest, FactorScalesEveryAuthoredAlphaOfTheBranch) {
    // root (sprite 0.8)
    //   text (0.5)
    //   group (no graphic)
    //     hidden (inactive, sprite 1)
    //   both (sprite 0.6 and text 0.9: counts as a sprite only)
    engine::SceneObject* root = Node("root");
    auto* rootSprite = AddSprite(root, Color(1, 0.5f, 0.25f, 0.8f));
    auto* text = AddText(Node("text", root), Color(0.2f, 0.3f, 0.4f, 0.5f));
    engine::SceneObject* hidden = Node("hidden", Node("group", root));
    auto* hiddenSprite = AddSprite(hidden, Color(1, 1, 1, 1));
    hidden->SetActive(false);
    engine::SceneObject* both = Node("both", root);
    auto* bothSprite = AddSprite(both, Color(1, 1, 1, 0.6f));
    auto* bothText = AddText(both, Color(1, 1, 1, 0.9f));
    AlphaControl* fader = AddFader(root);
    EXPECT_FLOAT_EQ(fader->GetAlpha(), 1);

    // Values outside 0..1 pass through unclamped.
    for (float factor : {0.4f, 0.0f, 1.0f, 1.5f, 0.4f}) {
        SCOPED_TRACE(factor);
        fader->setAlpha(factor);
        EXPECT_FLOAT_EQ(fader->GetAlpha(), factor);
        EXPECT_FLOAT_EQ(rootSprite->GetColor().a, 0.8f * factor);
        EXPECT_FLOAT_EQ(text->GetColor().a, 0.5f * factor);
        EXPECT_FLOAT_EQ(hiddenSprite->GetColor().a, factor);
        EXPECT_FLOAT_EQ(bothSprite->GetColor().a, 0.6f * factor);
        EXPECT_FLOAT_EQ(bothText->GetColor().a, 0.9f) << "a text beside a sprite is not the branch's";
        // Only the alpha changes.
        EXPECT_EQ(rootSprite->GetColor().WithAlpha(0), Color(1, 0.5f, 0.25f, 0));
        EXPECT_EQ(text->GetColor().WithAlpha(0), Color(0.2f, 0.3f, 0.4f, 0));
    }
}

TEST_F(FadingTest, FaderCollectsOnlyItsOwnBranch) {
    engine::SceneObject* window = Node("window");
    engine::SceneObject* panel = Node("panel", window);
    auto* panelSprite = AddSprite(panel, Color(1, 1, 1, 1));
    auto* windowSprite = AddSprite(window, Color(1, 1, 1, 1));
    auto* sibling = AddText(Node("sibling", window), Color(1, 1, 1, 1));
    AlphaControl* fader = AddFader(panel);
    fader->setAlpha(0.25f);
    EXPECT_FLOAT_EQ(panelSprite->GetColor().a, 0.25f);
    EXPECT_FLOAT_EQ(windowSprite->GetColor().a, 1);
    EXPECT_FLOAT_EQ(sibling->GetColor().a, 1);
}

// The eased fade on real time: a step every 0.03 s with t = 0, 0.03, ...
// while t is below the duration, so the target itself is reached only when a
// step lands on it.
TEST_F(FadingTest, FadeAppliesOneEasedValueEveryThreeHundredthsWhileBelowTheDuration) {
    struct Case {
        const char* name;
        float from, to, duration;
        std::size_t values;
        float last;
    };
    const Case cases[] = {
        // t = 0 ... 0.48: the last value is the eased one for 0.48, just below 1.
        {"0 to 1 over 0.5 s", 0, 1, 0.5f, 17, 0.995328f},
        // The last t adds up to just below 0.3, where the curve is 1 to float precision.
        {"0 to 1 over 0.3 s", 0, 1, 0.3f, 11, 1},
        {"1 to 0 over 0.3 s", 1, 0, 0.3f, 11, 0},
        // t = 0 ... 0.09; the eased value for 0.09 is 0.972.
        {"from the current factor", 0.6f, 0.2f, 0.1f, 4, 0.2112f},
        {"zero duration", 0, 1, 0, 0, 0},
        {"negative duration", 0, 1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* o = Node(c.name);
        auto* sprite = AddSprite<RecordingSprite>(o, Color(1, 1, 1, 1));
        AlphaControl* fader = AddFader(o);
        fader->setAlpha(0.7f);
        sprite->alphas.clear();

        engine::RoutineHandle fade = o->AddComponent<engine::Component>()->StartRoutine(fader->Fade(c.from, c.to, c.duration));
        driver_.RunSeconds(c.duration + 0.2);
        EXPECT_FALSE(fade.IsRunning());
        ASSERT_EQ(sprite->alphas.size(), c.values);
        if (c.values == 0) {
            EXPECT_FLOAT_EQ(fader->GetAlpha(), 0.7f) << "a fade of no duration changed the factor";
            continue;
        }
        EXPECT_FLOAT_EQ(sprite->alphas.front(), c.from);
        EXPECT_NEAR(sprite->alphas.back(), c.last, 1e-6);
        EXPECT_FLOAT_EQ(fader->GetAlpha(), sprite->alphas.back());
        for (std::size_t i = 1; i < c.values; ++i)
            EXPECT_EQ(sprite->alphas[i] > sprite->alphas[i - 1], c.to > c.from) << "value " << i << " eased the wrong way";
    }
}

TEST_F(FadingTest, FadeTakesTheSameRealTimeAtEveryTimeScale) {
    struct Case {
        float timeScale;
    };
    std::vector<int> framesTaken;
    for (const Case c : {Case{1}, Case{0}, Case{0.25f}}) {
        SCOPED_TRACE(c.timeScale);
        X::SetTimeScale(scene_, c.timeScale);
        engine::SceneObject* o = Node("fading");
        auto* sprite = AddSprite<RecordingSprite>(o, Color(1, 1, 1, 1));
        AlphaControl* fader = AddFader(o);
        sprite->alphas.clear();
        engine::RoutineHandle fade = fader->StartRoutine(fader->Fade(0, 1, 0.5f));
        int frames = 0;
        for (; fade.IsRunning() && frames < 120; ++frames) driver_.RunFrame();
        EXPECT_EQ(sprite->alphas.size(), 17u);
        framesTaken.push_back(frames);
    }
    // 17 waits of 0.03 s, each lasting whole frames of 1/60 s.
    EXPECT_GE(framesTaken[0], 30);
    EXPECT_LT(framesTaken[0], 36);
    EXPECT_EQ(framesTaken[1], framesTaken[0]);
    EXPECT_EQ(framesTaken[2], framesTaken[0]);
}

TEST_F(FadingTest, FadesRunningTogetherEachOverwriteTheFactor) {
    engine::SceneObject* o = Node("fading");
    auto* sprite = AddSprite(o, Color(1, 1, 1, 1));
    AlphaControl* fader = AddFader(o);
    fader->StartRoutine(fader->Fade(0, 1, 0.3f));
    fader->StartRoutine(fader->Fade(1, 0, 0.6f));
    // The first step of each ran in its start: the later one's value stands.
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 1);
    driver_.RunSeconds(1);
    // The longer fade applied the last value.
    EXPECT_LT(sprite->GetColor().a, 0.01f);
}

// A fade may run on another component than the fader; when the fader goes
// away first, the fade ends instead of writing into it.
TEST_F(FadingTest, FadeEndsWhenItsFaderIsDestroyed) {
    engine::SceneObject* o = Node("fading");
    AddSprite(o, Color(1, 1, 1, 1));
    AlphaControl* fader = AddFader(o);
    auto* host = Node("results screen")->AddComponent<engine::Component>();
    engine::RoutineHandle fade = host->StartRoutine(fader->Fade(0, 1, 1));
    driver_.RunFrames(3);
    scene_.Destroy(o);
    driver_.RunFrames(4);
    EXPECT_FALSE(fade.IsRunning());
}

// ---- AlertDialogScript ----

// Stands in for the garage controller: notes the restore operations the
// dialogs call by name.
class GarageProbe : public engine::Component {
    ENGINE_CLASS(GarageProbe)
public:
    std::vector<std::string>* calls = nullptr;  // outlives the probe
    void SetOwnedColors() { calls->push_back("SetOwnedColors"); }
    void SetOwnedRims() { calls->push_back("SetOwnedRims"); }
};

const engine::ClassInfo& GarageProbe::StaticClass() {
    static const auto info = engine::DescribeClass<GarageProbe, engine::Component>("Garage", [](auto& c) {
        c.Operation("SetOwnedColors", &GarageProbe::SetOwnedColors);
        c.Operation("SetOwnedRims", &GarageProbe::SetOwnedRims);
    });
    return info;
}

// The application manager booted (so that dialogs find the garage through
// it), a garage stand-in, and a dialog window: a background sprite with an
// authored alpha, a price text, and an appear animation that slides the
// window in over one second.
class AlertDialogTest : public ::testing::Test {
protected:
    AlertDialogTest() : app_(apptest::ReturningPlayerStore()) {
        manager_ = &app_.Boot();
        garageObject_ = app_.GetScene().CreateObject("Garage(Clone)");
        auto* garage = garageObject_->AddComponent<GarageProbe>();
        garage->calls = &garageCalls_;
        manager_->garageScript = garage;
    }

    AlertDialogScript* MakeDialog(engine::SceneObject* parent = nullptr) {
        engine::Scene& scene = app_.GetScene();
        engine::SceneObject* window = scene.CreateObject("buyColor", parent);
        window->SetActive(false);  // authored closed
        background_ = window->AddComponent<engine::Sprite>();
        background_->SetColor(Color(0, 0, 0, 0.8f));
        price_ = window->AddComponent<engine::TextMesh>();  // beside the sprite: not faded
        engine::SceneObject* line = scene.CreateObject("line", window);
        line_ = line->AddComponent<engine::TextMesh>();
        line_->SetColor(Color(1, 1, 1, 1));
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = "appear";
        clip->length = 1;
        clip->curves.push_back({"", engine::AnimationClip::Property::LocalPosition, {{0, {0, -5, 0}}, {1, {0, 0, 0}}}});
        anim_ = window->AddComponent<engine::Animation>();
        anim_->clips.push_back(clip);
        auto* dialog = window->AddComponent<AlertDialogScript>();
        dialog->alertText = {price_, line_};
        return dialog;
    }
    void Open(AlertDialogScript* dialog) { dialog->Object().SetActive(true); }
    engine::HeadlessDriver& Driver() { return app_.Driver(); }
    float WindowY(AlertDialogScript* dialog) { return dialog->Object().GetTransform().LocalPosition().y; }

    apptest::App app_;
    X* manager_ = nullptr;
    engine::SceneObject* garageObject_ = nullptr;
    std::vector<std::string> garageCalls_;
    engine::Sprite* background_ = nullptr;
    engine::TextMesh* price_ = nullptr;
    engine::TextMesh* line_ = nullptr;
    engine::Animation* anim_ = nullptr;
};

TEST_F(AlertDialogTest, EveryOpeningIsOpaqueAndReplaysTheAppearAnimation) {
    AlertDialogScript* dialog = MakeDialog();
    Open(dialog);
    EXPECT_TRUE(anim_->IsPlaying("appear"));
    EXPECT_FLOAT_EQ(WindowY(dialog), -5);
    EXPECT_FLOAT_EQ(background_->GetColor().a, 0.8f);
    Driver().RunSeconds(0.5);
    EXPECT_GT(WindowY(dialog), -3);

    // Faded part way, closed and opened again: the authored alphas are back
    // and the animation starts over.
    dialog->Fader()->setAlpha(0.1f);
    dialog->CloseWindow();
    Open(dialog);
    EXPECT_FLOAT_EQ(background_->GetColor().a, 0.8f);
    EXPECT_FLOAT_EQ(line_->GetColor().a, 1);
    EXPECT_FLOAT_EQ(WindowY(dialog), -5);
    EXPECT_TRUE(anim_->IsPlaying("appear"));
}

// Every way a dialog goes away restores the saved paint, then the saved rims,
// once.
TEST_F(AlertDialogTest, EveryClosingRestoresTheSavedPaintThenRims) {
    struct Case {
        const char* name;
        std::function<void(AlertDialogScript&)> close;
        double runSeconds;
    };
    const Case cases[] = {
        {"CloseWindow", [](AlertDialogScript& d) { d.CloseWindow(); }, 0},
        {"close button by name",
         [](AlertDialogScript& d) { EXPECT_TRUE((*d.Class().FindOperation("CloseWindow"))(d, {})); }, 0},
        {"the garage deactivating it", [](AlertDialogScript& d) { d.Object().SetActive(false); }, 0},
        {"its parent deactivated", [](AlertDialogScript& d) { d.Object().Parent()->SetActive(false); }, 0},
        {"its own fade-out", [](AlertDialogScript& d) { d.StartRoutine(d.Hide(0.2f)); }, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* holder = app_.GetScene().CreateObject("dialogs");
        AlertDialogScript* dialog = MakeDialog(holder);
        Open(dialog);
        garageCalls_.clear();
        c.close(*dialog);
        Driver().RunSeconds(c.runSeconds);
        EXPECT_FALSE(dialog->Object().ActiveInHierarchy());
        EXPECT_EQ(garageCalls_, (std::vector<std::string>{"SetOwnedColors", "SetOwnedRims"}));
        // A closed dialog that is destroyed restores nothing more.
        app_.GetScene().DestroyImmediate(holder);
        EXPECT_EQ(garageCalls_.size(), 2u);
    }
}

// Without a live garage (in a run, on the way back from the garage, at
// shutdown) closing a dialog touches nothing.
TEST_F(AlertDialogTest, ClosingWithoutALiveGarageRestoresNothing) {
    struct Case {
        const char* name;
        std::function<void()> removeGarage;
    };
    const Case cases[] = {
        {"no garage", [this] { manager_->garageScript.Reset(); }},
        {"garage destroyed", [this] { app_.GetScene().DestroyImmediate(garageObject_); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlertDialogScript* dialog = MakeDialog();
        Open(dialog);
        garageCalls_.clear();
        c.removeGarage();
        dialog->CloseWindow();
        EXPECT_FALSE(dialog->Object().ActiveSelf());
        EXPECT_TRUE(garageCalls_.empty());
    }
}

TEST_F(AlertDialogTest, GarageBeingDestroyedWithAnOpenDialogRestoresNothing) {
    // The dialog below the garage root, open, when the root is destroyed.
    AlertDialogScript* dialog = MakeDialog(garageObject_);
    Open(dialog);
    garageCalls_.clear();
    app_.GetScene().Destroy(garageObject_);
    Driver().RunFrame();
    EXPECT_TRUE(garageCalls_.empty());
}

TEST_F(AlertDialogTest, FadeOutRunsOnRealTimeAndClosesAfterScaledTime) {
    AlertDialogScript* dialog = MakeDialog();
    Open(dialog);
    dialog->StartRoutine(dialog->Hide(0.3f));
    EXPECT_FLOAT_EQ(background_->GetColor().a, 0.8f);
    Driver().RunSeconds(0.2);
    EXPECT_TRUE(dialog->Object().ActiveSelf());
    EXPECT_LT(background_->GetColor().a, 0.8f * 0.6f);
    Driver().RunSeconds(0.15);
    EXPECT_FALSE(dialog->Object().ActiveSelf());

    // At time scale 0 the fade goes on but the dialog stays open.
    Open(dialog);
    X::SetTimeScale(app_.GetScene(), 0);
    dialog->StartRoutine(dialog->Hide(0.3f));
    Driver().RunSeconds(1);
    EXPECT_TRUE(dialog->Object().ActiveSelf());
    EXPECT_NEAR(background_->GetColor().a, 0, 1e-6);
}

// ---- ShowHideObject ----

constexpr Vec3 kLabelHome{0, 0, 0};
constexpr Vec3 kLabelShown{0, 2, 1};

// A label below a panel: the watched text with an authored alpha, and an
// icon beside it that fades with it.
class LabelTest : public FadingTest {
protected:
    ShowHideObject* MakeLabel() {
        engine::SceneObject* o = Node("checkpointLabel");
        o->SetActive(false);
        text_ = AddText(o, Color(1, 1, 0, 0.8f), "");
        icon_ = AddSprite(Node("icon", o), Color(1, 1, 1, 1));
        auto* label = o->AddComponent<ShowHideObject>();
        label->stringValue = text_;
        label->targetPosition = kLabelShown;
        o->SetActive(true);
        return label;
    }
    Vec3 Position(const ShowHideObject& label) const { return label.Object().GetTransform().LocalPosition(); }

    engine::TextMesh* text_ = nullptr;
    engine::Sprite* icon_ = nullptr;
};

// The label's movements as seen frame by frame over ten seconds, for texts
// that change at given times.
TEST_F(LabelTest, LabelShowsOnEveryChangeAndHidesAfterTheQuietTime) {
    struct Case {
        const char* name;
        std::vector<double> changes;        // seconds after creation
        std::vector<double> shownAt;        // arrivals at the shown position
        std::vector<double> hideStartsAt;   // leaving the shown position
        std::vector<double> homeAt;         // arrivals back home
    };
    const Case cases[] = {
        {"change while waiting after creation", {0.5}, {}, {}, {}},
        {"one change", {1.5}, {1.8}, {4.5}, {5.5}},
        // The show under way goes on; only the quiet time starts again.
        {"second change during the show", {1.5, 1.6}, {1.8}, {4.6}, {5.6}},
        {"second change while shown", {1.5, 3.0}, {1.8}, {6.0}, {7.0}},
        // A change during the hide starts a show from wherever the label is.
        {"change during the hide", {1.5, 5.0}, {1.8, 5.3}, {4.5, 8.0}, {9.0}},
    };
    // A frame and a little: the movements begin on the frame after the one
    // that saw the change.
    const double tolerance = 2.5 / 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowHideObject* label = MakeLabel();
        const double created = Now();
        std::size_t nextChange = 0;
        std::vector<double> shownAt, hideStartsAt, homeAt;
        Vec3 last = Position(*label);
        int changes = 0;
        while (Now() - created < 10) {
            if (nextChange < c.changes.size() && Now() - created >= c.changes[nextChange] - 1e-9) {
                text_->SetText("CHECKPOINT " + std::to_string(++changes));
                ++nextChange;
            }
            driver_.RunFrame();
            const double t = Now() - created;
            const Vec3 p = Position(*label);
            if (p == kLabelShown && last != kLabelShown) shownAt.push_back(t);
            if (p != kLabelShown && last == kLabelShown) hideStartsAt.push_back(t);
            if (p == kLabelHome && last != kLabelHome) homeAt.push_back(t);
            if (p == kLabelShown) {
                EXPECT_GE(text_->GetColor().a, 0.8f - 1e-5f) << "shown but not opaque at " << t;
            }
            if (t < 1.45) {
                EXPECT_FLOAT_EQ(text_->GetColor().a, 0.8f) << "the authored alpha changed at " << t;
            }
            last = p;
        }
        auto expectTimes = [&](const char* what, const std::vector<double>& seen, const std::vector<double>& want) {
            ASSERT_EQ(seen.size(), want.size()) << what;
            for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(seen[i], want[i], tolerance) << what << " " << i;
        };
        expectTimes("shown", shownAt, c.shownAt);
        expectTimes("hide starts", hideStartsAt, c.hideStartsAt);
        expectTimes("home", homeAt, c.homeAt);
        if (!c.homeAt.empty()) {
            EXPECT_LE(text_->GetColor().a, 0.8f * 0.02f) << "hidden but visible";
            EXPECT_LE(icon_->GetColor().a, 0.02f);
        }
        scene_.DestroyImmediate(&label->Object());
    }
}

TEST_F(LabelTest, ShowBeginsFromWhereTheLabelIsWithoutAJump) {
    ShowHideObject* label = MakeLabel();
    driver_.RunSeconds(1.5);
    text_->SetText("+10 s");
    driver_.RunSeconds(3.5);  // shown, quiet for 3 s, then half a second into the hide
    const Vec3 midHide = Position(*label);
    ASSERT_NE(midHide, kLabelShown);
    ASSERT_NE(midHide, kLabelHome);
    text_->SetText("+20 s");
    driver_.RunFrame();
    EXPECT_EQ(Position(*label), midHide) << "the show jumped";
    driver_.RunFrame();
    EXPECT_GT(Position(*label).y, midHide.y);
    EXPECT_LT(Position(*label).y, kLabelShown.y);
}

}  // namespace
