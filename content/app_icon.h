// The game's icon for the desktop (menus, docks, the package manager): the
// road running into a dusk sky with a car's nitro flames in front, drawn by
// code so that every size is sharp and nothing is authored by hand.
#pragma once

#include "platform/ui/sprite_canvas.h"

namespace nitro {

// The icon as a `size` × `size` canvas with a transparent margin outside its
// rounded square.
engine::SpriteCanvas DrawAppIcon(int size);

}  // namespace nitro
