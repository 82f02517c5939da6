// Text IDs of watching a run again: the results screen's watch button and
// the replay viewer's bar (which also uses PAUSE and BACK of LString.h).
#pragma once

#include <array>
#include <string_view>

namespace replay_texts {

inline constexpr std::string_view WATCH = "WATCH";
inline constexpr std::string_view REPLAY = "REPLAY";
inline constexpr std::string_view RUN_CAMERA = "RUN_CAMERA";
inline constexpr std::string_view FREE_ORBIT = "FREE_ORBIT";
inline constexpr std::string_view PLAYBACK = "PLAYBACK";
inline constexpr std::string_view ORBIT_HINT = "ORBIT_HINT";

inline constexpr std::array<std::string_view, 6> ALL = {WATCH, REPLAY, RUN_CAMERA, FREE_ORBIT, PLAYBACK, ORBIT_HINT};

}  // namespace replay_texts
