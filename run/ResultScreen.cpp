// ResultScreen: the numbers, the reward and the record, and the timed
// presentation of both layouts.
#include "run/ResultScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/ProfileKeys.h"
#include "app/Texts.h"
#include "app/Coins.h"
#include "app/X.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui/press_target.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_mesh.h"
#include "run/Game.h"
#include "run/ReplayRecorder.h"
#include "run/ReplayViewer.h"
#include "ui/AlphaControl.h"
#include "ui/LString.h"
#include "ui/RunTextIds.h"
#include "ui/ModeIcons.h"
#include "ui/MenuKeys.h"

namespace {

// Checkpoint bonus: the first checkpoint pays 100, each later one 10 more.
constexpr int kFirstCheckpointBonus = 100;
constexpr int kCheckpointBonusStep = 10;
constexpr int kCoinsPerOvertake = 5;

// Waits of the endless presentation.
constexpr float kAfterBackground = 0.2f;
constexpr float kAfterTable = 0.2f;
constexpr float kBeforeValues = 0.1f;
constexpr float kBetweenValues = 0.1f;
constexpr float kValueCountDelayStep = 0.15f;
constexpr float kValueCountSeconds = 0.3f;
constexpr float kBeforeTotalCount = 0.88f;
constexpr float kTotalCountSeconds = 0.2f;
constexpr float kAfterPulse = 0.8f;
constexpr float kBetweenButtons = 0.2f;
// Waits of the race presentation.
constexpr float kRaceAfterTable = 0.5f;
constexpr float kRaceAfterValues = 0.2f;

// The total turns from white to this orange as it grows.
constexpr engine::Color kPulseColor{1.0f, 0.6666667f, 0.0f, 1.0f};

// The title of each league, by league - 1.
constexpr std::string_view kLeagueTitles[] = {LString::BRONZE_RACE, LString::SILVER_RACE, LString::GOLD_RACE,
                                             LString::PLATINUM_RACE};

// Gives null for a missing root, child or text component. SetText accepts that null, so a layout
// lacking one of the named children simply leaves that text out.
engine::TextMesh* TextAt(engine::SceneObject* root, std::string_view path) {
    engine::SceneObject* o = root ? root->FindChild(path) : nullptr;
    return o ? o->GetComponent<engine::TextMesh>() : nullptr;
}

void SetText(engine::TextMesh* text, const std::string& value) {
    if (text) text->SetText(value);
}

// The prize of a place in a league, 0 outside the table.
int PrizeFor(const X& x, int league, int place) {
    // League and place both count from 1 while the table counts from 0, so this test must come
    // before the lookup. A place of 0 or a league of 0 pays nothing.
    if (league < 1 || league > kLeagueCount || place < 1 || place > kRacePlaces) return 0;
    return x.racePrize[league - 1][place - 1];
}

}  // namespace

// Both the number on the screen and the stored record go through here, so the two agree. In the
// default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
int RoundedDistance(float distanceTraveled) { return static_cast<int>(std::lrint(distanceTraveled)); }

