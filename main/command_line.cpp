// Command line parsing: every flag takes its value as the next argument; a
// bad or missing value is an error that names the flag.
#include "main/command_line.h"

#include "platform/numbers.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

namespace nitro {

namespace {

// The whole-number flags below parse through here, and the type of `out` picks the instantiation:
// int for sizes, ranges and --runs, a 64-bit signed count for --frames, a 64-bit unsigned one for
// --seed. Limits are the caller's business, tested after this returns true.
template <class T>
bool ParseInteger(const std::string& text, T& out) {
    return engine::ParseWhole(text, out);
}

// The longest run --seconds may ask for: as many frames as --frames may.
constexpr double kMaxSeconds = static_cast<double>(engine::kMaxFramesPerRequest) / 60;

// Both ends of the range are allowed. The parsed number is already in `out` when the range is
// tested, so a false result can leave a refused number there; the caller therefore parses into a
// local. A NaN would fail the comparisons and be refused as well.
bool ParseSeconds(const std::string& text, double& out) {
    return engine::ParseDecimal(text, out) && out >= 0 && out <= kMaxSeconds;
}

// Splits at the first lowercase x: "1280x720" gives "1280" for the width and "720" for the height,
// while "1280X720" has no separator and is refused.
bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    // The && order matters: the limits are compared only once both halves have parsed. 160x120 and
    // 16384x16384 themselves pass. On failure w or h may already have been overwritten, so the
    // caller must give up on the options then.
    return ParseInteger(text.substr(0, x), w) && ParseInteger(text.substr(x + 1), h) && w >= 160 && h >= 120 &&
           w <= 16384 && h <= 16384;
}

// `name` has to be lowercase, because the lookup lowers only what the player typed before
// comparing.
struct ModeName {
    std::string_view name;
    RaceMode mode;
};
// A new mode needs a row here, a larger array size, and its name in both the usage text and the
// --mode error, which spell the list out by hand. The size must match the rows: a spare element
// would have an empty name, and an empty --mode value would then match it.
constexpr std::array<ModeName, 5> kModes = {{
    {"endless", RaceMode::ENDLESS},
    {"race", RaceMode::RACE},
    {"chase", RaceMode::CHASE},
    {"barrier1", RaceMode::BARRIER_1},
    {"barrier2", RaceMode::BARRIER_2},
}};

// `code` is compared as it stands and so must be lowercase; `name` is lowered for the comparison
// but handed back in this spelling.
struct LanguageName {
    std::string_view code;
    std::string_view name;
};
constexpr std::array<LanguageName, 6> kLanguages = {{
    {"en", "English"},
    {"de", "German"},
    {"fr", "French"},
    {"es", "Spanish"},
    {"pt", "Portuguese"},
    {"it", "Italian"},
}};

// Works byte by byte, which is enough for the plain ASCII names in the tables above.
std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a byte of a UTF-8 letter can be where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A whole number within min..max.
bool ParseInRange(const std::string& text, int min, int max, int& out) {
    // As with the seconds, `out` is written before the range is tested, so after a false result it
    // may hold the refused number.
    return ParseInteger(text, out) && out >= min && out <= max;
}

}  // namespace

// Input is lowered once, then held against both spellings of each row: "DE" becomes "de" and
// matches the code, "gErMaN" becomes "german" and matches the lowered name; both return "German".
std::string LanguageNameFromFlag(std::string_view value) {
    const std::string lower = Lower(value);
    for (const LanguageName& l : kLanguages)
        if (lower == l.code || lower == Lower(l.name)) return std::string(l.name);
    // Empty can serve as the failure value because no row has an empty name.
    return {};
}

