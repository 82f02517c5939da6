// The sound event rules, one table of cases played against every backend
// that has them: the headless recorder and the desktop's SDL backend (opened
// without a device, so the test needs no sound card). Each backend is read
// through its own voices, not through the rules: what the recorder's voices
// were asked, what the desktop mixer holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/recording_audio.h"
#include "platform/log.h"
#include "platform/sdl/sdl_audio.h"

namespace {

using engine::VoiceId;

// What a backend's voices do after a step: the loops and engines playing
// (each "name", "name muted", engines "engine@RPM"), sorted, and how many
// one-shots started since the step before.
struct Heard {
    std::string loops;
    int oneShots = 0;
};

// One loop or engine voice as read from a backend, before Describe turns the list into text. A
// voice without a clip gets the name "engine", and Describe prints rpm for that name alone.
struct Loop {
    std::string name;
    bool muted;
    float rpm;  // engines only
};

// Sorts the finished texts, so the order in which a backend lists its voices does not matter. The
// numbers are compared as text too: "engine@6500" comes before "engine@700" because '6' sorts
// before '7', and the table's expected strings must be written in that order.
std::string Describe(std::vector<Loop> loops) {
    std::vector<std::string> parts;
    for (const Loop& l : loops) {
        std::ostringstream s;
        s << l.name;
        if (l.name == "engine") s << '@' << l.rpm;
        if (l.muted) s << " muted";
        parts.push_back(s.str());
    }
    std::sort(parts.begin(), parts.end());
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

// The name is what Look reads back from a playing voice, so it must match the words in the table.
// The sample value plays no part in these checks.
std::shared_ptr<engine::AudioClip> Clip(const char* name, int frames) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->samples.assign(static_cast<std::size_t>(frames), 0.25f);
    return c;
}

// The headless recorder, read through its recorded voices.
struct Recorder {
    Recorder() { log.SetEcho(false); }
    // Declared before audio, which is built with its address: members are built in this order and
    // destroyed in reverse, so the log outlives the backend.
    engine::Log log;
    engine::RecordingAudio audio{&log};
    // How many entries of Started() earlier looks have already counted.
    std::size_t seenStarts = 0;

    // Loops come from the voices playing now, one-shots from the list of starts. Playing() is
    // taken without a filter, so the empty loop text expected after a "Hit" also requires that
    // one-shots stay out of it.
    Heard Look() {
        const auto& voices = audio.Voices();
        std::vector<Loop> loops;
        for (const auto& v : voices.Playing()) loops.push_back({v.clip ? v.clip->name : "engine", v.muted, v.rpm});
        int oneShots = 0;
        for (std::size_t i = seenStarts; i < voices.Started().size(); ++i)
            if (!voices.Started()[i].loop) ++oneShots;
        // Moves past started loops as well as one-shots, so no start is looked at twice.
        seenStarts = voices.Started().size();
        return {Describe(loops), oneShots};
    }
};

// The desktop backend, read through its mixer's voices.
struct Desktop {
    Desktop() { log.SetEcho(false); }
    engine::Log log;
    engine::SdlAudio audio{log, false};
    // The highest voice id met so far. Counting new one-shots by it relies on later voices getting
    // higher ids.
    VoiceId lastSeen = 0;

