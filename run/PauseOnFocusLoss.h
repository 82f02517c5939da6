// PauseOnFocusLoss: pauses the run when the game's window loses focus on
// the desktop (the player switched to another window), the way a phone
// pauses it when the game goes to the background. The run controller
// refuses the pause where it always does (tutorial, end of the run).
// Regaining focus leaves the pause window open for the player to close.
#pragma once

#include "platform/component.h"

class Game;

class PauseOnFocusLoss : public engine::Component {
    ENGINE_CLASS(PauseOnFocusLoss)
public:
    Game* game = nullptr;  // authored: the run to pause

    void OnApplicationFocus(bool focused) override;
};
