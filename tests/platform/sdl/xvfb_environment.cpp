// The desktop tests need an X display of their own. Every test process
// starts a private Xvfb (on a free display number that Xvfb picks itself)
// and ends it afterwards: plain `ctest -j` works, parallel tests cannot steal
// each other's keyboard focus (which releases held keys, as it should), and
// no window pops up on a developer's desktop. Only when Xvfb cannot be
// started is an existing DISPLAY (xvfb-run -a, a desktop) used instead.
// Sound is sent to SDL's dummy driver unless the caller chose one, so the
// tests never depend on a sound card but still run the audio thread. SDL
// drops controller input while no window has keyboard focus, and a bare X
// server hands focus to a new window only sometimes; the tests let
// controller input through regardless (the game keeps SDL's default).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class XvfbEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        // Other programs on the machine start X servers too: two that pick
        // the same free number at once leave one of them dead after it has
        // named its display. A server that is not up a moment later is
        // started again (the game refuses a dead display rather than drawing
        // unseen).
        for (int attempt = 0; attempt < kAttempts; ++attempt)
            if (StartXvfb()) return;
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "desktop tests: could not start Xvfb; using DISPLAY=%s\n", display ? display : "(unset)");
    }
    void TearDown() override {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    static constexpr int kAttempts = 5;

    // Starts one Xvfb; true when it named its display and is still up with
    // its socket there a moment later.
    bool StartXvfb() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes its display number to the pipe once it accepts clients.
        char buffer[16] = {};
        const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        if (n > 0) {
            const std::string number =
                std::string(buffer, static_cast<std::size_t>(n)).substr(0, std::string(buffer).find('\n'));
            usleep(100 * 1000);
            const bool up = waitpid(pid_, nullptr, WNOHANG) == 0 &&
                            access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) == 0;
            if (up) {
                setenv("DISPLAY", (":" + number).c_str(), 1);
                return true;
            }
        }
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return false;
    }

    pid_t pid_ = -1;
};

[[maybe_unused]] const auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

}  // namespace
