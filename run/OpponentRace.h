// OpponentRace: a league race. Four opponents start level with the player,
// the race position shows as "1st" to "5th", crossing the race distance
// ends the run, and the progress bar carries a marker per car. The run
// controller owns it; the opponent pool, the race distance and the bar's
// objects are the controller's fields.
#pragma once

#include <array>
#include <string>
#include <vector>

class Game;

class OpponentRace {
public:
    explicit OpponentRace(Game& game) : game_(game) {}

    // The four opponents of the league, put away until they start.
    void CreateOpponentPool();
    // The pool and the league's four opponents beside the player.
    void AddOpponents();
    // One opponent in that lane at about that target speed.
    void AddOpponent(int lane, float speed);
    // The race's start and finish lines and its progress bar shown.
    void ShowRaceObjects();
    // The five markers of the progress bar: its first five children.
    void InitRaceProgress();
    // The markers of this frame.
    void UpdateRaceProgress();
    // The race step of a frame: the finish and the position shown.
    void UpdateRace();
    // 1 plus the active opponents ahead of the player.
    int PlayerPosition() const;
    // "1st" to "5th"; empty for anything else.
    std::string PositionText() const;
    // "1st" to "5th" in the current language ("1." in German, "1er" in
    // French, "1º" in Spanish, Portuguese and Italian).
    void MakePlaceTexts();
    bool AnyOpponentActive() const;
    // An active opponent in that lane is less than 5 (in z) from `spawnZ`.
    bool OpponentNear(int lane, float spawnZ) const;

    static constexpr int kPlaceTexts = 5;

private:
    Game& game_;                                     // the run controller that owns this race
    std::array<std::string, kPlaceTexts> placeTexts_;  // the texts of places 1 to 5, looked up once
    std::vector<int> freeCars_;                      // scratch: pool slots of the opponents off the road
};
