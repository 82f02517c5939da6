// Key texts of the preference store; see ProfileKeys.h.
#include "app/ProfileKeys.h"

namespace profile_keys {

// The index counts from 0 and is not checked here; SaveCar and LoadCar reject one out of range
// before they build keys.
std::string CarKey(int car, std::string_view field) {
    std::string key = "playerCars[";
    key += std::to_string(car);
    key += "].";
    key += field;
    return key;
}

std::string ColorComponentKey(std::string_view colorKey, char component) {
    std::string key(colorKey);
    key += '.';
    key += component;
    return key;
}

// GridKey(kRimsOwned, 0, 0) gives "rimsOwned[0,0]", the same text as kProfileMarker, so saving the
// rims grid also writes the marker that LoadGame looks for. A different format here would part the
// two.
std::string GridKey(std::string_view grid, int row, int column) {
    std::string key(grid);
    key += '[';
    key += std::to_string(row);
    key += ',';
    key += std::to_string(column);
    key += ']';
    return key;
}

std::string_view PaletteOwnedGrid(int palette) {
    // The views point at constants, so they never dangle.
    switch (palette) {
        case 1: return kPalette1Owned;
        case 2: return kPalette2Owned;
        case 3: return kPalette3Owned;
        case 4: return kPalette4Owned;
        default: return {};
    }
}

std::string ColorSelectedKey(int n) { return "color" + std::to_string(n) + "Selected"; }

std::string LeaguePlaceKey(int league) { return "league_" + std::to_string(league); }

std::string LeagueTimeKey(int league) { return "league_time_" + std::to_string(league); }

// Leagues count from 1 in keys; UpdateRacePrize subtracts 1 only for its table rows.
std::string LeagueWinKey(int league) { return "LEAGUE_" + std::to_string(league) + "_WIN"; }

}  // namespace profile_keys