    // The mixer gives no list of starts, so a one-shot counts as new when its id is above
    // lastSeen. It must still be in the mixer at that moment; one that ended between two looks
    // would be missed. A stopped loop has to be gone from Voices() by the very next look.
    Heard Look() {
        std::vector<Loop> loops;
        int oneShots = 0;
        // Kept apart from lastSeen until the loop is over. With voices 5 and 4 listed in that
        // order, raising lastSeen at once would make 4 look old and lose it.
        VoiceId newest = lastSeen;
        for (const auto& v : audio.Voices()) {
            if (v.loop) loops.push_back({v.clip ? v.clip->name : "engine", v.muted, v.rpm});
            else if (v.id > lastSeen) ++oneShots;
            newest = std::max(newest, v.id);
        }
        lastSeen = newest;
        return {Describe(loops), oneShots};
    }
};

enum class Do { Post, Stop, Set, SoundOff, SoundOn };

// One action and what must be heard right after it. The value is read for Set alone, and the sound
// switches use neither name nor emitter. The loops in "after" are the whole state at that point,
// while oneShots counts just this step's new ones.
struct Step {
    Do action;
    const char* event = "";  // event, or parameter name for Set
    int emitter = 0;
    float value = 0;
    Heard after;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    // Compared with the total once the last step is done. The default of 0 makes a case fail on an
    // unexpected warning, for example from setting the parameter "Other" or stopping an event that
    // is not playing.
    int warnings = 0;  // log lines the case leaves
};

// Built on the first call and shared by both backends' tests, so the two are held to the same
// expectations.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"a looping event posted again while it plays is kept",
         {{Do::Post, "Music", 7, 0, {"music", 0}},
          {Do::Post, "Music", 7, 0, {"music", 0}},
          {Do::Post, "Music", 8, 0, {"music, music", 0}}}},
        {"an engine plays once per emitter",
         {{Do::Post, "Engine", 1, 0, {"engine@700", 0}},
          {Do::Post, "Engine", 1, 0, {"engine@700", 0}},
          {Do::Post, "Engine", 2, 0, {"engine@700, engine@700", 0}}}},
        {"one-shots stack, each post a voice of its own",
         {{Do::Post, "Hit", 1, 0, {"", 1}},
          {Do::Post, "Hit", 1, 0, {"", 1}},
          {Do::Post, "Hit", 2, 0, {"", 1}}}},
        {"stop ends that event of that emitter only",
         {{Do::Post, "Music", 7, 0, {"music", 0}},
          {Do::Post, "Music", 8, 0, {"music, music", 0}},
          {Do::Post, "Engine", 7, 0, {"engine@700, music, music", 0}},
          {Do::Stop, "Music", 7, 0, {"engine@700, music", 0}},
          {Do::Stop, "Music", 7, 0, {"engine@700, music", 0}},
          {Do::Stop, "Engine", 8, 0, {"engine@700, music", 0}},
          {Do::Post, "Music", 7, 0, {"engine@700, music, music", 0}}}},
        {"one-shots while sound is off are dropped, loops start silent and are heard again",
         {{Do::SoundOff, "", 0, 0, {"", 0}},
          {Do::Post, "Hit", 1, 0, {"", 0}},
          {Do::Post, "Music", 1, 0, {"music muted", 0}},
          {Do::Post, "Engine", 1, 0, {"engine@700 muted, music muted", 0}},
          {Do::Post, "Music", 1, 0, {"engine@700 muted, music muted", 0}},
          {Do::SoundOn, "", 0, 0, {"engine@700, music", 0}},
          {Do::Post, "Hit", 1, 0, {"engine@700, music", 1}}}},
        {"loops playing when sound goes off keep running silently",
         {{Do::Post, "Music", 1, 0, {"music", 0}},
          {Do::SoundOff, "", 0, 0, {"music muted", 0}},
          {Do::Post, "Music", 1, 0, {"music muted", 0}},
          {Do::SoundOn, "", 0, 0, {"music", 0}}}},
        {"RPM belongs to the emitter: set before the post the engine starts there, after it moves",
         {{Do::Set, "RPM", 1, 6500, {"", 0}},
          {Do::Post, "Engine", 1, 0, {"engine@6500", 0}},
          {Do::Post, "Engine", 2, 0, {"engine@6500, engine@700", 0}},
          {Do::Set, "RPM", 2, 3000, {"engine@3000, engine@6500", 0}},
          {Do::Set, "Other", 1, 1000, {"engine@3000, engine@6500", 0}},
          {Do::Stop, "Engine", 1, 0, {"engine@3000", 0}},
          {Do::Post, "Engine", 1, 0, {"engine@3000, engine@6500", 0}}}},
        {"RPM set while sound is off reaches the silent engine",
         {{Do::Post, "Engine", 1, 0, {"engine@700", 0}},
          {Do::SoundOff, "", 0, 0, {"engine@700 muted", 0}},
          {Do::Set, "RPM", 1, 2500, {"engine@2500 muted", 0}},
          {Do::SoundOn, "", 0, 0, {"engine@2500", 0}}}},
        {"an event nobody defined makes no sound and one log line",
         {{Do::Post, "Nope", 1, 0, {"", 0}},
          {Do::Post, "Nope", 2, 0, {"", 0}},
          {Do::Stop, "Nope", 1, 0, {"", 0}}},
         1},
    };
    return cases;
}

// Empty on purpose: the test body makes its own backend for each case, so a fixture has nothing to
// hold.
template <class Backend>
class AudioEventRules : public ::testing::Test {};

using Backends = ::testing::Types<Recorder, Desktop>;
class BackendNames {
public:
    template <class T>
    static std::string GetName(int) {
        // Whatever is not the recorder gets the second name, so a backend added to the list needs
        // a branch here.
        return std::is_same_v<T, Recorder> ? "HeadlessRecorder" : "SdlBackend";
    }
};
TYPED_TEST_SUITE(AudioEventRules, Backends, BackendNames);

TYPED_TEST(AudioEventRules, EveryCase) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new backend for each case resets the voices, the emitters' RPM, the sound switch and
        // the warning count. Sharing one would let a case's loops show up in the next.
        TypeParam backend;
        // The rules are driven through the common interface; the concrete type matters just for
        // Look and the log.
        engine::AudioBackend& audio = backend.audio;
        // A one-shot one second long: still in the desktop mixer when looked at.
        audio.DefineEvent({"Hit", Clip("hit", 44100), {}, false, 1.0f});
        audio.DefineEvent({"Music", Clip("music", 441), {}, true, 0.5f});
        // With no clip this event plays as an engine. The table expects 700 RPM for an emitter
        // whose RPM was not set.
        audio.DefineEvent({"Engine", nullptr, {}, true, 1.0f});
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            switch (s.action) {
                case Do::Post: audio.PostEvent(s.event, s.emitter); break;
                case Do::Stop: audio.StopEvent(s.event, s.emitter); break;
                case Do::Set: audio.SetParameter(s.event, s.value, s.emitter); break;
                case Do::SoundOff: audio.SetEventsEnabled(false); break;
                case Do::SoundOn: audio.SetEventsEnabled(true); break;
            }
            const Heard heard = backend.Look();
            EXPECT_EQ(heard.loops, s.after.loops) << "after step " << i + 1;
            EXPECT_EQ(heard.oneShots, s.after.oneShots) << "after step " << i + 1;
        }
        EXPECT_EQ(backend.log.Count(engine::LogLevel::Warning), static_cast<std::size_t>(c.warnings));
    }
}

}  // namespace