const char* PlaceSuffix(int place) {
    switch (place) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

std::string LocalizedPlaceSuffix(engine::Scene& scene, int place) {
    static constexpr std::string_view kIds[] = {run_texts::ORDINAL_1, run_texts::ORDINAL_2, run_texts::ORDINAL_3};
    // The range test keeps the index inside kIds; place 0 or 4 takes ORDINAL_OTHER.
    std::string suffix = LookUpText(scene, place >= 1 && place <= 3 ? kIds[place - 1] : run_texts::ORDINAL_OTHER);
    return suffix.empty() ? std::string(PlaceSuffix(place)) : suffix;
}

EndlessResults EndlessResults::From(float distanceTraveled, int checkpoints, int overtakes) {
    EndlessResults r;
    r.distance = RoundedDistance(distanceTraveled);
    // 100 + 110 + 120 + ... for n terms.
    const int n = checkpoints;
    // For n = 3 this is 300 + 10 * 3 * 2 / 2 = 330, the same as 100 + 110 + 120. The division
    // comes last and n * (n - 1) is even, so nothing is lost to integer rounding; n = 0 gives 0.
    r.checkpointBonus = kFirstCheckpointBonus * n + kCheckpointBonusStep * n * (n - 1) / 2;
    r.overtakeBonus = kCoinsPerOvertake * overtakes;
    // With 3 checkpoints and 4 overtakes: 330 + 20 = 350.
    r.totalCoins = r.checkpointBonus + r.overtakeBonus;
    return r;
}

const engine::ClassInfo& ResultScreen::StaticClass() {
    static const auto info = engine::DescribeClass<ResultScreen, engine::Component>("ResultScreen", [](auto& c) {
        c.Field("racePlace", &ResultScreen::racePlace);
        c.Field("racePrize", &ResultScreen::racePrize);
        c.Field("rewardPaid", &ResultScreen::rewardPaid);
        c.Operation("Watch", &ResultScreen::Watch);
        // Reads the computed number in slot 0, not the text on the screen, so it holds the final
        // distance while the count-up is still running. The race layout does not fill these slots.
        c.Field("distance", std::function<engine::FieldValue(const ResultScreen&)>(
                                [](const ResultScreen& s) { return std::int64_t{s.iAnimatedValues[0]}; }));
        // Slot 3 is the total; the member named totalCoins is a text mesh, not this number.
        c.Field("totalCoins", std::function<engine::FieldValue(const ResultScreen&)>(
                                  [](const ResultScreen& s) { return std::int64_t{s.iAnimatedValues[3]}; }));
    });
    return info;
}

X* ResultScreen::App() const { return X::Instance(GetScene()); }

Game* ResultScreen::RunController() const {
    X* x = App();
    if (Game* game = x ? x->GameScript() : nullptr) return game;
    // A screen shown without the manager knowing the run: the run it sits in.
    return Object().GetComponentInParent<Game>();
}

// Without the app object this is false, so the screen falls back to the endless layout.
bool ResultScreen::RaceLayout() const {
    const X* x = App();
    return x && x->gameMode == RaceMode::RACE;
}

// ---- Set-up and start ----

void ResultScreen::OnCreate() {
    // Shake offsets from this position and PulseTotal returns to it, so it has to be stored before
    // anything moves the screen.
    originalPos = GetTransform().LocalPosition();
    // Each fader's lists are set up before its first setAlpha. The background is only prepared
    // here: the endless branch below clears it, while the race layout never fades it in and so
    // leaves its alpha alone.
    for (AlphaControl* fader : {bgAlpha, btnRetryAlpha, btnGarageAlpha, btnWatchAlpha})
        if (fader) fader->initLists();
    for (AlphaControl* fader : {btnRetryAlpha, btnGarageAlpha, btnWatchAlpha})
        if (fader) fader->setAlpha(0);
    for (AlphaControl* fader : resultTableAlpha)
        if (fader) {
            fader->initLists();
            fader->setAlpha(0);
        }
    for (AlphaControl* fader : resultValuesAlpha)
        if (fader) {
            fader->initLists();
            fader->setAlpha(0);
        }

    if (!RaceLayout()) {
        if (raceValues) raceValues->SetActive(false);
        // The background fades in from clear; without this it would show at
        // full strength for the one frame before the fade begins.
        if (bgAlpha) bgAlpha->setAlpha(0);
    } else {
        // Deactivating the retry button also takes it out of PressShownButton, which then goes on
        // to the garage button.
        if (btnRetryAlpha) btnRetryAlpha->Object().SetActive(false);
        // Hidden only for now: AnimateRace switches it on once the table has had its time to fade
        // in.
        if (raceValues) raceValues->SetActive(false);
        if (endlessValues) endlessValues->SetActive(false);
    }
}

void ResultScreen::OnFirstFrame() {
    // Asks with `false` because the recording may not be closed yet on this frame. A button
    // deactivated here stays out of reach of the W key too, even though the presentation still
    // fades it.
    if (btnWatchAlpha && !RunToWatch(false)) btnWatchAlpha->Object().SetActive(false);
    // Must come before StartAnimations, which pays out the prize and total worked out here.
    InitValues();
    RestTextMeshValues();
    StartAnimations();
}

void ResultScreen::InitValues() {
    X* x = App();
    Game* game = RunController();
    if (!x || !game) return;
    if (RaceLayout()) {
        racePlace = game->GetPlayerRacePosition();
        racePrize = PrizeFor(*x, x->league, racePlace);
        // A watched run shows the prize its driving won, before the win lowered the table.
        if (const ReplayViewer* viewer = ReplayViewer::Find(GetScene()); viewer && viewer->Watching())
            racePrize = viewer->ShownPrize();
        // Guards the index into kLeagueTitles; outside the leagues the title is blanked and the
        // icon keeps its sprite.
        if (x->league >= 1 && x->league <= kLeagueCount) {
            if (resultIcon) resultIcon->SetSprite(LeagueMedalSprite(x->league));
            SetText(TextAt(raceValues, "league/title"), LookUpText(GetScene(), kLeagueTitles[x->league - 1]));
        } else {
            SetText(TextAt(raceValues, "league/title"), "");
        }
        SetText(TextAt(raceValues, "position/value"), std::to_string(racePlace));
        SetText(TextAt(raceValues, "position/value2"), LocalizedPlaceSuffix(GetScene(), racePlace));
        SetText(TextAt(raceValues, "time/value"), X::FormatFloatToRaceTime(game->raceDuration));
        SetText(TextAt(raceValues, "total/value"), std::to_string(racePrize));
    } else {
        // The overtake count arrives in resultNitroCollected, which From pays at 5 coins each.
        const EndlessResults r =
            EndlessResults::From(game->resultDistanceTraveled, game->resultCheckpoints, game->resultNitroCollected);
        // The slot order is shared: txtAnimatedValues and resultValuesAlpha use the same indices,
        // AddReward pays slot 3 and the inspection fields read slots 0 and 3. Reordering one means
        // reordering all.
        iAnimatedValues = {r.distance, r.checkpointBonus, r.overtakeBonus, r.totalCoins};
    }
}

void ResultScreen::RestTextMeshValues() {
    SetText(totalCoins, "0");
    SetText(totalDistance, "0");
}

void ResultScreen::StartAnimations() {
    // Everything the run's end changes in the profile, as one transaction:
    // a race's place and time, its win flag and prize, the coins of an
    // endless run and its best distance.
    if (X* x = App()) {
        X::ProfileChange change(*x);
        if (Game* game = RunController()) game->WriteRaceResult();
        AddReward();
        UpdateRecord();
        // Committed before the presentation starts, so leaving the screen halfway through the
        // animation does not cost the player the reward.
        change.Commit();
    }
    StartRoutine(RaceLayout() ? AnimateRace() : AnimateEndless());
}

// ---- Reward and record ----

void ResultScreen::AddReward() {
    X* x = App();
    // A second call pays nothing. When the app or the run is missing the flag stays unset, since
    // nothing was paid.
    if (!x || !RunController() || rewardPaid) return;
    rewardPaid = true;
    engine::PreferenceStore& prefs = GetScene().Prefs();
    const int paid = RaceLayout() ? racePrize : iAnimatedValues[3];
    RunController()->stats.rewardPaid = true;
    RunController()->stats.coinsPaid = paid;
    if (!RaceLayout()) {
        x->coins = AddCoins(x->coins, iAnimatedValues[3]);
    } else {
        // The prize was read before a win lowers the league's prizes.
        x->coins = AddCoins(x->coins, racePrize);
        // The win is stored and the table updated only after the balance was raised. racePrize is
        // this screen's own copy, so the number shown does not follow the table.
        if (racePlace == 1) {
            X::SaveSetBool(prefs, profile_keys::LeagueWinKey(x->league), true);
            x->UpdateRacePrize();
        }
    }
    prefs.SetInt(profile_keys::kCoins, x->coins);
}

void ResultScreen::UpdateRecord() {
    X* x = App();
    Game* game = RunController();
    // Narrower than the layout test: chase and barrier runs share the endless layout but must not
    // touch the endless record.
    if (!x || !game || x->gameMode != RaceMode::ENDLESS) return;
    const int distance = RoundedDistance(game->resultDistanceTraveled);
    // Compares rounded distances, and a tie is no record. With a best of 1200, a run of 1200.4
    // changes nothing and one of 1200.6 stores 1201.
    if (distance <= x->bestScoreMode0) return;
    x->bestScoreMode0 = distance;
    GetScene().Prefs().SetInt(profile_keys::kBestScoreEndless, distance);
}

// ---- Presentation ----

void ResultScreen::Fade(AlphaControl* fader) {
    // Runs as a routine of its own, so the caller goes on at once and several fades can overlap.
    if (fader) StartRoutine(fader->Fade(0, 1, kFadeSeconds));
}

void ResultScreen::Shake(float amplitude) {
    engine::Random& random = GetScene().GetRandom();
    const float r1 = random.Range(-amplitude, amplitude);
    const float r2 = random.Range(-amplitude, amplitude);
    // Offsets from the stored rest position, not the current one; otherwise the shakes would add
    // up and the screen would drift.
    GetTransform().SetLocalPosition({originalPos.x + r1, originalPos.y + r2, originalPos.z});
}

engine::Routine ResultScreen::AnimateEndless() {
    Fade(bgAlpha);
    // The waits here use unscaled time because OnFrame is bringing the time scale down to a stop;
    // scaled waits would stretch out and stall.
    co_await X::WaitForUnscaledSeconds(kAfterBackground);
    for (AlphaControl* fader : resultTableAlpha) Fade(fader);
    co_await X::WaitForUnscaledSeconds(kAfterTable);
    co_await X::WaitForUnscaledSeconds(kBeforeValues);

    // Every number but the total counts up beside its fade, one after another.
    for (int i = 0; i < 3; ++i) {
        Fade(resultValuesAlpha[i]);
        // The delay grows with i on top of the 0.1 s between passes, so the counts begin about
        // 0.15, 0.40 and 0.65 s after the loop starts. At 0.3 s each, neighbours overlap slightly.
        StartRoutine(AnimateText(txtAnimatedValues[i], 0, static_cast<float>(iAnimatedValues[i]),
                                 static_cast<float>(i + 1) * kValueCountDelayStep, kValueCountSeconds));
        co_await X::WaitForUnscaledSeconds(kBetweenValues);
    }
    Fade(resultValuesAlpha[3]);
    // The loop took about 0.3 s, so the total starts near 1.18 s, after the third count has ended
    // at about 0.95 s.
    co_await X::WaitForUnscaledSeconds(kBeforeTotalCount);

    // Started rather than awaited, so the total counts up while PulseTotal grows it.
    StartRoutine(AnimateText(txtAnimatedValues[3], 0, static_cast<float>(iAnimatedValues[3]), 0, kTotalCountSeconds));
    co_await PulseTotal();
    co_await X::WaitForUnscaledSeconds(kAfterPulse);

    Fade(btnRetryAlpha);
    co_await X::WaitForUnscaledSeconds(kBetweenButtons);
    Fade(btnGarageAlpha);
    co_await X::WaitForUnscaledSeconds(kBetweenButtons);
    Fade(btnWatchAlpha);
    co_await engine::NextFrame{};
}

engine::Routine ResultScreen::PulseTotal() {
    if (tTotal) {
        engine::TextMesh* total = txtAnimatedValues[3];
        const engine::Color white = engine::Color::White();
        // Grow, turning orange and shaking the screen.
        while (tTotal->LocalScale().x < kPulseScale) {
            co_await X::WaitForUnscaledSeconds(kPulseStepSeconds);
            const float x = tTotal->LocalScale().x + kPulseScaleStep;
            tTotal->SetLocalScale({x, x, x});
            Shake(kShakeAmplitude);
            // Runs from 0 at scale 1 to 1 at kPulseScale: at 1.1 it is one half, giving green 0.83
            // and blue 0.5. The clamp covers a last step that overshoots.
            const float f = engine::Clamp01((x - 1.0f) / (kPulseScale - 1.0f));
            if (total)
                total->SetColor(engine::Color(white.r + (kPulseColor.r - white.r) * f,
                                              white.g + (kPulseColor.g - white.g) * f,
                                              white.b + (kPulseColor.b - white.b) * f,
                                              white.a + (kPulseColor.a - white.a) * f));
        }
        // Shrink back, still shaking; the colour stays.
        while (tTotal->LocalScale().x > 1.0f) {
            co_await X::WaitForUnscaledSeconds(kPulseStepSeconds);
            const float x = tTotal->LocalScale().x - kPulseScaleStep;
            tTotal->SetLocalScale({x, x, x});
            Shake(kShakeAmplitude);
        }
    }
    // Removes the offset left by the last shake.
    GetTransform().SetLocalPosition(originalPos);
}

engine::Routine ResultScreen::AnimateRace() {
    for (AlphaControl* fader : resultTableAlpha) Fade(fader);
    co_await X::WaitForUnscaledSeconds(kRaceAfterTable);
    // The texts were filled in by InitValues, so the whole group appears finished, without a
    // count-up.
    if (raceValues) raceValues->SetActive(true);
    co_await X::WaitForUnscaledSeconds(kRaceAfterValues);
    Fade(btnGarageAlpha);
    co_await X::WaitForUnscaledSeconds(kBetweenButtons);
    Fade(btnWatchAlpha);
    co_await engine::NextFrame{};
}

engine::Routine ResultScreen::AnimateText(engine::TextMesh* text, float startValue, float targetValue,
                                          float startDelay, float duration) {
    auto show = [text](float value) {
        if (text) text->SetText(std::to_string(static_cast<long long>(std::floor(value))));
    };
    float t = 0;
    show(startValue);
    co_await X::WaitForUnscaledSeconds(startDelay);
    // Two movements are combined: v climbs by a hundredth of the target per step, and the number
    // shown is blended from v toward the target as time passes. For a target of 350 over 0.3 s the
    // first pass has v = 3.5 and t = 0.02, and shows 26.
    const float step = targetValue * 0.01f;
    float v = startValue;
    while (t <= duration) {
        v = std::min(v + step, targetValue);
        // Advanced before the number is shown, so the last pass has t beyond the duration, the
        // blend weight clamps to 1 and the count ends on the target.
        t += kCountUpStepSeconds;
        co_await X::WaitForUnscaledSeconds(kCountUpStepSeconds);
        show(v + (targetValue - v) * engine::Clamp01(t / duration));
    }
}

// ---- The world slows down ----

void ResultScreen::OnFrame() {
    engine::Scene& scene = GetScene();
    const float scale = scene.GetTime().TimeScale();
    // Unscaled time keeps the slowdown steady while the scale itself falls. At 60 frames per
    // second k is 0.05, so the scale goes 1, 0.95, 0.9025. The clamp stops a frame longer than a
    // third of a second from pushing it below zero.
    const float k = engine::Clamp01(kTimeScaleDecayPerSecond * scene.GetTime().UnscaledDeltaTime());
    X::SetTimeScale(scene, scale + (0.0f - scale) * k);

    // The keyboard and a controller reach the buttons too.
    const engine::Input& input = scene.GetInput();
    if (menu_keys::Confirm(input)) PressShownButton();
    if (input.GetKeyDown(engine::Key::W) || input.GetKeyDown(engine::Key::PadNorth)) {
        // The same test as in PressShownButton: active and fully faded in, so an early key press
        // does not skip the results.
        if (btnWatchAlpha && btnWatchAlpha->Object().ActiveInHierarchy() && btnWatchAlpha->GetAlpha() >= 1.0f) Watch();
    }
}

// ---- Watching the run again ----

const RunRecording* ResultScreen::RunToWatch(bool complete) const {
    const Game* game = RunController();
    const auto* recorder = game ? game->Object().GetComponent<ReplayRecorder>() : nullptr;
    const ReplayViewer* viewer = ReplayViewer::Find(GetScene());
    if (!recorder || !viewer) return nullptr;
    // The results of a watched run offer it once more.
    if (recorder->Replaying()) {
        const RunRecording* watched = viewer->Watched();
        return watched && viewer->CanWatch(*watched) ? watched : nullptr;
    }
    // The recorder may close the recording a frame after the screen starts.
    if (complete ? !recorder->Closed() : !recorder->RecordsWhole()) return nullptr;
    // The returned pointer refers to a recording held elsewhere; callers only borrow it.
    const RunRecording& recording = recorder->Recording();
    // Before the run's last frame, what it had so far tells the settings it was driven with.
    return viewer->CanWatch(recording) || (!complete && recording.FrameCount() == 0) ? &recording : nullptr;
}

void ResultScreen::Watch() {
    ReplayViewer* viewer = ReplayViewer::Find(GetScene());
    // Asked again with `true`: the button may have been offered before the recording was closed,
    // and until then a press does nothing.
    const RunRecording* recording = RunToWatch(true);
    if (!viewer || !recording) return;
    // The prize goes along because a win may have lowered the table since; when a watched run
    // ends, InitValues takes the figure from the viewer instead.
    viewer->Watch(*recording, racePrize);
}

bool ResultScreen::PressShownButton() {
    for (AlphaControl* fader : {btnRetryAlpha, btnGarageAlpha}) {
        if (!fader || !fader->Object().ActiveInHierarchy() || fader->GetAlpha() < 1.0f) continue;
        // The first ready button decides the result, even if its press returns false. A fader
        // without a press target is passed over for the next one.
        if (auto* button = fader->Object().GetComponentInChildren<engine::PressTarget>()) return button->Press();
    }
    return false;
}
