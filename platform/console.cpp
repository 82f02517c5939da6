// Automation console: parsing and running the commands listed in console.h.
#include "platform/console.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <iostream>
#include <istream>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/scripted_input.h"
#include "platform/numbers.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui/press_target.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_manager.h"

namespace engine {

namespace {

// Cuts at blanks, tabs and carriage returns, so the '\r' of a CRLF line ending is dropped here. A
// quote opens a quoted word only where a word begins: x "a b" c gives three words, but a"b c gives
// a"b and c. An empty pair of quotes gives an empty word, which still counts in the argument
// checks of Execute.
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            // A quoted argument may hold blanks.
            ++i;
            while (i < line.size() && line[i] != '"') word += line[i++];
            // Steps over the closing quote; an unclosed one lets the word run to the end of the
            // line, where nothing is left to step over.
            if (i < line.size()) ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

// "Class.member" → ("Class", "member").
bool SplitTarget(std::string_view target, std::string_view& cls, std::string_view& member) {
    // The first dot splits, so "A.b.c" gives "A" and "b.c"; ".b", "A." and "A" are refused and
    // leave cls and member untouched. Both results are views into the caller's text, which has to
    // outlive them.
    auto dot = target.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= target.size()) return false;
    cls = target.substr(0, dot);
    member = target.substr(dot + 1);
    return true;
}

bool ParseDouble(const std::string& s, double& out) { return ParseDecimal(s, out); }

bool ParseInt(const std::string& s, long long& out) { return ParseWhole(s, out); }

// Frames for a span of seconds, when it is within what one request may run.
bool FramesFor(double seconds, double frameSeconds, std::int64_t& frames) {
    // Rounds up so the span is fully covered, after taking off a millionth of a frame: a quotient
    // of 60.0000000001 left by floating-point division gives 60 frames, not 61, while 60.5 still
    // gives 61.
    const double f = std::ceil(seconds / frameSeconds - 1e-6);
    // Written as !(f >= 0) so that NaN is refused as well. The upper bound has to be tested before
    // the cast, because converting a double outside the range of int64 is undefined.
    if (!(f >= 0) || f > static_cast<double>(kMaxFramesPerRequest)) return false;
    frames = static_cast<std::int64_t>(f);
    return true;
}

// Uses the formatter of component fields, so "pref float" and "print" write the same number alike.
std::string FormatFloat(float v) { return FormatFieldValue(FieldValue{static_cast<double>(v)}); }

// The longest span of seconds one request may run, as text.
std::string MaxSecondsText() {
    return FormatFieldValue(FieldValue{std::floor(static_cast<double>(kMaxFramesPerRequest) / 60)});
}

// How long "wait" waits when the line gives no time.
constexpr double kDefaultWaitSeconds = 10;

}  // namespace

// Keeps references to the scene and the stream, so both must outlive the console. input may be
// null; Execute tests it before the key commands use it.
Console::Console(Scene& scene, ScriptedInput* input, std::ostream& out, Hooks hooks)
    : scene_(scene), input_(input), out_(out), hooks_(std::move(hooks)) {}

// Returns false in every case, so a command can print and fail in one statement: return
// Error(...). The flush lets a program reading through a pipe see the message at once.
bool Console::Error(const std::string& message) {
    out_ << "error: " << message << '\n';
    out_.flush();
    return false;
}

// Resolves the target in three steps, each with its own message: the text into two names, the
// class name into a live component, the operation name through that component's class description.
// The arguments go on as text; the operation reports by its return value whether they fit.
bool Console::Call(std::string_view target, const std::vector<std::string>& args) {
    std::string_view cls, op;
    if (!SplitTarget(target, cls, op)) return Error("call needs Class.Operation, not \"" + std::string(target) + "\"");
    Component* c = scene_.FindComponentOfClass(cls);
    if (!c) return Error("no live component of class " + std::string(cls));
    const auto* fn = c->Class().FindOperation(op);
    if (!fn) return Error(std::string(cls) + " has no operation " + std::string(op));
    if (!(*fn)(*c, args)) {
        std::string given;
        for (const std::string& a : args) given += " " + a;
        return Error("bad arguments for " + std::string(target) + (given.empty() ? "" : ":" + given) +
                     " (a missing or extra argument, not a number, or out of range)");
    }
    return true;
}

