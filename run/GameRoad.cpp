// Road streaming of the run controller: laying pooled segments ahead and
// planning the roadside biomes.
#include "run/Game.h"

void Game::AddSegment() {}
void Game::GenerateBiomeIfNeeded() {}
std::vector<Biome> Game::GetNewBiomeList(Biome) { return {}; }
