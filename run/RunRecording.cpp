// Run recordings as text; see RunRecording.h.
#include "run/RunRecording.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "app/AccessSettings.h"

namespace {

// 64-bit FNV-1a of the text above the checksum line.
std::uint64_t Checksum(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    // The bytes are read as unsigned so that one above 127 is not sign-extended before it is mixed
    // in, which would give another sum for the same text.
    for (unsigned char ch : text) {
        // The xor has to come before the multiplication; swapped, the sums would differ and
        // recordings already written would be refused.
        h ^= ch;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Floating-point numbers in hexadecimal, so that reading gives back the
// very same bits.
std::string Hex(double v) {
    // The longest finite double takes about 24 characters in this form, so the buffer has room to
    // spare. A float passed in widens to double without loss, so its bits survive as well.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

// Takes the word only if all of it is one finite number; an empty word, trailing characters,
// infinity and NaN are refused. `out` may be overwritten even when the result is false.
bool ReadDouble(std::string_view word, double& out) {
    // strtod needs a terminated string, and a view into the middle of the recording has no
    // terminator of its own.
    const std::string w(word);
    if (w.empty()) return false;
    char* end = nullptr;
    out = std::strtod(w.c_str(), &end);
    return end == w.c_str() + w.size() && std::isfinite(out);
}

// Reads through double and then demands that narrowing loses nothing. 0.5 passes, while a decimal
// 0.1 is refused because the nearest double is not a float value.
bool ReadFloat(std::string_view word, float& out) {
    double d = 0;
    if (!ReadDouble(word, d)) return false;
    out = static_cast<float>(d);
    return static_cast<double>(out) == d;  // written from a float: exact
}

// from_chars skips no leading spaces, takes no plus sign and reports a value too large for `Int`
// as an error, so an out-of-range number is refused instead of wrapping.
template <class Int>
bool ReadInt(std::string_view word, Int& out) {
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // The pointer check refuses a number followed by something else, such as "12x".
    return ec == std::errc{} && p == word.data() + word.size();
}

// Splits at spaces, and a run of several spaces gives no empty words. The views point into the
// caller's text, so they must not outlive it.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ') ++j;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// Writes four words in the order r, g, b, a; Parse finds each colour by that fixed offset.
std::string ColorText(const engine::Color& c) {
    return Hex(c.r) + " " + Hex(c.g) + " " + Hex(c.b) + " " + Hex(c.a);
}

// Keys or buttons set in a flag array, by index.
template <std::size_t N>
std::string FlagList(const std::array<bool, N>& flags) {
    std::string s;
    for (std::size_t i = 0; i < N; ++i)
        if (flags[i]) s += (s.empty() ? "" : ",") + std::to_string(i);
    // A lone dash stands for no flags, so the list still takes up one word and the words after it
    // keep their places. Flags 3 and 17 give "3,17".
    return s.empty() ? "-" : s;
}

// The reverse of FlagList. The array is cleared first, so flags left out of the list end up false;
// an index given twice just sets the same flag again.
template <std::size_t N>
bool ReadFlagList(std::string_view word, std::array<bool, N>& flags) {
    flags.fill(false);
    if (word == "-") return true;
    std::size_t i = 0;
    // The bound includes the end of the word so that a trailing comma is noticed: for "3," the
    // second pass starts at 2, finds an empty number and refuses the word. For "3" the position
    // moves on to 2, past the size of 1, and the loop ends.
    while (i <= word.size()) {
        std::size_t j = word.find(',', i);
        if (j == std::string_view::npos) j = word.size();
        std::size_t index = 0;
        // The range test comes before the write below, so an index from the file cannot reach
        // outside the array.
        if (!ReadInt(word.substr(i, j - i), index) || index >= N) return false;
        flags[index] = true;
        i = j + 1;
    }
    return true;
}

// Indexed by the value of AppEvent, so the order must match the enum; Parse turns the position of
// a name back into the event.
constexpr const char* kAppEventNames[] = {"focus-lost", "focus-gained", "paused", "resumed"};

}  // namespace

// Adds up the stretches anew at each call. Parse checks the total before it accepts a stretch, so
// the 32-bit sum cannot wrap for a recording it returns.
std::uint32_t RunRecording::FrameCount() const {
    std::uint32_t n = 0;
    for (const FrameTimes& t : frameTimes) n += t.frames;
    return n;
}

void RunRecording::AddFrameTime(double seconds) {
    // The comparison is exact on purpose: merging times that are merely close would change the
    // replayed clock. Only the last stretch is looked at, which keeps the order: 0.016, 0.016,
    // 0.017, 0.016 become three stretches of 2, 1 and 1 frames.
    if (!frameTimes.empty() && frameTimes.back().seconds == seconds) {
        ++frameTimes.back().frames;
        return;
    }
    frameTimes.push_back({1, seconds});
}

std::string RunRecording::Serialize() const {
    std::ostringstream o;
    o << kMagic << " " << kFormatVersion << "\n";
    o << "mode " << static_cast<int>(mode) << "\n";
    o << "league " << league << "\n";
    o << "location " << location << "\n";
    o << "car " << car << "\n";
    o << "car-colors " << ColorText(carStat.colorBody) << " " << ColorText(carStat.colorBody2) << " "
      << ColorText(carStat.colorGlass) << " " << ColorText(carStat.colorRims) << "\n";
    o << "car-parts " << carStat.rimsSelected << " " << carStat.palette1Selected << " " << carStat.palette2Selected
      << " " << carStat.palette3Selected << " " << carStat.palette4Selected << " " << (carStat.owned ? 1 : 0) << "\n";
    o << "car-upgrades " << carStat.upgradeSpeed << " " << carStat.upgradeHandling << " " << carStat.upgradeNitro
      << "\n";
    o << "settings " << (swipe ? 1 : 0) << " " << steering << " " << autopilot << "\n";
    // The scale comes first, then the whole set of keys, then the whole set of pad buttons; Parse
    // tells the two sets apart by position alone.
    o << "controls " << interfaceScale;
    for (engine::Key k : controls.keys) o << " " << static_cast<int>(k);
    for (engine::Key k : controls.pads) o << " " << static_cast<int>(k);
    o << "\n";
    o << "screen " << screenWidth << " " << screenHeight << "\n";
    // An empty name would leave the line one word short, so a dash takes its place and Parse turns
    // it back.
    o << "language " << (language.empty() ? "-" : language) << "\n";
    o << "random " << random[0] << " " << random[1] << " " << random[2] << " " << random[3] << "\n";
    o << "clock " << Hex(clock.deltaTime) << " " << Hex(clock.unscaledDeltaTime) << " " << Hex(clock.smoothDeltaTime)
      << " " << Hex(clock.time) << " " << Hex(clock.physicsTime) << " " << Hex(clock.realTime) << " "
      << Hex(clock.realDeltaSeconds) << " " << Hex(clock.timeScale) << " " << Hex(clock.physicsStep) << " "
      << clock.frameCount << "\n";
    for (const FrameTimes& t : frameTimes) o << "frames " << t.frames << " " << Hex(t.seconds) << "\n";
    for (const InputFrame& f : input) {
        const engine::Input::FrameState& s = f.state;
        // Fifteen words, the key included, come before the touches. The touch count is the last of
        // them, which tells Parse how long the rest of the line must be.
        o << "input " << f.frame << " " << FlagList(s.held) << " " << FlagList(s.pressed) << " "
          << FlagList(s.released) << " " << Hex(s.mouse.x) << " " << Hex(s.mouse.y) << " " << FlagList(s.mouseHeld)
          << " " << FlagList(s.mousePressed) << " " << FlagList(s.mouseReleased) << " " << Hex(s.acceleration.x)
          << " " << Hex(s.acceleration.y) << " " << Hex(s.acceleration.z) << " " << (s.hasAccelerometer ? 1 : 0)
          << " " << s.touches.size();
        for (const engine::Touch& t : s.touches)
            o << " " << t.fingerId << " " << Hex(t.position.x) << " " << Hex(t.position.y) << " "
              << Hex(t.deltaPosition.x) << " " << Hex(t.deltaPosition.y) << " " << static_cast<int>(t.phase);
        o << "\n";
    }
    for (const AppEventAt& e : appEvents)
        o << "app " << e.frame << " " << kAppEventNames[static_cast<int>(e.event)] << "\n";
    for (const PathPoint& p : path)
        o << "path " << Hex(p.time) << " " << Hex(p.x) << " " << Hex(p.y) << " " << Hex(p.z) << " " << Hex(p.yaw) << "\n";
    o << "result " << Hex(distance) << " " << Hex(duration) << " " << overtakes << " " << racePlace << "\n";
    std::string body = o.str();
    char sum[40];
    // Zero-padded to 16 digits, the line takes 26 characters and fits the buffer with its
    // terminator.
    std::snprintf(sum, sizeof sum, "checksum %016" PRIx64 "\n", Checksum(body));
    return body + sum;
}

// Checks the kind of file and the checksum first, then reads line by line into `r`. Each branch
// tests the number of words before it touches them, and the first unreadable line ends the
// reading. Values may be stored before their line is found bad, which does no harm because `r` is
// then dropped.
std::optional<RunRecording> RunRecording::Parse(std::string_view text, std::string& error) {
    // The checksum line comes last and covers everything before it.
    const std::size_t last = text.rfind("checksum ");
    if (text.substr(0, kMagic.size()) != kMagic || last == std::string_view::npos) {
        error = "not a run recording";
        return std::nullopt;
    }
    {
        // Skips the 9 characters of "checksum ". Line ends after the sum are cut off, since the
        // number must fill the rest exactly.
        std::string_view sumLine = text.substr(last + 9);
        while (!sumLine.empty() && (sumLine.back() == '\n' || sumLine.back() == '\r')) sumLine.remove_suffix(1);
        std::uint64_t stored = 0;
        auto [p, ec] = std::from_chars(sumLine.data(), sumLine.data() + sumLine.size(), stored, 16);
        // Sums the same bytes Serialize did: everything up to the checksum line, including the
        // line break before it.
        if (ec != std::errc{} || p != sumLine.data() + sumLine.size() || stored != Checksum(text.substr(0, last))) {
            error = "the recording is damaged (its checksum does not match)";
            return std::nullopt;
        }
    }

    RunRecording r;
    bool sawResult = false;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    // Starting at 0 makes frame 1 the earliest accepted, and each input line must then name a
    // later frame than the one before.
    std::uint32_t lastInputFrame = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (pos < last) {
        std::size_t end = text.find('\n', pos);
        // Stops at the checksum line even if no line break comes before it.
        if (end == std::string_view::npos || end > last) end = last;
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        const std::vector<std::string_view> w = Words(line);
        // Blank lines are skipped but still counted, so the line numbers in error messages match
        // the file.
        if (w.empty()) continue;
        const std::string_view key = w[0];
        auto count = [&](std::size_t n) { return w.size() == n; };
        bool ok = true;
        if (lineNumber == 1) {
            int version = 0;
            // The test at the top compared only the beginning of the text; here the whole first
            // word has to match, so a longer word with the same start is refused.
            if (!count(2) || w[0] != kMagic || !ReadInt(w[1], version)) return fail("not a run recording");
            if (version > kFormatVersion || version < 1)
                return fail("the recording's format " + std::to_string(version) + " is not one this game reads");
            continue;
        }
        if (key == "mode") {
            int m = 0;
            // If the number cannot be read, `m` stays 0 and the cast below has a defined value
            // until the line is refused.
            ok = count(2) && ReadInt(w[1], m) && m >= static_cast<int>(RaceMode::ENDLESS) &&
                 m <= static_cast<int>(RaceMode::BARRIER_2);
            r.mode = static_cast<RaceMode>(m);
        } else if (key == "league") {
            ok = count(2) && ReadInt(w[1], r.league) && r.league >= 1 && r.league <= 4;
        } else if (key == "location") {
            ok = count(2) && ReadInt(w[1], r.location) && r.location >= 0 && r.location <= 3;
        } else if (key == "car") {
            ok = count(2) && ReadInt(w[1], r.car) && r.car >= 0 && r.car < 12;
        } else if (key == "car-colors") {
            // The key and four colours of four parts each make 17 words. Colour `c` starts at word
            // 1 + 4c, so the glass, at index 2, takes words 9 to 12.
            ok = count(17);
            engine::Color* colors[] = {&r.carStat.colorBody, &r.carStat.colorBody2, &r.carStat.colorGlass,
                                       &r.carStat.colorRims};
            for (int c = 0; ok && c < 4; ++c)
                ok = ReadFloat(w[1 + c * 4], colors[c]->r) && ReadFloat(w[2 + c * 4], colors[c]->g) &&
                     ReadFloat(w[3 + c * 4], colors[c]->b) && ReadFloat(w[4 + c * 4], colors[c]->a);
        } else if (key == "car-parts") {
            int owned = 0;
            ok = count(7) && ReadInt(w[1], r.carStat.rimsSelected) && ReadInt(w[2], r.carStat.palette1Selected) &&
                 ReadInt(w[3], r.carStat.palette2Selected) && ReadInt(w[4], r.carStat.palette3Selected) &&
                 ReadInt(w[5], r.carStat.palette4Selected) && ReadInt(w[6], owned);
            r.carStat.owned = owned == 1;
        } else if (key == "car-upgrades") {
            ok = count(4) && ReadInt(w[1], r.carStat.upgradeSpeed) && ReadInt(w[2], r.carStat.upgradeHandling) &&
                 ReadInt(w[3], r.carStat.upgradeNitro);
            // A car's stat never goes past level 20, so no upgrade count does.
            for (int u : {r.carStat.upgradeSpeed, r.carStat.upgradeHandling, r.carStat.upgradeNitro})
                ok = ok && u >= 0 && u <= 20;
        } else if (key == "settings") {
            int swipe = 0;
            ok = count(4) && ReadInt(w[1], swipe) && ReadInt(w[2], r.steering) && ReadInt(w[3], r.autopilot) &&
                 r.autopilot >= 0 && r.autopilot <= 2;
            r.swipe = swipe == 1;
        } else if (key == "controls") {
            // The key, the scale and two sets of kActions bindings. A recording without this line
            // keeps the defaults in the struct.
            ok = count(2 + 2 * ControlBindings::kActions) && ReadInt(w[1], r.interfaceScale) &&
                 std::find(AccessSettings::kScales.begin(), AccessSettings::kScales.end(), r.interfaceScale) !=
                     AccessSettings::kScales.end();
            for (std::size_t i = 0; ok && i < 2 * ControlBindings::kActions; ++i) {
                int k = 0;
                // The range is checked before the number is used as a key below.
                ok = ReadInt(w[2 + i], k) && k >= 0 && k < static_cast<int>(engine::Key::Count);
                const auto key = static_cast<engine::Key>(k);
                const bool pad = i >= ControlBindings::kActions;
                // Unknown may stand in either set. Another key must be bindable and belong to its
                // half of the line: pad buttons in the second, the rest in the first.
                ok = ok && (key == engine::Key::Unknown || (engine::IsPadKey(key) == pad && ControlBindings::Bindable(key)));
                (pad ? r.controls.pads[i - ControlBindings::kActions] : r.controls.keys[i]) = key;
            }
        } else if (key == "screen") {
            ok = count(3) && ReadInt(w[1], r.screenWidth) && ReadInt(w[2], r.screenHeight) && r.screenWidth > 0 &&
                 r.screenHeight > 0 && r.screenWidth <= 16384 && r.screenHeight <= 16384;
        } else if (key == "language") {
            ok = count(2);
            if (ok) r.language = w[1] == "-" ? std::string() : std::string(w[1]);
        } else if (key == "random") {
            ok = count(5) && ReadInt(w[1], r.random[0]) && ReadInt(w[2], r.random[1]) && ReadInt(w[3], r.random[2]) &&
                 ReadInt(w[4], r.random[3]);
        } else if (key == "clock") {
            engine::Time::State& c = r.clock;
            // A time scale of 0 is accepted, negative ones are not.
            ok = count(11) && ReadFloat(w[1], c.deltaTime) && ReadFloat(w[2], c.unscaledDeltaTime) &&
                 ReadFloat(w[3], c.smoothDeltaTime) && ReadDouble(w[4], c.time) && ReadDouble(w[5], c.physicsTime) &&
                 ReadDouble(w[6], c.realTime) && ReadDouble(w[7], c.realDeltaSeconds) &&
                 ReadFloat(w[8], c.timeScale) && ReadFloat(w[9], c.physicsStep) && ReadInt(w[10], c.frameCount) &&
                 c.timeScale >= 0 && c.physicsStep >= 0;
        } else if (key == "frames") {
            FrameTimes t;
            // The sum is made in 64 bits so that the limit test itself cannot wrap. Stretches of
            // no frames are refused.
            ok = count(3) && ReadInt(w[1], t.frames) && t.frames > 0 && ReadDouble(w[2], t.seconds) && t.seconds >= 0 &&
                 r.FrameCount() + static_cast<std::uint64_t>(t.frames) <= UINT32_MAX;
            if (ok) r.frameTimes.push_back(t);
        } else if (key == "input") {
            InputFrame f;
            engine::Input::FrameState& s = f.state;
            std::size_t touches = 0;
            int hasAcc = 0;
            // The first test guards words 1 to 14. The touch count is limited to 10 before it is
            // multiplied, and the line must then have exactly the length it promises: two touches
            // need 15 + 12 = 27 words.
            ok = w.size() >= 15 && ReadInt(w[1], f.frame) && f.frame > lastInputFrame && ReadFlagList(w[2], s.held) &&
                 ReadFlagList(w[3], s.pressed) && ReadFlagList(w[4], s.released) && ReadFloat(w[5], s.mouse.x) &&
                 ReadFloat(w[6], s.mouse.y) && ReadFlagList(w[7], s.mouseHeld) && ReadFlagList(w[8], s.mousePressed) &&
                 ReadFlagList(w[9], s.mouseReleased) && ReadFloat(w[10], s.acceleration.x) &&
                 ReadFloat(w[11], s.acceleration.y) && ReadFloat(w[12], s.acceleration.z) && ReadInt(w[13], hasAcc) &&
                 ReadInt(w[14], touches) && touches <= 10 && w.size() == 15 + touches * 6;
            s.hasAccelerometer = hasAcc == 1;
            for (std::size_t t = 0; ok && t < touches; ++t) {
                engine::Touch touch;
                int phase = 0;
                // Each touch takes six words after the first fifteen, so the second one starts at
                // word 21.
                const std::size_t b = 15 + t * 6;
                ok = ReadInt(w[b], touch.fingerId) && ReadFloat(w[b + 1], touch.position.x) &&
                     ReadFloat(w[b + 2], touch.position.y) && ReadFloat(w[b + 3], touch.deltaPosition.x) &&
                     ReadFloat(w[b + 4], touch.deltaPosition.y) && ReadInt(w[b + 5], phase) && phase >= 0 &&
                     phase <= static_cast<int>(engine::TouchPhase::Canceled);
                touch.phase = static_cast<engine::TouchPhase>(phase);
                s.touches.push_back(touch);
            }
            if (ok) {
                // Moved on only for an accepted line, and before `f` is moved away.
                lastInputFrame = f.frame;
                r.input.push_back(std::move(f));
            }
        } else if (key == "app") {
            AppEventAt e;
            ok = count(3) && ReadInt(w[1], e.frame);
            bool known = false;
            for (int i = 0; i < 4; ++i)
                if (w.size() == 3 && w[2] == kAppEventNames[i]) {
                    e.event = static_cast<AppEvent>(i);
                    known = true;
                }
            ok = ok && known;
            if (ok) r.appEvents.push_back(e);
        } else if (key == "path") {
            PathPoint p;
            // Times may repeat but not go back, so the path stays sorted by time.
            ok = count(6) && ReadFloat(w[1], p.time) && ReadFloat(w[2], p.x) && ReadFloat(w[3], p.y) &&
                 ReadFloat(w[4], p.z) && ReadFloat(w[5], p.yaw) && (r.path.empty() || p.time >= r.path.back().time);
            if (ok) r.path.push_back(p);
        } else if (key == "result") {
            ok = count(5) && ReadFloat(w[1], r.distance) && ReadFloat(w[2], r.duration) &&
                 ReadInt(w[3], r.overtakes) && ReadInt(w[4], r.racePlace);
            sawResult = ok;
        } else {
            // Unknown lines belong to a newer game of the same format version;
            // they are skipped so that the run still plays.
            continue;
        }
        if (!ok) return fail("\"" + std::string(key) + "\" is not readable");
    }
    // These are checked after the loop because a missing line raises no error while reading;
    // without any frame times there would be nothing to replay.
    if (!sawResult || r.frameTimes.empty()) {
        error = "the recording is incomplete";
        return std::nullopt;
    }
    // Done last, once the total number of frames is known. Frames count from 1, so input on the
    // frame equal to the total is still valid.
    for (const InputFrame& f : r.input)
        if (f.frame > r.FrameCount()) {
            error = "the recording's input goes past its last frame";
            return std::nullopt;
        }
    return r;
}

// Held keys, held mouse buttons, the mouse position and the acceleration are left as they are,
// since they last until new input changes them.
void RunRecording::MakeQuiet(engine::Input::FrameState& q) {
    q.pressed.fill(false);
    q.released.fill(false);
    q.mousePressed.fill(false);
    q.mouseReleased.fill(false);
    // Ended touches have to go before the loop below, which would otherwise turn them into resting
    // fingers that never lift.
    std::erase_if(q.touches, [](const engine::Touch& t) {
        return t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
    });
    // A touch that had just begun or was moving now rests where it is: its position stays, and its
    // movement is cleared so that it is not applied again on the next frame.
    for (engine::Touch& t : q.touches) {
        t.phase = engine::TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