// Prints an error and leaves value alone on failure. The result is the formatted text of the
// field, which is what "print" shows and "expect" compares.
bool Console::ReadField(std::string_view target, std::string& value) {
    std::string_view cls, field;
    if (!SplitTarget(target, cls, field)) return Error("expected Class.field, not \"" + std::string(target) + "\"");
    Component* c = scene_.FindComponentOfClass(cls);
    if (!c) return Error("no live component of class " + std::string(cls));
    const auto* getter = c->Class().FindField(field);
    if (!getter) return Error(std::string(cls) + " has no field " + std::string(field));
    value = FormatFieldValue((*getter)(*c));
    return true;
}

// The quiet counterpart of ReadField: nothing is printed, because during a wait a missing
// component is an ordinary state that may pass. The reason goes into reading instead, where the
// timeout message of Wait picks it up.
bool Console::FieldReads(std::string_view target, const std::string& expected, std::string& reading) {
    std::string_view cls, field;
    // Leaves reading as it was; Wait has already split the same target successfully before it gets
    // here.
    if (!SplitTarget(target, cls, field)) return false;
    Component* c = scene_.FindComponentOfClass(cls);
    if (!c) {
        reading = "not there (no live component of class " + std::string(cls) + ")";
        return false;
    }
    const auto* getter = c->Class().FindField(field);
    if (!getter) {
        reading = "not there (" + std::string(cls) + " has no field " + std::string(field) + ")";
        return false;
    }
    reading = FormatFieldValue((*getter)(*c));
    return reading == expected;
}

// Checks the words first, then takes one of two paths: with a runUntil hook it hands the condition
// over and returns at once; otherwise it steps the game frame by frame until the condition holds
// or the frames run out.
bool Console::Wait(const std::vector<std::string>& w) {
    if (w.size() != 3 && w.size() != 4) return Error("wait needs Class.field, a value and at most a number of seconds");
    std::string_view cls, field;
    if (!SplitTarget(w[1], cls, field)) return Error("expected Class.field, not \"" + w[1] + "\"");
    double timeout = kDefaultWaitSeconds;
    std::int64_t limit = 0;
    if (w.size() == 4 && (!ParseDouble(w[3], timeout) || timeout < 0 ||
                          !FramesFor(timeout, hooks_.frameSeconds > 0 ? hooks_.frameSeconds : 1.0 / 60, limit)))
        return Error("wait needs a number of seconds from 0 to " + MaxSecondsText() + ", not \"" + w[3] + "\"");
    const std::string target = w[1], expected = w[2];
    // The component may come and go while the game runs (a run replaced by
    // the next one), so every check looks it up again.
    auto reading = std::make_shared<std::string>();
    // Captures copies and a shared reading rather than references, since a host may call this long
    // after Wait has returned and its words are gone. Each call stores the latest reading, and the
    // timeout message quotes the last one. The console itself must still exist then.
    auto met = [this, target, expected, reading] { return FieldReads(target, expected, *reading); };
    auto timeoutMessage = [target, expected, reading, timeout] {
        return target + " is " + *reading + " after " + FormatFieldValue(FieldValue{timeout}) + " s, expected " +
               expected;
    };
    if (hooks_.runUntil) {
        // True here means that the wait has begun, not that it succeeded. A timeout is printed
        // later from this callback, so whoever runs the wait has to count that error itself, as
        // ConsoleFeed::WaitOver does.
        hooks_.runUntil(met, timeout, [this, timeoutMessage] { Error(timeoutMessage()); });
        return true;
    }
    // A host with runSeconds has frames that take real time, and its runFrames may merely note a
    // request, as in ConsoleFeed. The loop below needs runFrames to have advanced the game by the
    // time it returns.
    if (hooks_.runSeconds || !hooks_.runFrames) return Error("wait cannot advance frames here");
    FramesFor(timeout, hooks_.frameSeconds > 0 ? hooks_.frameSeconds : 1.0 / 60, limit);
    // The condition is tested before the first frame, so one that already holds costs no frames,
    // and once more after the last. With 10 s at 1/60 s per frame, limit is 600: up to 600 frames
    // and 601 tests.
    for (std::int64_t frame = 0; !met(); ++frame) {
        if (frame >= limit) return Error(timeoutMessage());
        hooks_.runFrames(1);
    }
    return true;
}