// One literal joined from adjacent strings. The defaults and ranges in it are copies of those in
// CommandLine, RunRequest and the parser, so a change there, such as the 0 to 11 of --car, must be
// made here too.
std::string UsageText() {
    return "usage: nitrolanes [options]\n"
           "  --help                 show this text\n"
           "  --version              print the game's version\n"
           "  --headless             run without a window (with --frames or --seconds)\n"
           "  --frames N             run N frames, then exit\n"
           "  --seconds S            run S seconds of game time at 60 frames per second, then exit\n"
           "  --seed N               seed of the game's random numbers (default 1)\n"
           "  --data-dir DIR         folder of the saved profile (default: $NITROLANES_DATA_DIR,\n"
           "                         $XDG_DATA_HOME/nitrolanes or ~/.local/share/nitrolanes)\n"
           "  --window-size WxH      window size in pixels (default 1280x720)\n"
           "  --fullscreen           start in fullscreen (F11 toggles)\n"
           "  --show-fps             show the frame rate during a run\n"
           "  --screenshot FILE      render --frames N frames (default 60), write the last to FILE (PNG), exit\n"
           "  --mode MODE            start a run at once: endless, race, chase, barrier1 or barrier2\n"
           "  --league N             league of that run, 1 to 4 (default 1)\n"
           "  --car N                car of that run, 0 to 11 (default 0)\n"
           "  --location N           location of that run, 0 to 3 (default 1)\n"
           "  --script FILE          run automation console commands from FILE (- for standard input)\n"
           "                         from the first frame; --frames or --seconds then cap the run\n"
           "  --lang LANGUAGE        language of the texts: English, German, French, Spanish,\n"
           "                         Portuguese, Italian or en, de, fr, es, pt, it\n"
           "                         (default: the locale environment)\n"
           "  --autopilot            the game drives itself and retries at the results (an endless\n"
           "                         run unless --mode says otherwise); in a window: attract mode\n"
           "  --stats-json FILE      headless: write the run's figures as JSON to FILE (- for standard output)\n"
           "  --runs N               headless, with --autopilot: stop once N runs have ended and paid\n"
           "                         their reward\n"
           "  --gpu-name NAME        graphics device name the quality level is chosen from, instead of\n"
           "                         the driver's (\"Adreno (TM) 308\" gives low quality, \"Mali-400 MP\"\n"
           "                         low quality without reflections)\n"
           "  --replay FILE          play a run recording in the window, or with --headless print its\n"
           "                         figures as --stats-json does (the best runs are kept in the data\n"
           "                         folder's replays/); status 1 if it does not come out as recorded\n";
}

