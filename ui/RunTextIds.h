// Text IDs the run's display and its results use beyond the interface's
// labels (LString.h): place suffixes, the combo label, the distance unit,
// the close-call call-out, the busted stamp and the race times' decimal
// mark.
#pragma once

#include <array>
#include <string_view>

#include "app/RaceTime.h"

namespace run_texts {

inline constexpr std::string_view ORDINAL_1 = "ORDINAL_1";
inline constexpr std::string_view ORDINAL_2 = "ORDINAL_2";
inline constexpr std::string_view ORDINAL_3 = "ORDINAL_3";
inline constexpr std::string_view ORDINAL_OTHER = "ORDINAL_OTHER";
inline constexpr std::string_view COMBO = "COMBO";
inline constexpr std::string_view DISTANCE_UNIT = "DISTANCE_UNIT";
inline constexpr std::string_view NEAR_MISS = "NEAR_MISS";
inline constexpr std::string_view BUSTED = "BUSTED";
// The decimal mark of race times (the league view and the race results).
inline constexpr std::string_view DECIMAL_MARK = kDecimalMarkTextId;

inline constexpr std::array<std::string_view, 9> ALL = {ORDINAL_1, ORDINAL_2,     ORDINAL_3, ORDINAL_OTHER, COMBO,
                                                        DISTANCE_UNIT, NEAR_MISS, BUSTED,    DECIMAL_MARK};

}  // namespace run_texts
