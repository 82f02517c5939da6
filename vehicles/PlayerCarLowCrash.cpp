// PlayerCarLow: the end of the run after a fatal crash. The crash sound
// plays at once, the pause button goes away (and pausing is refused from
// then on), and the run controller ends the run half a second later, so the
// player sees the car slide into the wreck first.
#include "app/X.h"
#include "platform/scene_object.h"
#include "vehicles/RunContext.h"
#include "vehicles/PlayerCarLow.h"

namespace {
constexpr float kGameOverDelaySeconds = 0.5f;
constexpr float kCrashVolume = 1;
}  // namespace

void PlayerCarLow::CollisionGameOver() {
    if (gameOver) return;
    if (game) game->HidePauseButton();
    const X* app = App();
    if (app && app->sounds && game) audioSource.PlayOneShot(game->CarHitSound(), kCrashVolume);
    StartRoutine(GameOver());
}

engine::Routine PlayerCarLow::GameOver() {
    gameOver = true;
    co_await engine::WaitSeconds{kGameOverDelaySeconds};
    if (game) game->EndRunByCrash();
}
