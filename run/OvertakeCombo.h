// OvertakeCombo: what an overtake is worth. Each one fills the nitro tank
// by a step times the combo count (or, while nitro burns, lengthens the
// burn), restarts the combo countdown and shows a floating score text over
// the player's car. The run controller owns it; the combo fields and the
// pool of score texts are the controller's.
#pragma once

#include <string>

class Game;
class ScoreFade;

class OvertakeCombo {
public:
    explicit OvertakeCombo(Game& game) : game_(game) {}

    // The pooled score texts, under the 2D camera.
    void CreateScorePool();
    // The combo countdown of a frame, its gauge and its count.
    void Update();
    // The overtake trigger saw a car passed.
    void Overtake();
    // Shows the first free score text over the player's car, `depth` in
    // front of the 2D camera; null when all of them are showing.
    ScoreFade* ShowScoreText(float depth, const std::string& text);

private:
    Game& game_;  // the run controller that owns this combo
};
