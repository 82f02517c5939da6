// Overtakes and combos of the run controller. The overtake scoring, the
// combo countdown and the pooled score texts and skid marks come with the
// overtake display; until then these do nothing.
#include "run/Game.h"

void Game::UpdateCombo() {}

void Game::Overtake() {}

BreakingSkid* Game::GetInactiveSkid() const { return nullptr; }
