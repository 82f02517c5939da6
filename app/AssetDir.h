// Where the game's authored files (the localisation file) are found.
//
// The first of these that applies:
//   1. the folder named by the environment variable NITROLANES_ASSET_DIR,
//      when it is set and not empty (for installed games and for testing
//      other content);
//   2. the folder "assets" next to the executable, when it exists (a game
//      copied together with its assets);
//   3. the folder "share/nitrolanes/assets" beside the executable's "bin"
//      folder (an installed game: /usr/bin/nitrolanes reads
//      /usr/share/nitrolanes/assets), when it exists;
//   4. the assets folder of the source tree the game was built from (a game
//      run from its build folder).
#pragma once

#include <filesystem>

// The asset folder for this process. `executableDir` is the folder of the
// running executable when the caller knows it; when empty, the platform is
// asked where it can tell, and the second rule is skipped where it cannot.
std::filesystem::path FindAssetDir(const std::filesystem::path& executableDir = {});

// The rules above as a pure choice: `envValue` is the variable's value (null
// when unset), `builtIn` the source tree's folder.
std::filesystem::path ChooseAssetDir(const char* envValue, const std::filesystem::path& executableDir,
                                     const std::filesystem::path& builtIn);
