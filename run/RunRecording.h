// RunRecording: everything needed to play one run again exactly as it was
// driven: the state it started from (mode, league, location, the car with its
// upgrades and colours, the settings that change how input is read, the screen
// size, the random generator and the clock) and, frame by frame, the real time
// each frame took and the input the game read. The game is deterministic for a
// given start and input, so a replay gives the same run to the last bit.
//
// On disk it is a small text file: a header line with the format version,
// one line per field, the input of the frames where it changed, and a last
// line with a checksum of everything above it, so that a damaged or foreign
// file is refused instead of replaying something else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CarStat.h"
#include "app/ControlBindings.h"
#include "app/RaceMode.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/time.h"

struct RunRecording {
    // Raised whenever the file's meaning changes; older versions are read as
    // long as their meaning is kept.
    static constexpr int kFormatVersion = 1;
    // First line of every recording.
    static constexpr std::string_view kMagic = "nitrolanes-run-recording";

    // ---- The start ----
    RaceMode mode = RaceMode::ENDLESS;
    int league = 1;    // 1 to 4
    int location = 1;  // 0 to 3
    int car = 0;       // 0 to 11
    CarStat carStat;   // the car's colours, rims and upgrades
    bool swipe = false;  // swipe steering instead of the turn buttons
    int steering = 0;    // tilt sensitivity
    // The player's keys and buttons (the recorded keys drive through them)
    // and display scale (presses hit buttons where that scale put them).
    // Recordings without them had the defaults.
    ControlBindings controls;
    int interfaceScale = 100;
    // The game drove itself (its presses are not input): 0 no, 1 with the
    // autopilot made after the run's controller, 2 made before it (the order
    // in which the two see each frame).
    int autopilot = 0;
    int screenWidth = 1280, screenHeight = 720;  // pixels; presses hit buttons by position
    std::string language;  // English name of the texts' language; button sizes follow the texts
    engine::Random::State random{};
    engine::Time::State clock;

    // ---- The frames after the run's root was built ----
    // Frames that took the same real time, one entry per stretch.
    struct FrameTimes {
        std::uint32_t frames = 0;
        double seconds = 0;
    };
    std::vector<FrameTimes> frameTimes;
    // The input of one frame, kept only where it differs from the frame
    // before it with its one-frame presses cleared.
    struct InputFrame {
        std::uint32_t frame = 0;  // 1 = the first frame after the root was built
        engine::Input::FrameState state;
    };
    std::vector<InputFrame> input;
    // The window lost or regained the focus, or the game went to the
    // background and back, just before this frame.
    enum class AppEvent : std::uint8_t { FocusLost, FocusGained, Paused, Resumed };
    struct AppEventAt {
        std::uint32_t frame = 0;
        AppEvent event = AppEvent::FocusLost;
    };
    std::vector<AppEventAt> appEvents;

    // Where the player's car was at each frame of a race (for the ghost a
    // later race shows): game seconds since the start, and the car's place.
    struct PathPoint {
        float time = 0;
        float x = 0, y = 0, z = 0;
        float yaw = 0;  // degrees
    };
    std::vector<PathPoint> path;

    // ---- What came of it (written at the end, checked by a replay) ----
    float distance = 0;      // how far the player's car went
    float duration = 0;      // game seconds of the run
    int overtakes = 0;
    int racePlace = 0;       // 0 outside a race

    std::uint32_t FrameCount() const;
    // Adds one frame's time, merging it into the last stretch when equal.
    void AddFrameTime(double seconds);

    // Turns `s` into what the input reads on the next frame when nothing new
    // happens: presses and releases gone, ended touches gone, the others
    // standing still. In place, so the touch list keeps its room.
    static void MakeQuiet(engine::Input::FrameState& s);

    std::string Serialize() const;
    // Null with `error` set for a file that is damaged, of another kind or
    // of a newer format.
    static std::optional<RunRecording> Parse(std::string_view text, std::string& error);
};
