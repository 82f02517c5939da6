// ResultScreen: the screen that closes a run. The run controller fills its
// three result fields and activates the screen's parent; from then on the
// screen works alone. When it starts it works out what to show, pays the
// reward into the profile and keeps a new best endless distance (once per
// run, before anything moves), then presents the results with fades,
// count-up numbers and a pulse of the total, all on real time, while the
// game world behind it slows down to a stop.
//
// Two layouts: the endless one (distance, checkpoint bonus, overtake bonus,
// total coins; retry and garage buttons) and the race one (league title and
// medal, finishing place, race time, prize; garage button only). Chase and
// barrier runs use the endless layout and pay its bonuses.
#pragma once

#include <array>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace engine {
class SceneObject;
class Sprite;
class TextMesh;
class Transform;
}  // namespace engine

class AlphaControl;
class Game;
class X;
struct RunRecording;

// The four endless numbers of a run.
struct EndlessResults {
    int distance = 0;          // whole units, halves to the even neighbour
    int checkpointBonus = 0;   // 100 + 110 + 120 + ... one term per checkpoint
    int overtakeBonus = 0;     // 5 coins per overtake
    int totalCoins = 0;        // the two bonuses; the distance pays nothing

    static EndlessResults From(float distanceTraveled, int checkpoints, int overtakes);
};

// The distance of a run in whole units, halves to the even neighbour.
int RoundedDistance(float distanceTraveled);
// "st", "nd", "rd" for places 1 to 3, "th" for any other.
const char* PlaceSuffix(int place);
// The suffix of a place in the current language ("st" in English, "." in
// German, "er" or "e" in French, "º" in Spanish, Portuguese and Italian),
// from the texts ORDINAL_1, ORDINAL_2, ORDINAL_3 and ORDINAL_OTHER; the
// English suffix when the texts have none.
std::string LocalizedPlaceSuffix(engine::Scene& scene, int place);

class ResultScreen : public engine::Component {
    ENGINE_CLASS(ResultScreen)
public:
    // Timing of the presentation, in seconds of real time.
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kCountUpStepSeconds = 0.02f;
    static constexpr float kPulseStepSeconds = 0.02f;
    // The total grows by this much per step up to this scale, then shrinks
    // back to 1; the screen shakes by up to this much (units) meanwhile.
    static constexpr float kPulseScaleStep = 0.05f;
    static constexpr float kPulseScale = 1.2f;
    static constexpr float kShakeAmplitude = 0.02f;
    // The world slows down by this share per second of real time.
    static constexpr float kTimeScaleDecayPerSecond = 3.0f;

    // ---- Authored ----
    engine::TextMesh* totalDistance = nullptr;  // reset to "0" when the screen starts
    engine::TextMesh* totalCoins = nullptr;     // reset to "0" when the screen starts
    engine::Sprite* resultIcon = nullptr;       // the league medal of the race layout
    engine::SceneObject* endlessValues = nullptr;  // the values of the endless layout
    // Its children "league/title", "position/value", "position/value2",
    // "time/value" and "total/value" carry text meshes.
    engine::SceneObject* raceValues = nullptr;
    AlphaControl* bgAlpha = nullptr;  // fader of the dimmed background
    std::array<engine::TextMesh*, 4> txtAnimatedValues{};  // the four texts that count up
    std::array<int, 4> iAnimatedValues{};  // computed when the screen starts
    std::vector<AlphaControl*> resultTableAlpha;  // faders of the table's rows, faded in together
    std::array<AlphaControl*, 4> resultValuesAlpha{};  // faders of the four counted values
    AlphaControl* btnRetryAlpha = nullptr;  // fader of the retry button
    AlphaControl* btnGarageAlpha = nullptr;  // fader of the garage button
    AlphaControl* btnWatchAlpha = nullptr;  // fader of the watch button (hidden when there is nothing to watch)
    engine::Transform* tTotal = nullptr;  // the total that pulses

    // ---- What the screen worked out (for inspection) ----
    int RacePlace() const { return racePlace; }
    int RacePrize() const { return racePrize; }
    bool RewardPaid() const { return rewardPaid; }

    // Count-up of a text from `startValue` to `targetValue`: after
    // `startDelay`, steps of 0.02 s of real time for `duration`, the last
    // number shown being the target rounded down.
    engine::Routine AnimateText(engine::TextMesh* text, float startValue, float targetValue, float startDelay,
                                float duration);

    // Watches the run just driven once more (the watch button; W or a
    // controller's Y once the button shows).
    void Watch();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    X* App() const;
    Game* RunController() const;
    // The endless layout serves every mode but the race.
    bool RaceLayout() const;
    // Enter or Space (a controller's A) presses the first button that has
    // faded in fully: retry, else the garage. Returns whether one was pressed.
    bool PressShownButton();
    // The recording the watch button plays, or null when there is none;
    // not `complete`: one that will be there when the run's last frame is recorded.
    const RunRecording* RunToWatch(bool complete) const;

    void InitValues();
    void RestTextMeshValues();
    void StartAnimations();
    void AddReward();
    void UpdateRecord();
    engine::Routine AnimateEndless();
    engine::Routine AnimateRace();
    engine::Routine PulseTotal();
    void Fade(AlphaControl* fader);
    void Shake(float amplitude);

    engine::Vec3 originalPos;  // local position at creation: the rest of the shake
    int racePlace = 0;  // the player's place in the race, from 1 (0: not a race)
    int racePrize = 0;  // coins won for that place
    bool rewardPaid = false;  // the run's coins have been added to the balance
};
