// RunTutorial: a new player's first run, an endless run with a script: it
// places three cars, asks for nitro, sends a police car and puts up a road
// block, and opens the tutorial windows that the overtaking trigger's
// contacts call for. The run controller owns it and starts it at setup;
// the tutorial step itself lives on the application manager.
#pragma once

#include "platform/routine.h"

class Game;

// What reached the player's overtaking trigger, for the run tutorial.
enum class TutorialContactKind { Traffic, Police, RoadBlock };

class RunTutorial {
public:
    explicit RunTutorial(Game& game) : game_(game) {}

    // The tutorial's start: its opponent, the turn buttons hidden and the
    // script running.
    void Begin();
    // The scripted routine.
    engine::Routine Script();
    // The window that a contact of the overtaking trigger opens at this
    // step, if any.
    void Contact(TutorialContactKind contact);

private:
    Game& game_;  // the run controller that owns this tutorial
};
