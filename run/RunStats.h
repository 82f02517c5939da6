// RunStats: what happened in one run, counted where it happens (contacts in
// the collision rules, police calls in the police routine, the way the run
// ended in the run controller, the coins on the results screen). The run
// controller holds one; the headless runner and the tests read it to report
// a run's figures without working them out again afterwards.
#pragma once

class Game;

// How a run ended.
enum class RunEndReason {
    None,    // not ended, or ended by a direct call with no reason
    Clock,   // the endless clock ran out and the car rolled to a stop
    Busted,  // the police bar filled
    Finish,  // the race finish was crossed
    Crash,   // a fatal crash in the chase or barrier modes
};

// "none", "clock", "busted", "finish", "crash".
const char* RunEndReasonName(RunEndReason reason);

struct RunStats {
    // Contacts of the player's car with another car (traffic, police,
    // opponents), and of those the ones where it ran into the car ahead.
    int trafficContacts = 0;
    int frontContacts = 0;
    // Delayed police calls that went ahead (the siren sounded).
    int policeCalls = 0;
    // Overtakes during a burn, which lengthen it and are not in the run's
    // overtake count.
    int boostOvertakes = 0;
    // Times the nitro was fired.
    int nitroFired = 0;
    // The reward the results screen paid, once it has.
    bool rewardPaid = false;
    int coinsPaid = 0;
    // Place at the end of a race (0 in the other modes).
    int racePlace = 0;
    RunEndReason endReason = RunEndReason::None;

    // The first reason given is kept.
    void NoteEnd(RunEndReason reason) {
        if (endReason == RunEndReason::None) endReason = reason;
    }
};
