// The garage tutorial's routine and windows; see GarageTutorial.h.
#include "garage/GarageTutorial.h"

#include <algorithm>
#include <string>

#include "app/X.h"
#include "ui/LString.h"

namespace {

// The garage tutorial's windows leave the game running.
constexpr float kGarageTimeScale = 1;
// The count-up takes fifty frames and one more that reaches the sum.
constexpr int kCountUpFrames = 50;

// Waits, in scaled seconds.
constexpr float kBeforeWelcome = 2;
constexpr float kShortPause = 0.2f;
constexpr float kInputOffBeforeLastWindow = 0.5f;

// The hidden objects shown on the way.
constexpr int kShownWithTheCoins = 3;


TutorialProperties Window(std::string_view text, engine::SceneObject* object, bool clickable, bool counts = true) {
    return TutorialProperties(std::string(text), object, clickable, kGarageTimeScale, counts);
}

}  // namespace

int CountUpCoins(int coins, int startingMoney) {
    return std::min(coins + startingMoney / kCountUpFrames, startingMoney);
}

std::vector<TutorialProperties> GarageWelcomeWindows() {
    return {Window(LString::TUTORIAL_7, nullptr, false), Window(LString::TUTORIAL_8, nullptr, false)};
}

std::vector<TutorialProperties> GarageCarWindows(const GarageTutorialTargets& t, bool buying) {
    std::vector<TutorialProperties> windows{Window(LString::TUTORIAL_9, t.nextCar, true)};
    if (buying)
        windows.insert(windows.end(), {Window(kTutorialNoText, t.lockedCar, true), Window(LString::TUTORIAL_10, t.buy, true),
                                       Window(kTutorialNoText, t.confirmBuy, true)});
    windows.insert(windows.end(), {Window(LString::TUTORIAL_11, nullptr, false),
                                   Window(LString::TUTORIAL_12, nullptr, false),
                                   Window(LString::TUTORIAL_13, t.play, true)});
    return windows;
}

TutorialProperties GarageLastWindow(const GarageTutorialTargets& t) { return Window(kTutorialNoText, t.last, true, false); }

namespace {
void OpenChain(X& x, const std::vector<TutorialProperties>& windows) {
    if (windows.empty()) return;
    if (windows.size() == 1) {
        x.AddTutorialScreen(windows.front());
        return;
    }
    x.AddTutorialScreen(windows.front(), std::vector<TutorialProperties>(windows.begin() + 1, windows.end()));
}
}  // namespace

engine::Routine GarageTutorialRoutine(X& x, GarageTutorialTargets targets, GarageTutorialHooks hooks) {
    co_await engine::WaitSeconds{kBeforeWelcome};
    OpenChain(x, GarageWelcomeWindows());
    co_await engine::WaitUntil{[&x] { return x.tutorialStep >= kGarageTutorialCarChoiceStep; }};
    co_await engine::WaitSeconds{kShortPause};
    if (hooks.showHidden) hooks.showHidden(kShownWithTheCoins);
    co_await engine::WaitSeconds{kShortPause};

    // The starting coins count up on the coin label, a step a frame.
    while (x.coins < kGarageTutorialStartingMoney) {
        x.coins = CountUpCoins(x.coins, kGarageTutorialStartingMoney);
        co_await engine::NextFrame{};
    }
    co_await engine::WaitSeconds{kShortPause};

    if (hooks.beforeCarChoice) hooks.beforeCarChoice();
    const bool buying = !x.playerCars[0].owned;
    OpenChain(x, GarageCarWindows(targets, buying));
    if (!buying) {
        // The purchase windows are left out; their steps pass once the car
        // has been chosen, so the chain still ends at the last step.
        co_await engine::WaitUntil{[&x] { return x.tutorialStep > kGarageTutorialCarChoiceStep; }};
        x.tutorialStep += kGarageTutorialPurchaseWindows;
    }
    co_await engine::WaitUntil{[&x] { return x.tutorialStep >= kGarageTutorialLastStep; }};
    x.EnableUIInput(false);
    co_await engine::WaitSeconds{kInputOffBeforeLastWindow};
    x.EnableUIInput(true);
    x.AddTutorialScreen(GarageLastWindow(targets));
}
