// Traffic and barrier spawning of the run controller.
#include "run/Game.h"

void Game::UpdateTraffic() {}
int Game::GetNumOfFrontTraffic() const { return 0; }
void Game::AddTraffic() {}
void Game::AddBarrier() {}
bool Game::IsOpponentInSpawnZone(int) const { return false; }
float Game::SpawnZ() const { return 3 * segmentLength - cameraOffset + distanceTraveled; }
