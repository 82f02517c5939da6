// Race against opponents of the run controller: the race position is
// counted here; the opponents, their pool, the progress bar and the finish
// come with the race and do nothing until then.
#include "run/Game.h"

#include "platform/scene_object.h"
#include "vehicles/Wehicle.h"

void Game::CreateOpponentPool() {}

void Game::AddOpponents() {}

void Game::AddOpponent(int /*lane*/, float /*speed*/) {}

void Game::InitRaceProgress() {}

void Game::UpdateRaceProgress() {}

void Game::UpdateRace() {}

int Game::GetPlayerRacePosition() const {
    // One place back for every active opponent strictly ahead of the player.
    const float z = player ? player->GetTransform().Position().z : 0.0f;
    int position = 1;
    for (const Wehicle* opponent : opponentPool)
        if (opponent && opponent->Object().ActiveInHierarchy() && opponent->GetTransform().Position().z > z) ++position;
    return position;
}

std::string Game::GetPosText() const {
    static constexpr const char* kPlaces[] = {"1st", "2nd", "3rd", "4th", "5th"};
    const int position = GetPlayerRacePosition();
    return position >= 1 && position <= 5 ? kPlaces[position - 1] : "";
}

bool Game::IsOpponentActive() const {
    for (const Wehicle* opponent : opponentPool)
        if (opponent && opponent->Object().ActiveInHierarchy()) return true;
    return false;
}
