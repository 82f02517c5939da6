// The asset folder lookup: environment, next to the executable, source tree.
#include "app/AssetDir.h"

#include <cstdlib>
#include <system_error>

namespace {

#ifdef NITRO_ASSET_DIR
// Picks the asset folder by trying candidates in order. FindAssetDir gathers the inputs from the
// process, and ChooseAssetDir decides from its arguments and the folders on disk. A path from the
// environment or the built-in one is returned without checking that it exists.
constexpr const char* kBuiltInAssetDir = NITRO_ASSET_DIR;
#else
constexpr const char* kBuiltInAssetDir = "assets";
#endif

// The running executable's folder where the system tells it (Linux and
// friends through /proc); empty elsewhere.
std::filesystem::path RunningExecutableDir() {
    std::error_code ec;
    // A failure sets the error code instead of throwing, and the empty path then makes
    // ChooseAssetDir skip the executable's folders.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path();
}

}  // namespace

std::filesystem::path ChooseAssetDir(const char* envValue, const std::filesystem::path& executableDir,
                                     const std::filesystem::path& builtIn) {
    if (envValue && *envValue) return std::filesystem::path(envValue);
    if (!executableDir.empty()) {
        std::error_code ec;
        std::filesystem::path nextToExe = executableDir / "assets";
        // With the error code passed in, a folder that is missing or cannot be examined counts as
        // false, so the search goes on.
        if (std::filesystem::is_directory(nextToExe, ec)) return nextToExe;
        std::filesystem::path installed = executableDir.parent_path() / "share" / "nitrolanes" / "assets";
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return builtIn;
}

std::filesystem::path FindAssetDir(const std::filesystem::path& executableDir) {
    const std::filesystem::path exeDir = executableDir.empty() ? RunningExecutableDir() : executableDir;
    return ChooseAssetDir(std::getenv("NITROLANES_ASSET_DIR"), exeDir, kBuiltInAssetDir);
}