// Takes the middle of the button's hit rectangle from the button's local space to world space,
// then through the UI camera to screen pixels. The button may sit on a child of the named object.
// A missing camera, object or button and a disabled button all give the same error.
bool Console::Locate(std::string_view objectName) {
    auto* ui = scene_.FindComponent<UIManager>();
    Camera* camera = ui ? ui->GetCamera() : nullptr;
    SceneObject* o = scene_.Find(objectName);
    PressTarget* target = o ? o->GetComponentInChildren<PressTarget>() : nullptr;
    if (!camera || !target || !target->IsActiveAndEnabled())
        return Error("no button on an object named " + std::string(objectName));
    const UIRect rect = target->HitRect();
    // A rectangle from (0, 0) to (100, 40) gives (50, 20), still in the target's local units.
    const Vec2 centre = (rect.min + rect.max) * 0.5f;
    const Vec3 world = target->GetTransform().TransformPoint({centre.x, centre.y, 0});
    const Vec2 screen = OrthographicWorldToScreen(*camera, scene_.GetDevice(), world);
    // Whole pixels, in the order in which "click" takes X and Y.
    out_ << objectName << " at " << std::lround(screen.x) << ' ' << std::lround(screen.y) << '\n';
    out_.flush();
    return true;
}

bool ReadConsoleLine(std::istream& in, std::string& line) {
    line.clear();
    // Reads from the buffer directly, past the stream's own reading functions, so the state bits
    // that they would set have to be set by hand below.
    std::streambuf* buffer = in.rdbuf();
    if (!buffer || !in.good()) {
        in.setstate(std::ios::failbit);
        return false;
    }
    bool any = false;
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        any = true;
        // The newline is consumed but not stored, so an empty line is a success with empty text,
        // distinct from the end of the input.
        if (c == '\n') return true;
        // One byte past the limit is kept, so that Execute refuses the line.
        if (line.size() <= kMaxConsoleLine) line.push_back(static_cast<char>(c));
    }
    // A last line without a newline sets eofbit alone and is returned as a line; the next call
    // then finds the stream not good and fails. An end with no bytes before it fails right away.
    in.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
    return any;
}

