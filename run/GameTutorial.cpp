// The first run's tutorial of the run controller: the scripted routine and
// its traffic come with the tutorial; until then the routine ends at once.
#include "run/Game.h"

engine::Routine Game::Tutorial() { co_return; }

void Game::AddTutorialTraffic(int /*lane*/, float /*dist*/) {}
