// The fixture of the real-window garage tests: a returning player's profile
// written by the program itself, the window started into the garage, and the
// keys a player works the garage with.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {

class GarageWindow : public RealWindow {
protected:
    // A player past the guided first run and garage visit, with these coins
    // (and, when asked, the first car bought), stored before the window opens.
    void SeedProfile(int coins = 0, bool carOwned = false) {
        const std::filesystem::path script = folder.Path() / "seed.txt";
        std::ofstream(script) << "frames 2\npref set int T_1 1\npref set int T_2 1\npref set int coins " << coins << "\n"
                              << (carOwned ? "pref set int playerCars[0].owned 1\n" : "") << "quit\n";
        const std::string command = "'" + GameProgram().string() + "' --headless --data-dir '" +
                                    (folder.Path() / "data").string() + "' --script '" + script.string() +
                                    "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    ::testing::AssertionResult StartGarage() {
        GameWindow::Options options;
        options.extraArgs = {"--seed", "1"};
        auto started = Start(options);
        if (!started) return started;
        if (!game->WaitFor("Garage.loadingCar", "false", 30))
            return ::testing::AssertionFailure() << "no garage\n" << game->Transcript();
        return ::testing::AssertionSuccess();
    }
    // Lets a panel or dialog finish moving.
    void Settle() { ASSERT_TRUE(game->Run("frames 75")); }
    // Tabs the focus ring to the button on `object` (at most `tries` presses).
    bool TabTo(const std::string& object, int tries = 40) {
        for (int i = 0; i < tries; ++i) {
            if (game->Print("GarageFocus.focusedName") == object) return true;
            if (!game->Key("Tab") || !game->Run("frames 3")) return false;
        }
        return game->Print("GarageFocus.focusedName") == object;
    }
    // Presses a key and lets five frames pass.
    bool Press(const std::string& key) { return game->Key(key) && game->Run("frames 5").has_value(); }
    bool Enter() { return Press("Return"); }
};

}  // namespace e2e
