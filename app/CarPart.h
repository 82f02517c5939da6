// The four paintable parts of a player's car. Palette 1 paints the body,
// palette 2 the second body part, palette 3 the windows and palette 4 the
// rims.
#pragma once

enum class CarPart { BODY = 0, BODY2 = 1, GLASS = 2, RIMS = 3 };
