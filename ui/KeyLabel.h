// KeyLabel: what a key or a controller button is called where the game
// shows it (the accessibility page, the run's key hints): arrows as arrows,
// the pad's face buttons as their circled letters, words in the player's
// language where a key has one (Space).
#pragma once

#include <string>

#include "platform/input.h"

std::string KeyLabel(engine::Key key);
