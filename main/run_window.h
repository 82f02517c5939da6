// The windowed game: the desktop host's window, sound and input around the
// same game scene the headless driver runs.
#pragma once

#include "main/command_line.h"

namespace nitro {

// Opens the window and plays until the player quits (or a --screenshot
// capture ends). Returns the exit status; 1 when no window could be opened.
int RunWindow(const CommandLine& cl);

}  // namespace nitro
