// The run root: the object "Game" with the run controller and everything it
// is authored with: the 3D camera and its two target placements (normal and
// nitro), the sun, the 2D camera with its screen anchors and the heads-up
// display (clock, distance, FPS, turn, pause and nitro buttons, speed
// needle and gauges), the pause window, the calibration window and the
// results screen's place, all inactive until the run needs them.
#pragma once

#include <string_view>
#include <vector>

#include "platform/template.h"

namespace engine {
class AudioBackend;
}

// The templates the run controller builds its pools and its car from. The
// car and road content fills them in; empty lists leave the run without
// cars, road or barriers.
struct RunTemplates {
    std::vector<engine::Template> playerCars;     // by car number
    std::vector<engine::Template> trafficCars;
    std::vector<engine::Template> policeCars;
    std::vector<engine::Template> opponentCars;
    std::vector<engine::Template> roadSegments;   // by location
    engine::Template barrier;
    engine::Template skid;
    engine::Template scoreFade;
    engine::Template policeBarrier;
};

// What the game's content provides today.
RunTemplates DefaultRunTemplates();

engine::Template RunRootTemplate(RunTemplates templates = DefaultRunTemplates());

// Object names of the run root that the code, the console and the tests use.
namespace run_names {
inline constexpr std::string_view kMainCamera = "Main Camera";
inline constexpr std::string_view kTurnLeftButton = "TurnLeftButton";
inline constexpr std::string_view kTurnRightButton = "TurnRightButton";
inline constexpr std::string_view kPauseButton = "PauseButton";
inline constexpr std::string_view kNitroButton = "NitroButton";
inline constexpr std::string_view kPauseWindow = "PauseWindow";
inline constexpr std::string_view kDarkBackground = "DarkBG";  // dims the paused run
inline constexpr std::string_view kContinueButton = "ContinueButton";
inline constexpr std::string_view kPauseGarageButton = "PauseGarageButton";
inline constexpr std::string_view kCalibratingWindow = "CalibratingWindow";
inline constexpr std::string_view kResults = "Results";            // the results screen's parent
inline constexpr std::string_view kResultScreen = "ResultScreen";
inline constexpr std::string_view kRetryButton = "RetryButton";
inline constexpr std::string_view kResultGarageButton = "ResultGarageButton";
inline constexpr std::string_view kTimeLeft = "TimeLeft";          // the clock group
inline constexpr std::string_view kTimeLeftText = "TimeLeftText";
inline constexpr std::string_view kRacePosition = "RacePosition";  // the race position group
inline constexpr std::string_view kPoliceBar = "PoliceBar";        // the police bar group
inline constexpr std::string_view kRaceProgress = "RaceProgress";  // the progress bar group
inline constexpr std::string_view kFinishLine = "FinishLine";
inline constexpr std::string_view kStartLine = "StartLine";
}  // namespace run_names

// The engine sound events of the three car tiers, with the synthesized
// engine of each tier; defining them again replaces them.
void DefineEngineSoundEvents(engine::AudioBackend& audio);
