// The run's results screen as the run template authors it: the object
// "Results" (inactive until the run ends; it scales with the screen) with
// the screen "ResultScreen" below it: a dimmed background and the window,
// the table shared by both layouts (header band, total row), the endless
// layout (distance, checkpoint and overtake bonus, total, in coins) and the
// race layout (league medal and title, place, time, prize), and the garage
// and retry buttons, which call the run controller.
#pragma once

#include <string_view>

class Game;

namespace engine {
class SceneObject;
}

// Builds "Results" below `parent` (the screen's centre anchor), drawing from
// `depth` up; returns the screen object that the run controller shows.
engine::SceneObject* BuildResultScreen(engine::SceneObject& parent, Game& game, int depth);

// Object names below the screen, for the console and the tests. The retry
// and garage buttons are run_names::kRetryButton and kResultGarageButton.
namespace result_names {
inline constexpr std::string_view kBackground = "Background";
inline constexpr std::string_view kTable = "Table";
inline constexpr std::string_view kEndlessValues = "EndlessValues";
inline constexpr std::string_view kRaceValues = "RaceValues";
inline constexpr std::string_view kTotalValue = "TotalValue";  // the pulsing total
inline constexpr std::string_view kButtons = "Buttons";
inline constexpr std::string_view kWatchButton = "WatchButton";
}  // namespace result_names
