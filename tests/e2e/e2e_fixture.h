// The fixture every real-window test starts from: a private X server, a
// temporary folder, and the game in an endless run on them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/game_window.h"

namespace e2e {

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(GameProgram())) GTEST_FAIL() << "the game program is not built: " << GameProgram();
        ASSERT_TRUE(display.Started()) << "Xvfb could not be started";
    }
    // Starts the game; the test asserts on the result.
    ::testing::AssertionResult Start(GameWindow::Options options = {}) {
        game = std::make_unique<GameWindow>(display, folder, std::move(options));
        if (game->Ready()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the game's window did not come up\n" << game->Transcript();
    }

    TempFolder folder;
    PrivateDisplay display;
    std::unique_ptr<GameWindow> game;
};

}  // namespace e2e
