// The guided first visit to the garage, as far as it stands on its own: the
// routine that shows its windows one after another, waits for the player's
// progress through the manager's tutorial step and counts the starting coins
// up, and the windows it shows. The garage hands it the objects the windows
// point at and does its own part of each step through the hooks.
#pragma once

#include <functional>
#include <vector>

#include "platform/routine.h"
#include "app/TutorialProperties.h"

namespace engine {
class SceneObject;
}  // namespace engine
class X;

// The coins a new player is given in the garage.
inline constexpr int kGarageTutorialStartingMoney = 4253;
// The step the garage tutorial starts at, and the one its last window closes at.
inline constexpr int kGarageTutorialFirstStep = 20;
inline constexpr int kGarageTutorialLastStep = 29;
// The step of the car choice: the welcome windows have been read.
inline constexpr int kGarageTutorialCarChoiceStep = 22;
// The windows of the purchase (the locked car, buy, yes), left out when the
// player owns the first car already.
inline constexpr int kGarageTutorialPurchaseWindows = 3;

// One frame of the count-up: a fiftieth of the starting money more (whole
// coins), never past it.
int CountUpCoins(int coins, int startingMoney);

// The objects the windows point at.
struct GarageTutorialTargets {
    engine::SceneObject* nextCar = nullptr;    // the next-car selector
    engine::SceneObject* lockedCar = nullptr;  // the locked car's price overlay
    engine::SceneObject* buy = nullptr;        // the first authored object: the buy button
    engine::SceneObject* confirmBuy = nullptr; // the second: the purchase dialog's yes
    engine::SceneObject* last = nullptr;       // the third: what the last window points at
    engine::SceneObject* play = nullptr;       // the play button
};

// The garage's part of the steps.
struct GarageTutorialHooks {
    // Shows one of the objects hidden for the first visit.
    std::function<void(int entry)> showHidden;
    // Before the car choice: no car selected (in the manager and the garage)
    // and the next-car selector shown.
    std::function<void()> beforeCarChoice;
};

// The welcome: two windows that need only a confirmation.
std::vector<TutorialProperties> GarageWelcomeWindows();
// Choosing and buying the first car and starting a run: seven windows
// (four without `buying`: a first car of the player's own is only chosen).
std::vector<TutorialProperties> GarageCarWindows(const GarageTutorialTargets& targets, bool buying = true);
// The last window, which does not count as a step.
TutorialProperties GarageLastWindow(const GarageTutorialTargets& targets);

// The routine; start it on the garage, which it does not outlive. It reads
// the player's first car when the choice comes: one they own already is not
// sold to them again.
engine::Routine GarageTutorialRoutine(X& x, GarageTutorialTargets targets, GarageTutorialHooks hooks);