bool Console::Execute(std::string_view line) {
    // Tested before any parsing. ReadConsoleLine keeps one byte more than the limit, so a line it
    // cut short is refused here instead of running in part.
    if (line.size() > kMaxConsoleLine)
        return Error("a line longer than " + std::to_string(kMaxConsoleLine) + " bytes is not run");
    if (auto hash = line.find('#'); hash != std::string_view::npos) {
        // A '#' inside quotes is text, not a comment.
        bool quoted = false;
        // Walks from the start, since the quotes before a '#' decide whether it counts: echo "a #
        // b" # c is cut at the second '#', leaving echo "a # b".
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                line = line.substr(0, i);
                break;
            }
        }
    }
    std::vector<std::string> w = SplitWords(line);
    // Empty and comment-only lines succeed, so they add nothing to an error count.
    if (w.empty()) return true;
    const std::string& cmd = w[0];

    if (cmd == "frames" || cmd == "seconds") {
        if (w.size() != 2) return Error(cmd + " needs one number");
        std::int64_t frames = 0;
        if (cmd == "frames") {
            long long n = 0;
            // Parsed as long long and checked against the range first, so the assignment to frames
            // cannot overflow.
            if (!ParseInt(w[1], n) || n < 0 || n > kMaxFramesPerRequest)
                return Error("frames needs a whole number from 0 to " + std::to_string(kMaxFramesPerRequest) +
                             ", not \"" + w[1] + "\"");
            frames = n;
        } else {
            double s = 0;
            const double frameSeconds = hooks_.frameSeconds > 0 ? hooks_.frameSeconds : 1.0 / 60;
            // FramesFor also runs when runSeconds will take the request, so the upper limit holds
            // on both paths. At 1/60 s per frame, 1.5 seconds gives 90 frames.
            if (!ParseDouble(w[1], s) || s < 0 || !FramesFor(s, frameSeconds, frames))
                return Error("seconds needs a number of seconds from 0 to " + MaxSecondsText() + ", not \"" + w[1] +
                             "\"");
            if (hooks_.runSeconds) {
                hooks_.runSeconds(s);
                return true;
            }
        }
        if (!hooks_.runFrames) return Error("frames cannot be advanced here");
        hooks_.runFrames(frames);
        return true;
    }
    if (cmd == "call") {
        if (w.size() < 2) return Error("call needs Class.Operation");
        // With no arguments begin() + 2 equals end() and the list is empty; the size check above
        // keeps it from going past the end.
        return Call(w[1], std::vector<std::string>(w.begin() + 2, w.end()));
    }
    if (cmd == "print") {
        if (w.size() != 2) return Error("print needs Class.field");
        std::string value;
        if (!ReadField(w[1], value)) return false;
        out_ << w[1] << " = " << value << '\n';
        out_.flush();
        return true;
    }
    if (cmd == "expect") {
        if (w.size() != 3) return Error("expect needs Class.field and a value");
        std::string value;
        if (!ReadField(w[1], value)) return false;
        // Compares text, not numbers, so the expected value has to be spelled exactly as "print"
        // shows it.
        if (value != w[2]) return Error(w[1] + " is " + value + ", expected " + w[2]);
        return true;
    }
    if (cmd == "pref") {
        PreferenceStore& prefs = scene_.Prefs();
        if (w.size() == 3 && (w[1] == "int" || w[1] == "float")) {
            if (w[1] == "int")
                out_ << w[2] << " = " << prefs.GetInt(w[2], 0) << '\n';
            else
                out_ << w[2] << " = " << FormatFloat(prefs.GetFloat(w[2], 0)) << '\n';
            out_.flush();
            return true;
        }
        if (w.size() == 5 && w[1] == "set" && (w[2] == "int" || w[2] == "float")) {
            if (w[2] == "int") {
                int v = 0;
                if (!ParseWhole(w[4], v))
                    return Error("pref set int needs a whole number from " + std::to_string(INT_MIN) + " to " +
                                 std::to_string(INT_MAX) + ", not \"" + w[4] + "\"");
                prefs.SetInt(w[3], v);
            } else {
                double v = 0;
                // A number can be a finite double and still lie beyond float: 1e39 is refused,
                // because the largest float is about 3.4e38.
                if (!ParseDouble(w[4], v) || !std::isfinite(static_cast<float>(v)))
                    return Error("pref set float needs a number that fits a float, not \"" + w[4] + "\"");
                prefs.SetFloat(w[3], static_cast<float>(v));
            }
            return true;
        }
        return Error("pref needs \"int KEY\", \"float KEY\" or \"set int|float KEY VALUE\"");
    }
    if (cmd == "key") {
        if (w.size() != 3) return Error("key needs down, up or tap and a key name");
        Key k = KeyFromName(w[2]);
        if (k == Key::Unknown) return Error("unknown key " + w[2]);
        if (!input_) return Error("keys cannot be pressed here");
        if (w[1] == "down")
            input_->KeyDown(k);
        else if (w[1] == "up")
            input_->KeyUp(k);
        else if (w[1] == "tap")
            input_->KeyTap(k);
        else
            return Error("key needs down, up or tap, not \"" + w[1] + "\"");
        return true;
    }
    if (cmd == "wait") return Wait(w);
    if (cmd == "locate") {
        if (w.size() != 2) return Error("locate needs an object name");
        return Locate(w[1]);
    }
    if (cmd == "press") {
        if (w.size() != 2) return Error("press needs an object name");
        // A host without the hook gets the same answer as an object without a button.
        if (!hooks_.pressButton || !hooks_.pressButton(w[1])) return Error("no button on an object named " + w[1]);
        return true;
    }
    if (cmd == "click") {
        double x = 0, y = 0;
        if (w.size() != 3 || !ParseDouble(w[1], x) || !ParseDouble(w[2], y)) return Error("click needs X and Y in pixels");
        if (!hooks_.pressAt || !hooks_.pressAt({static_cast<float>(x), static_cast<float>(y)}))
            return Error("nothing to press at " + w[1] + " " + w[2]);
        return true;
    }
    if (cmd == "echo") {
        std::string text;
        // Joins the words with single blanks, so runs of blanks between them shrink to one; text
        // in quotes keeps its own.
        for (std::size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
        out_ << text << '\n';
        out_.flush();
        return true;
    }
    if (cmd == "quit") {
        long long status = 0;
        if (w.size() == 2 && !ParseInt(w[1], status)) return Error("quit takes a whole number");
        // Merely records the request. Run stops reading, while ConsoleFeed and ConsoleOverlay
        // check it after each line and pass the status on to the device.
        quit_ = true;
        quitStatus_ = static_cast<int>(status);
        return true;
    }
    return Error("unknown command \"" + cmd + "\"");
}

