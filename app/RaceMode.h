// The kinds of run the game knows. The garage starts ENDLESS and RACE; the
// chase and barrier modes have run rules but no garage road leads to them.
#pragma once

enum class RaceMode {
    ENDLESS = 1,
    CHASE = 2,
    RACE = 3,
    BARRIER_1 = 4,
    BARRIER_2 = 5,
};