// Goes through the arguments once, left to right, and returns at the first bad one, with the
// options read so far still in the result. A repeated flag overwrites its earlier value. Conflicts
// between flags are tested only after the loop, so their order on the line does not matter. The
// program's own name must not be in `args`, since it would be taken for an unknown option.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    CommandLine& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the next argument and moves `i` onto it, so the loop's own step then skips it:
        // with "--frames" at 0 and "600" at 1, `i` becomes 1 here and 2 on the next round. `flag`
        // stays bound to the flag itself. The value is not inspected, so "--data-dir --headless"
        // names a folder called "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = flag + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--version") {
            o.version = true;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--fullscreen") {
            o.fullscreen = true;
        } else if (flag == "--show-fps") {
            o.showFps = true;
        } else if (flag == "--frames") {
            if (!value(v)) return r;
            std::int64_t n = 0;
            if (!ParseInteger(v, n) || n < 0 || n > engine::kMaxFramesPerRequest) {
                r.error = "--frames needs a whole number of frames from 0 to " +
                          std::to_string(engine::kMaxFramesPerRequest) + ", not \"" + v + "\"";
                return r;
            }
            // Zero frames is a valid request. The optional then holds 0 but still counts as given
            // in the checks after the loop.
            o.frames = n;
        } else if (flag == "--seconds") {
            if (!value(v)) return r;
            double s = 0;
            if (!ParseSeconds(v, s)) {
                r.error = "--seconds needs a number of seconds from 0 to " +
                          std::to_string(static_cast<long long>(kMaxSeconds)) + " in decimal, not \"" + v + "\"";
                return r;
            }
            o.seconds = s;
        } else if (flag == "--seed") {
            if (!value(v)) return r;
            if (!ParseInteger(v, o.seed)) {
                r.error = "--seed needs a whole number, not \"" + v + "\"";
                return r;
            }
        } else if (flag == "--data-dir") {
            if (!value(v)) return r;
            // An empty argument can be passed in quotes. It is refused because an empty `dataDir`
            // already means that no folder was asked for; the other path flags and --gpu-name
            // refuse it for the same reason.
            if (v.empty()) {
                r.error = "--data-dir needs a folder";
                return r;
            }
            o.dataDir = v;
        } else if (flag == "--window-size") {
            if (!value(v)) return r;
            if (!ParseSize(v, o.windowWidth, o.windowHeight)) {
                r.error = "--window-size needs WIDTHxHEIGHT in pixels (at least 160x120), not \"" + v + "\"";
                return r;
            }
        } else if (flag == "--screenshot") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--screenshot needs a file name";
                return r;
            }
            o.screenshotPath = v;
        } else if (flag == "--mode") {
            if (!value(v)) return r;
            const ModeName* found = nullptr;
            // The scan does not stop at a match; the names differ, so at most one row can set
            // `found`. The pointer stays valid because the table is a constant with static
            // lifetime.
            for (const ModeName& m : kModes)
                if (Lower(v) == m.name) found = &m;
            if (!found) {
                r.error = "--mode needs endless, race, chase, barrier1 or barrier2, not \"" + v + "\"";
                return r;
            }
            // The request is created only by the first of --mode, --league, --car and --location.
            // A second emplace would reset the others to their defaults: in "--car 3 --mode race"
            // the car would fall back to 0.
            if (!o.run) o.run.emplace();
            o.run->mode = found->mode;
        } else if (flag == "--league") {
            if (!value(v)) return r;
            if (!o.run) o.run.emplace();
            if (!ParseInRange(v, 1, 4, o.run->league)) {
                r.error = "--league needs a league from 1 to 4, not \"" + v + "\"";
                return r;
            }
        } else if (flag == "--car") {
            if (!value(v)) return r;
            if (!o.run) o.run.emplace();
            if (!ParseInRange(v, 0, 11, o.run->car)) {
                r.error = "--car needs a car number from 0 to 11, not \"" + v + "\"";
                return r;
            }
        } else if (flag == "--location") {
            if (!value(v)) return r;
            if (!o.run) o.run.emplace();
            if (!ParseInRange(v, 0, 3, o.run->location)) {
                r.error = "--location needs a location from 0 to 3, not \"" + v + "\"";
                return r;
            }
        } else if (flag == "--script") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--script needs a file name, or - for standard input";
                return r;
            }
            o.scriptPath = v;
        } else if (flag == "--autopilot") {
            o.autopilot = true;
        } else if (flag == "--stats-json") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--stats-json needs a file name, or - for standard output";
                return r;
            }
            o.statsJsonPath = v;
        } else if (flag == "--runs") {
            if (!value(v)) return r;
            int n = 0;
            if (!ParseInteger(v, n) || n < 1) {
                r.error = "--runs needs a whole number of runs, at least 1, not \"" + v + "\"";
                return r;
            }
            o.runs = n;
        } else if (flag == "--lang") {
            if (!value(v)) return r;
            // The full English name is stored whichever form was typed, so "de" is kept as
            // "German".
            o.language = LanguageNameFromFlag(v);
            if (o.language.empty()) {
                r.error = "--lang needs English, German, French, Spanish, Portuguese, Italian "
                          "or en, de, fr, es, pt, it, not \"" + v + "\"";
                return r;
            }
        } else if (flag == "--replay") {
            // Read straight into the option; when the value is missing, the path is left as it
            // was.
            if (!value(o.replayPath)) return r;
            if (o.replayPath.empty()) {
                r.error = "--replay needs a recording file";
                return r;
            }
        } else if (flag == "--gpu-name") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--gpu-name needs a graphics device name";
                return r;
            }
            o.gpuName = v;
        } else {
            // Flags must match exactly, so a stray word or the joined form "--frames=600" ends up
            // here.
            r.error = "unknown option \"" + flag + "\" (see --help)";
            return r;
        }
    }
    // Flags that would do nothing in the mode asked for are refused rather
    // than ignored.
    if (o.frames && o.seconds) {
        // The optionals are tested for presence, not value: "--frames 0 --seconds 5" is a conflict
        // too. The chain reports only the first conflict it finds.
        r.error = "--frames and --seconds cannot be used together";
    } else if (o.runs && !o.autopilot) {
        r.error = "--runs counts the runs the autopilot drives: add --autopilot";
    } else if (o.headless && !o.screenshotPath.empty()) {
        r.error = "--screenshot needs the window: leave out --headless";
    } else if (!o.headless && !o.statsJsonPath.empty()) {
        r.error = "--stats-json works only with --headless";
    } else if (!o.headless && o.runs) {
        r.error = "--runs works only with --headless";
    }
    // Reached with or without a conflict, so the caller has to look at `error` before using the
    // options.
    return r;
}

}  // namespace nitro