int Console::Run(std::istream& script) {
    int errors = 0;
    std::string line;
    // quit_ is tested before the next read, so lines after a quit stay unread in the stream.
    while (!quit_ && ReadConsoleLine(script, line))
        if (!Execute(line)) ++errors;
    return errors;
}


// ---- ConsoleFeed ----

// Lines read so far and whether the input has ended, shared with the reading
// thread (which may outlive the feed while it blocks on standard input).
struct ConsoleFeed::Lines {
    // Guards both ready and ended, which the reading thread writes and OnFrameDrawn reads.
    std::mutex mutex;
    std::deque<std::string> ready;
    bool ended = false;
};

namespace {

void ReadLines(std::istream& in, ConsoleFeed::Lines& lines) {
    std::string line;
    while (ReadConsoleLine(in, line)) {
        // The lock is taken after the line has been read, so a read that blocks does not hold up
        // the game's thread in OnFrameDrawn.
        std::lock_guard lock(lines.mutex);
        lines.ready.push_back(std::move(line));
    }
    std::lock_guard lock(lines.mutex);
    // Set after the last line is queued, so a feed that finds the queue empty and this flag set
    // knows that no more lines will come.
    lines.ended = true;
}

}  // namespace

// Standard input is read by a detached thread that holds its own share of lines; a file is read to
// its end before this returns.
std::unique_ptr<ConsoleFeed> ConsoleFeed::Open(const std::string& path) {
    auto lines = std::make_shared<Lines>();
    if (path == "-") {
        // Reading standard input would flush standard output first (they are
        // tied), from the reading thread while the game writes to it; the
        // console flushes every line itself.
        std::cin.tie(nullptr);
        // Blocks on standard input for as long as the game runs, so it is
        // left to end with the program.
        std::thread([lines] { ReadLines(std::cin, *lines); }).detach();
    } else {
        std::ifstream file(path);
        if (!file) return nullptr;
        ReadLines(file, *lines);
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<ConsoleFeed> feed(new ConsoleFeed);
    feed->lines_ = std::move(lines);
    return feed;
}

// Does not wait for the reading thread: its share of the Lines keeps them alive while it is still
// blocked.
ConsoleFeed::~ConsoleFeed() = default;

// Replaces the three waiting hooks with ones that just fill in wait_ and return; OnFrameDrawn then
// holds the following lines back. The host's press hooks and frameSeconds pass through. The hooks
// capture this, so the feed must stay alive while its console is in use.
void ConsoleFeed::Start(Scene& scene, ScriptedInput* input, std::ostream& out, Console::Hooks hooks) {
    scene_ = &scene;
    hooks.runFrames = [this](std::int64_t frames) {
        wait_ = {};
        wait_.kind = Wait::Kind::Frames;
        wait_.frames = frames;
    };
    hooks.runSeconds = [this](double seconds) {
        wait_ = {};
        wait_.kind = Wait::Kind::Seconds;
        wait_.seconds = seconds;
        wait_.started = scene_->GetTime().RealTimeSinceStart();
    };
    hooks.runUntil = [this](std::function<bool()> met, double seconds, std::function<void()> timedOut) {
        wait_ = {};
        wait_.kind = Wait::Kind::Until;
        wait_.seconds = seconds;
        wait_.started = scene_->GetTime().RealTimeSinceStart();
        wait_.met = std::move(met);
        wait_.timedOut = std::move(timedOut);
    };
    console_ = std::make_unique<Console>(scene, input, out, std::move(hooks));
}

bool ConsoleFeed::WaitOver() {
    // Has a meaning for Seconds and Until only; a Frames wait leaves started at 0 and ignores it.
    const double elapsed = scene_->GetTime().RealTimeSinceStart() - wait_.started;
    switch (wait_.kind) {
        case Wait::Kind::None: return true;
        case Wait::Kind::Frames: return wait_.framesDone >= wait_.frames;
        case Wait::Kind::Seconds: return elapsed >= wait_.seconds;
        case Wait::Kind::Until:
            // The condition goes before the clock, so a field that reaches its value in the very
            // frame in which the time runs out still passes.
            if (wait_.met()) return true;
            if (elapsed < wait_.seconds) return false;
            wait_.timedOut();
            // Execute reported success when this wait began, so the timeout has to be counted here
            // for the exit status to reflect it.
            ++errors_;
            return true;
    }
    return true;
}

void ConsoleFeed::OnFrameDrawn() {
    if (!console_ || console_->QuitRequested()) return;
    // The frame that started a wait does not count toward it.
    if (wait_.kind != Wait::Kind::None) {
        ++wait_.framesDone;
        if (!WaitOver()) return;
        wait_ = {};
    }
    while (true) {
        std::string line;
        {
            std::lock_guard lock(lines_->mutex);
            // An empty queue whose input is still open means to look again after the next frame;
            // once the input has ended too, the program quits. No wait can be pending here, since
            // the code above returns until it is over.
            if (lines_->ready.empty()) {
                if (lines_->ended) scene_->GetDevice().Quit(errors_ > 0 ? 1 : 0);
                return;
            }
            // Taken out under the lock but executed after it is released, so the reader can go on
            // queueing while a command runs.
            line = std::move(lines_->ready.front());
            lines_->ready.pop_front();
        }
        if (!console_->Execute(line)) ++errors_;
        if (console_->QuitRequested()) {
            scene_->GetDevice().Quit(console_->QuitStatus());
            return;
        }
        // Execute sets wait_ through the hooks installed in Start, so a kind other than None means
        // that this line began a wait.
        if (wait_.kind != Wait::Kind::None) {
            if (!WaitOver()) return;  // "frames 0" and a condition already met go on at once
            wait_ = {};
        }
    }
}

}  // namespace engine
