// The fixture every real-window test starts from: a private X server, a
// temporary folder, and the game in an endless run on them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tests/e2e/game_window.h"

namespace e2e {

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(GameProgram())) GTEST_FAIL() << "the game program is not built: " << GameProgram();
        ASSERT_TRUE(display.Started()) << "Xvfb could not be started";
    }
    // A failed test leaves what the window showed at its end in
    // e2e-failures/ next to the program, for whoever looks into it.
    void TearDown() override {
        if (!HasFailure() || !game || !game->Ready()) return;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const fs::path kept = GameProgram().parent_path() / "e2e-failures" /
                              (std::string(test->test_suite_name()) + "." + test->name() + ".png");
        if (auto shot = game->Screenshot()) {
            std::error_code ec;
            fs::create_directories(kept.parent_path(), ec);
            fs::copy_file(*shot, kept, fs::copy_options::overwrite_existing, ec);
            if (!ec) std::fprintf(stderr, "the window at the end of the test: %s\n", kept.c_str());
        }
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
