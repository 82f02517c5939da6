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
//   quit [STATUS]             end the program (status 0 by default)
// A command that names something unknown prints one line starting with
// "error:" and the script goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace engine {

class Scene;
class ScriptedInput;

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

    Scene& scene_;
    ScriptedInput* input_;
    std::ostream& out_;
    Hooks hooks_;
    bool quit_ = false;
    int quitStatus_ = 0;
};

}  // namespace engine
