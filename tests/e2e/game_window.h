// The real game in a real window, driven the way a player drives it: a
// private virtual X server for each test, the built `nitrolanes` program on
// it with its own data folder, X key and mouse events sent with xdotool, the
// window's picture read back with xwd. The game reads console lines from a
// pipe (`--script -`) and prints what they ask for on its standard output,
// which the test reads line by line: it sends a key when a printed line says
// the game is ready for it and checks what happened through printed fields,
// the preference store or the picture. Every wait waits for a line or a
// condition with a generous time limit; nothing sleeps and hopes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

// The program built next to the test.
fs::path GameProgram();

// A folder of its own under the system's temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A private Xvfb on a display number it picks itself (-displayfd), so tests
// running side by side never share a screen or a keyboard focus.
class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    bool Started() const { return !name_.empty(); }
    const std::string& Name() const { return name_; }  // ":N"

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Output of a helper program (xdotool, xwd).
struct ToolResult {
    int status = -1;
    std::string out;
};
// Runs a program on the display and collects its standard output; a program
// that has not ended after the time limit is ended.
ToolResult RunTool(const std::string& display, const std::vector<std::string>& args, Seconds limit = Seconds(20));

// The window's picture as the X server holds it, top row first, 8-bit RGB.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;

    double MeanLuminance() const;
    // Number of different colours after dropping the low 3 bits of each channel.
    std::size_t DistinctColours() const;
};
// Reads the window's picture with xwd; nullopt when it cannot be read.
std::optional<Picture> CaptureWindow(const std::string& display, const std::string& windowId);

// The game program on a display, reading console lines from a pipe.
class GameWindow {
public:
    struct Options {
        int width = 960, height = 540;
        std::vector<std::string> extraArgs = {"--mode", "endless", "--seed", "1"};
    };
    GameWindow(const PrivateDisplay& display, const TempFolder& folder, Options options);
    GameWindow(const PrivateDisplay& display, const TempFolder& folder) : GameWindow(display, folder, Options{}) {}
    // Closes the game's input (the game then quits) and waits for it; ends it
    // if it does not go.
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Started, its window found and focused. Tests assert this first.
    bool Ready() const { return !windowId_.empty(); }
    const std::string& WindowId() const { return windowId_; }
    const std::string& Display() const { return display_; }
    int Width() const { return options_.width; }
    int Height() const { return options_.height; }
    const fs::path& DataDir() const { return dataDir_; }
    const fs::path& PicturesDir() const { return picturesDir_; }

    // Sends console lines.
    void Send(const std::string& lines);
    // Sends the lines and an echo of a marker of its own after them, and
    // returns every line the game printed up to the marker; nullopt when the
    // marker does not come within the limit (the game is stuck or gone).
    std::optional<std::vector<std::string>> Run(const std::string& lines, Seconds limit = Seconds(60));
    // "print Class.field" (or "pref int KEY"): the value printed, or nullopt.
    std::optional<std::string> Print(const std::string& what);
    std::optional<std::string> Pref(const std::string& key);
    // "wait Class.field VALUE SECONDS": true when it read VALUE in time.
    bool WaitFor(const std::string& field, const std::string& value, double seconds = 20);
    // The window's size as the X server has it; nullopt when it cannot be read.
    std::optional<std::pair<int, int>> WindowSize() const;
    // "locate OBJECT": the button's centre in window pixels from the top
    // left, as xdotool takes them.
    std::optional<std::pair<int, int>> Locate(const std::string& object);

    // Real X input through xdotool.
    bool Key(const std::string& keys);  // "Right", "Escape", "F12"
    bool Type(const std::string& text);  // letters as the keyboard types them
    bool KeyDown(const std::string& key);
    bool KeyUp(const std::string& key);
    bool Click(int x, int y);  // window pixels from the top left
    bool ClickObject(const std::string& object);

    std::optional<Picture> Capture() const { return CaptureWindow(display_, windowId_); }
    // Presses F12 and waits for the game's screenshot in the pictures
    // folder; the new file, or nullopt.
    std::optional<fs::path> Screenshot(Seconds limit = Seconds(20));

    // Everything the game printed so far, and its error output, for failure messages.
    std::string Transcript() const;
    // Waits for the program to end after a quit; its exit status or nullopt.
    std::optional<int> WaitForExit(Seconds limit = Seconds(20));

private:
    bool ReadLine(std::string& line, std::chrono::steady_clock::time_point deadline);
    bool FindWindow();

    Options options_;
    std::string display_;
    fs::path dataDir_, picturesDir_, errFile_;
    pid_t pid_ = -1;
    int toGame_ = -1, fromGame_ = -1;
    std::string pending_;  // read but not yet a whole line
    std::vector<std::string> printed_;
    std::string windowId_;
    int markers_ = 0;
    std::optional<int> exitStatus_;
};

}  // namespace e2e
