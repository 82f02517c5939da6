// Police chase of the run controller. The wanted meter's police call, the
// busted bar and the sirens come with the police; until then these do
// nothing and no police car is ever on the road.
#include "run/Game.h"

void Game::UpdatePolice() {}

void Game::AddPolice() {}

bool Game::IsPoliceActive() const { return false; }
