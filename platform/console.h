// Automation console: a small line-based command language that drives a
// running game from outside (test scripts, acceptance checks, the in-window
// overlay). It reaches the game only through what components register by
// name (operations and fields, registry.h), the input layer and the
// preference store, so it needs no knowledge of any game class.
//
// Commands, one per line; '#' starts a comment:
//   frames N                  advance N frames
//   seconds S                 advance frames until S seconds of real time have passed
//   call Class.Operation [args...]
//   print Class.field         prints "Class.field = VALUE"
//   pref int KEY | pref float KEY          prints "KEY = VALUE" (default 0)
//   pref set int KEY V | pref set float KEY V
//   key down NAME | key up NAME | key tap NAME
//   press OBJECT              press the on-screen button on the named object
//   click X Y                 press at a screen position (pixels, origin lower-left)
//   echo TEXT                 print TEXT
//   expect Class.field VALUE  error unless the field reads VALUE
//   wait Class.field VALUE [SECONDS]
//                             advance frames until the field reads VALUE; an
//                             error after SECONDS of real time (10 by default)
//   locate OBJECT             prints "OBJECT at X Y": the screen position of
//                             the button on that object, as click takes it
//   quit [STATUS]             end the program (status 0 by default)
// A command that names something unknown prints one line starting with
// "error:" and the script goes on.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace engine {

class Scene;
class ScriptedInput;

// The longest console line that runs; a longer one is refused whole.
inline constexpr std::size_t kMaxConsoleLine = 64 * 1024;

// Reads one line like std::getline, but keeps at most kMaxConsoleLine + 1
// bytes of it (the rest of a longer line is read and dropped), so a line
// without end cannot fill the memory. False at the end of the input.
bool ReadConsoleLine(std::istream& in, std::string& line);

class Console {
public:
    // What the host offers the console; each may be left empty.
    struct Hooks {
        std::function<void(std::int64_t frames)> runFrames;
        double frameSeconds = 1.0 / 60.0;
        // Press the button on the object of this name; false when there is none.
        std::function<bool(std::string_view objectName)> pressButton;
        // Press at a screen position; false when nothing is there.
        std::function<bool(Vec2 screen)> pressAt;
        // Where frames take real time (the window), "seconds S" waits S
        // seconds of it instead of counting frames of frameSeconds.
        std::function<void(double seconds)> runSeconds{};
        // Where frames take real time, "wait" hands its condition here: the
        // host checks `met` after every frame and calls `timedOut` once the
        // seconds have passed without it. Without this hook (and without
        // runSeconds) the console advances single frames itself.
        std::function<void(std::function<bool()> met, double timeoutSeconds, std::function<void()> timedOut)>
            runUntil{};
    };

    Console(Scene& scene, ScriptedInput* input, std::ostream& out, Hooks hooks);

    // Runs one line; false when it printed an error.
    bool Execute(std::string_view line);
    // Runs every line until the end or a quit; returns the number of errors.
    int Run(std::istream& script);

    bool QuitRequested() const { return quit_; }
    int QuitStatus() const { return quitStatus_; }

private:
    bool Error(const std::string& message);
    bool Call(std::string_view target, const std::vector<std::string>& args);
    bool ReadField(std::string_view target, std::string& value);
    bool Wait(const std::vector<std::string>& words);
    bool Locate(std::string_view objectName);
    // Whether the field reads `expected`; `reading` says what it read (or why it could not).
    bool FieldReads(std::string_view target, const std::string& expected, std::string& reading);

    Scene& scene_;
    ScriptedInput* input_;
    std::ostream& out_;
    Hooks hooks_;
    bool quit_ = false;
    int quitStatus_ = 0;
};

// Console lines for a program whose frames run by themselves (the game's
// window): the lines come from a file or from standard input, read on a
// thread of their own so that lines written into a pipe arrive while the game
// runs; "frames", "seconds" and "wait" hold back the lines after them until
// their frames, time or condition have passed; the output goes to `out` with
// every line flushed, so a program reading it sees each line at once. When
// the lines end and the last wait is over, the program quits, with status 1
// if any line printed an error (as a headless script ends).
class ConsoleFeed {
public:
    // Null when the file cannot be read; "-" reads standard input.
    static std::unique_ptr<ConsoleFeed> Open(const std::string& path);
    ~ConsoleFeed();
    ConsoleFeed(const ConsoleFeed&) = delete;
    ConsoleFeed& operator=(const ConsoleFeed&) = delete;

    // Begins running lines on this scene; keys need a program input source
    // (null: "key" prints an error).
    void Start(Scene& scene, ScriptedInput* input, std::ostream& out, Console::Hooks hooks);
    // After every drawn frame: counts the frame toward a wait, then runs the
    // lines that have arrived until the next wait begins.
    void OnFrameDrawn();
    int Errors() const { return errors_; }

    struct Lines;  // what the reading thread hands over

private:
    ConsoleFeed() = default;
    bool WaitOver();

    struct Wait {
        enum class Kind : std::uint8_t { None, Frames, Seconds, Until } kind = Kind::None;
        std::int64_t frames = 0, framesDone = 0;
        double seconds = 0, started = 0;
        std::function<bool()> met;
        std::function<void()> timedOut;
    };

    std::shared_ptr<Lines> lines_;
    Scene* scene_ = nullptr;
    std::unique_ptr<Console> console_;
    Wait wait_;
    int errors_ = 0;
};

}  // namespace engine
