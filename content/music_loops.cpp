// The five music loops: the song table (tempo, key, chords, drum, bass,
// chord and lead patterns, voices) and the renderer that plays it into a
// stereo loop buffer.
//
// Patterns are written one bar to a string of 16 sixteenth notes:
//   drums  'x' a hit, 'g' a soft (ghost) hit, 'o' an open hi-hat, '.' nothing;
//   bass   '1' '3' '5' '7' the chord's root, third, fifth and seventh, '8' the
//          root an octave up, '-' holds the note before, '.' a rest;
//   chords 'x' strikes the bar's chord, '-' holds it, '.' a rest;
//   lead   '0'-'9', 'a'-'e' steps of the song's scale from the lead's root
//          ('7' is the octave), '-' holds, '.' a rest.
// A song is 16 bars: A (4 bars), A again with its own last bar, B over the
// second chord progression, and the second A once more; a snare pickup
// leads into B and the last bar ends on a roll that leads back into the first.
#include "content/music_loops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "content/sound_synth.h"

namespace sound {

namespace {

using Scale = std::array<int, 7>;
constexpr Scale kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr Scale kMinor = {0, 2, 3, 5, 7, 8, 10};
constexpr Scale kPhrygianDominant = {0, 1, 4, 5, 7, 8, 10};

enum class LeadWave { Saw, Pulse, Bell };
enum class ChordStyle { Pad, Stab, Keys };

struct Drums {
    std::string_view kick, snare, hat;
};

struct LeadVoice {
    LeadWave wave;
    float pulseWidth;    // for the pulse wave
    float cutoffHz;      // brightness
    float vibratoCents;  // depth of the vibrato on held notes
    float echoMix;       // level of the echo repeats
    float level;
};

struct Song {
    std::string_view clipName;
    float beatsPerMinute;
    int keyNote;  // MIDI note of the key's root, in the bass octave
    Scale scale;
    bool sevenths;                    // four-note chords
    std::array<int, 4> progressionA;  // the scale step each bar's chord is built on
    std::array<int, 4> progressionB;
    Drums drums;
    Drums drumsB;  // the B section's groove
    std::string_view bass;
    std::string_view chordRhythm;
    ChordStyle chordStyle;
    bool arpeggio;     // sixteenth-note chord arpeggio above the chords
    float pumpDepth;   // how far the chords duck under each kick
    float swing;       // delay of every second sixteenth, in sixteenths
    int leadOctave;    // octaves of the lead's root above the key note
    LeadVoice lead;
    std::array<std::string_view, 4> leadA;
    std::string_view leadA2Last;  // the last bar of the repeated A
    std::array<std::string_view, 4> leadB;
};

// The snare line of the loop's last bar (a roll back into the first) and of
// the bar before the B section (a short pickup).
constexpr std::string_view kFill = "....x.....x.xxxx";
constexpr std::string_view kPickup = "....x.......x.xx";
constexpr int kPickupBar = 7;
constexpr int kStepsPerBar = 16;
constexpr int kBars = 16;

// Tempos are chosen so that a sixteenth is a whole number of samples at
// the music's rate, which makes every loop exactly 16 bars long.
constexpr std::array<Song, kMusicLoopCount> kSongs = {{
    // The garage: relaxed, warm electric-piano funk in F.
    {"music_garage", 100, 53, kMajor, true, {0, 5, 1, 4}, {3, 2, 1, 4},
     {"x.....x...x.....", "....x.......x..g", "x.x.x.x.x.x.x.xo"},
     {"x.....x...x..x..", "....x..g....x...", "x.x.x.x.x.x.x.x."},
     "1--.1.5-8-.5-3..", "x--.x-.x--.x-.x.", ChordStyle::Keys, false, 0.15f, 0.22f, 1,
     {LeadWave::Pulse, 0.35f, 2400, 14, 0.30f, 0.30f},
     {"4-2-0---..4-5-4-", "2---0-.-5-4-2---", "1-2-3-4-5---4-3-", "1---4---6-5-4---"},
     "4-3-2-1-0-----..",
     {"3-3-5-3-7---5---", "2-2-4-2-6---4---", "1-3-5-7-8-7-5-3-", "4-----------...."}},
    // The countryside: bright, bouncy pop in G.
    {"music_location_0", 125, 55, kMajor, false, {0, 4, 5, 3}, {5, 3, 0, 4},
     {"x...x...x...x...", "....x.......x...", "x.o.x.o.x.o.x.ox"},
     {"x...x...x...x.x.", "....x.......x..g", "xxoxxxoxxxoxxxox"},
     "1.1.5.1.1.1.5.8.", "x-.x-.x-x-.x-.x-", ChordStyle::Stab, false, 0.25f, 0, 2,
     {LeadWave::Saw, 0, 3200, 18, 0.28f, 0.32f},
     {"4-4-4-5-4-2-0-2-", "4-6-8---6-4-3-2-", "5-4-2-4-5---7---", "7-5-3---2-3-4---"},
     "3-2-3-4-7-------",
     {"9---9-a-9-7-5---", "7---7-9-7-5-3---", "4-5-7-9-b---9-7-", "8-----9-8-6-4---"}},
    // The town: driving synth-pop in A minor, the loop most runs hear.
    {"music_location_1", 128, 45, kMinor, false, {0, 5, 2, 6}, {3, 0, 5, 6},
     {"x...x...x...x...", "....x.......x...", "x.o.x.o.x.o.x.o."},
     {"x...x...x...x...", "....x.......x...", "xxoxxxoxxxoxxxox"},
     "1-8-1-8-1-8-5-8-", "x---------------", ChordStyle::Pad, true, 0.55f, 0, 2,
     {LeadWave::Saw, 0, 3800, 20, 0.38f, 0.30f},
     {"7---4---7-8-9-8-", "9---7---5---4-5-", "6-4-2-4-6---9---", "8---a---8-6-4---"},
     "8-6-8-a-b-------",
     {"a---9-a-b-a-9-7-", "7---4-5-7---4---", "9---7-9-b-9-7-5-", "6---8---a-----8-"}},
    // The desert: a heavy half-time groove in D with an eastern scale.
    {"music_location_2", 120, 50, kPhrygianDominant, false, {0, 1, 0, 6}, {3, 1, 0, 0},
     {"x..x..x...x..x..", "....x.......x...", "x.xxx.xxx.xxx.xo"},
     {"x..x..x...x.xx..", "....x..g....x.g.", "x.xxx.xxx.xxx.xx"},
     "1..1..1.1..1.8..", "x--.....x--.....", ChordStyle::Stab, false, 0.2f, 0.08f, 1,
     {LeadWave::Pulse, 0.22f, 2800, 35, 0.35f, 0.30f},
     {"4-5-4-2-1-2-0---", "1-2-1---5-4-5---", "7-6-5-4-5-4-2---", "6-5-3---1-3-6---"},
     "6-5-4-2-1-----0-",
     {"a---9-a-b-a-7---", "8---5-8-a-8-5---", "7-9-b-9-7-5-4---", "2---4---7-------"}},
    // The snow: fast, sparkling breakbeat in E with a bell lead.
    {"music_location_3", 150, 52, kMajor, true, {5, 3, 0, 4}, {3, 4, 2, 5},
     {"x.........x.....", "....x.......x...", "x.x.x.x.x.x.x.xo"},
     {"x.........x.x...", "....x..g.g..x..g", "xxxxxxxxxxxxxxxo"},
     "1-------1---5---", "x---------------", ChordStyle::Pad, true, 0.35f, 0, 2,
     {LeadWave::Bell, 0, 6000, 0, 0.40f, 0.34f},
     {"5.7.9.7.5.4.2.4.", "3.5.7.5.3.2.0.2.", "4.7.9.b.9.7.4.2.", "6---4---1---4---"},
     "6.4.6.8.b-------",
     {"7---9---a-9-7---", "8---6---4-6-8---", "9-7-6-4-2-4-6-7-", "9-------c-----b-"}},
}};

// Levels of the parts before the whole loop is brought to its peak.
constexpr float kKickLevel = 0.95f;
constexpr float kSnareLevel = 0.5f;
constexpr float kGhostLevel = 0.18f;
constexpr float kHatLevel = 0.2f;
constexpr float kOpenHatLevel = 0.14f;
constexpr float kCrashLevel = 0.16f;
constexpr float kBassLevel = 0.42f;
constexpr float kChordLevel = 0.11f;
constexpr float kArpLevel = 0.06f;
constexpr int kChordCenterNote = 62;  // chords are voiced around D4
constexpr float kSaturation = 1.8f;   // drive of the loop's final soft clip, its peak at 1

// ---- Timing ----

struct Timing {
    double stepFrames;
    double swingFrames;
    std::size_t Frame(int step) const {
        const double swing = (step % 2) ? swingFrames : 0.0;
        return static_cast<std::size_t>(std::llround(step * stepFrames + swing));
    }
};

// ---- Harmony ----

int ScaleNote(const Song& song, int root, int step) {
    const int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
    const int degree = step - octave * 7;
    return root + 12 * octave + song.scale[static_cast<std::size_t>(degree)];
}

// The chord built on scale step `degree`: root, third, fifth (and seventh),
// as MIDI notes in the bass octave.
std::array<int, 4> ChordNotes(const Song& song, int degree) {
    return {ScaleNote(song, song.keyNote, degree), ScaleNote(song, song.keyNote, degree + 2),
            ScaleNote(song, song.keyNote, degree + 4), ScaleNote(song, song.keyNote, degree + 6)};
}

int ChordOfBar(const Song& song, int bar) {
    const bool b = bar >= 8 && bar < 12;
    return (b ? song.progressionB : song.progressionA)[static_cast<std::size_t>(bar % 4)];
}

// A pattern's notes: start step, length in steps, the symbol.
struct PatternNote {
    int step;
    int length;
    char symbol;
};

std::vector<PatternNote> ReadBar(std::string_view bar) {
    std::vector<PatternNote> notes;
    for (int i = 0; i < static_cast<int>(bar.size()); ++i) {
        const char c = bar[static_cast<std::size_t>(i)];
        if (c == '-' && !notes.empty()) notes.back().length = i + 1 - notes.back().step;
        else if (c != '.' && c != '-') notes.push_back({i, 1, c});
    }
    return notes;
}

// ---- Instruments; each adds one note into the buffer ----

void Kick(LoopBuffer& out, std::size_t start, float level) {
    const int rate = out.Rate();
    const float r = static_cast<float>(rate);
    const auto frames = static_cast<std::size_t>(0.32f * r);
    const auto fadeFrom = static_cast<std::size_t>(0.28f * r);
    float phase = 0;
    Decay sweep(110.0f, 1.0f / 28.0f, r), click(0.25f, 1.0f / 400.0f, r);
    PluckEnvelope body(0.0015f, 0.11f, r);
    for (std::size_t i = 0; i < frames; ++i) {
        const float hz = 48.0f + sweep.Next();
        float s = level * (Sine(phase, hz / r) * body.Next() + click.Next());
        if (i > fadeFrom) s *= static_cast<float>(frames - i) / static_cast<float>(frames - fadeFrom);
        out.Add(start + i, s, s);
    }
}

void Snare(LoopBuffer& out, std::size_t start, float level, std::uint32_t seed) {
    const int rate = out.Rate();
    const float r = static_cast<float>(rate);
    const auto frames = static_cast<std::size_t>(0.22f * r);
    Noise noise(seed);
    OnePole body, air;
    body.SetCutoff(5000, r);
    air.SetCutoff(900, r);
    PluckEnvelope rattleEnvelope(0.001f, 0.06f, r), toneEnvelope(0.001f, 0.035f, r);
    float phase = 0;
    const Pan pan = PanGains(0.05f);
    for (std::size_t i = 0; i < frames; ++i) {
        const float rattle = air.HighPass(body.LowPass(noise.Next())) * rattleEnvelope.Next();
        const float tone = Sine(phase, 185.0f / r) * toneEnvelope.Next() * 0.6f;
        const float s = level * (rattle * 1.3f + tone);
        out.Add(start + i, s * pan.left, s * pan.right);
    }
}

void HiHat(LoopBuffer& out, std::size_t start, float level, bool open, std::uint32_t seed) {
    const int rate = out.Rate();
    const float r = static_cast<float>(rate);
    const float decay = open ? 0.09f : 0.018f;
    const auto frames = static_cast<std::size_t>(decay * 5 * r);
    Noise noise(seed);
    OnePole low;
    low.SetCutoff(7000, r);
    PluckEnvelope envelope(0.0005f, decay, r);
    const Pan pan = PanGains(0.3f);
    for (std::size_t i = 0; i < frames; ++i) {
        const float s = level * low.HighPass(noise.Next()) * envelope.Next();
        out.Add(start + i, s * pan.left, s * pan.right);
    }
}

void Crash(LoopBuffer& out, std::size_t start, float level) {
    const int rate = out.Rate();
    const float r = static_cast<float>(rate);
    const auto frames = static_cast<std::size_t>(1.6f * r);
    const auto fadeFrom = static_cast<std::size_t>(1.4f * r);
    Noise left(71), right(113);
    OnePole lowL, lowR;
    lowL.SetCutoff(4500, r);
    lowR.SetCutoff(4500, r);
    PluckEnvelope envelope(0.002f, 0.45f, r);
    for (std::size_t i = 0; i < frames; ++i) {
        float e = level * envelope.Next();
        if (i > fadeFrom) e *= static_cast<float>(frames - i) / static_cast<float>(frames - fadeFrom);
        out.Add(start + i, e * lowL.HighPass(left.Next()), e * lowR.HighPass(right.Next()));
    }
}

void BassNote(LoopBuffer& out, std::size_t start, std::size_t frames, float hz, float level) {
    const int rate = out.Rate();
    const float r = static_cast<float>(rate);
    const auto release = static_cast<std::size_t>(0.012f * r);
    const auto attack = static_cast<std::size_t>(0.004f * r);
    float sawPhase = 0, subPhase = 0;
    OnePole filter, filter2;
    filter2.SetCutoff(1200.0f, r);
    // A plucked filter: bright on the attack, round while it holds.
    Decay brightness(1400.0f, 1.0f / 14.0f, r);
    for (std::size_t i = 0; i < frames + release; ++i) {
        filter.SetCutoff(180.0f + brightness.Next(), r);
        const float saw = filter2.LowPass(filter.LowPass(Saw(sawPhase, hz / r)));
        const float sub = Sine(subPhase, hz / r);
        float gate = i < attack ? static_cast<float>(i) / static_cast<float>(attack) : 1.0f;
        if (i >= frames) gate *= 1.0f - static_cast<float>(i - frames) / static_cast<float>(release);
        const float s = level * gate * (0.8f * saw + 0.55f * sub);
        out.Add(start + i, s, s);
    }
}

void ChordNote(LoopBuffer& out, std::size_t start, std::size_t frames, float hz, float level, float pan,
               ChordStyle style) {
    const int rate = out.Rate();
    const float r = static_cast<float>(rate);
    const float releaseSeconds = style == ChordStyle::Pad ? 0.15f : 0.05f;
    const auto release = static_cast<std::size_t>(releaseSeconds * r);
    const float attack = style == ChordStyle::Pad ? 0.03f : 0.003f;
    const float decay = style == ChordStyle::Keys ? 0.5f : (style == ChordStyle::Stab ? 0.25f : 60.0f);
    const float detune = std::exp2(9.0f / 1200.0f);
    float a = 0, b = 0.37f, sine = 0;
    OnePole filter, filter2;
    const float cutoff = style == ChordStyle::Pad ? 1800.0f : (style == ChordStyle::Keys ? 2600.0f : 3000.0f);
    filter.SetCutoff(cutoff, r);
    filter2.SetCutoff(cutoff * 1.5f, r);
    PluckEnvelope envelope(attack, decay, r);
    Decay bell(0.3f, 1.0f / 8.0f, r);
    const Pan gains = PanGains(pan);
    for (std::size_t i = 0; i < frames + release; ++i) {
        float tone;
        if (style == ChordStyle::Keys) {
            // Electric-piano colour: a sine with a touch of its octave, bell-like on the attack.
            const float s = Sine(sine, hz / r);
            float octave = 2.0f * sine;
            if (octave >= 1.0f) octave -= 1.0f;
            tone = s + SinTurn(octave) * bell.Next();
        } else {
            tone = 0.5f * (Saw(a, hz * detune / r) + Saw(b, hz / detune / r));
        }
        tone = filter2.LowPass(filter.LowPass(tone));
        float e = envelope.Next();
        if (style == ChordStyle::Stab) e = 0.35f + 0.65f * e;
        if (i >= frames) e *= 1.0f - static_cast<float>(i - frames) / static_cast<float>(release);
        const float s = level * e * tone;
        out.Add(start + i, s * gains.left, s * gains.right);
    }
}

// The lead is the same on both sides, so it is played into one channel.
void LeadNote(MonoLoopBuffer& out, std::size_t start, std::size_t frames, float hz, const LeadVoice& voice) {
    const int rate = out.Rate();
    const float r = static_cast<float>(rate);
    const bool bell = voice.wave == LeadWave::Bell;
    const auto release = static_cast<std::size_t>((bell ? 0.35f : 0.04f) * r);
    float phase = 0, phase2 = 0.21f, modPhase = 0, vibrato = 0;
    OnePole filter, filter2;
    filter.SetCutoff(voice.cutoffHz, r);
    filter2.SetCutoff(voice.cutoffHz * 1.4f, r);
    const float detune = std::exp2(7.0f / 1200.0f);
    // Cents to a frequency factor, close enough for a few tens of cents.
    const float perCent = 0.693147f / 1200.0f;
    const auto vibratoFrom = static_cast<std::size_t>(0.18f * r);
    const float vibratoRamp = 1.0f / (0.25f * r);
    PluckEnvelope sawEnvelope(0.004f, 1.2f, r), pulseEnvelope(0.004f, 0.9f, r), bellEnvelope(0.002f, 0.45f, r);
    Decay modDepth(1.8f, 1.0f / 6.0f, r);
    for (std::size_t i = 0; i < frames + release; ++i) {
        // Vibrato eases in on held notes only.
        const float depth = i > vibratoFrom ? voice.vibratoCents * std::min(1.0f, static_cast<float>(i - vibratoFrom) * vibratoRamp) : 0.0f;
        const float f = hz * (1.0f + depth * perCent * Sine(vibrato, 5.5f / r)) / r;
        float tone;
        float e;
        switch (voice.wave) {
            case LeadWave::Saw:
                tone = 0.5f * (Saw(phase, f * detune) + Saw(phase2, f / detune));
                e = sawEnvelope.Next() * 0.75f + 0.25f;
                break;
            case LeadWave::Pulse:
                tone = Pulse(phase, f, voice.pulseWidth);
                e = pulseEnvelope.Next() * 0.6f + 0.4f;
                break;
            case LeadWave::Bell:
            default: {
                // Two-operator FM: a glassy, chiming tone that fades.
                const float mod = SinTurn(modPhase) * modDepth.Next() / kTwoPi;
                Advance(modPhase, 3.5f * f);
                Advance(phase, f);
                float turn = phase + mod;
                if (turn < 0.0f) turn += 1.0f;
                else if (turn >= 1.0f) turn -= 1.0f;
                tone = SinTurn(turn);
                e = bellEnvelope.Next();
                break;
            }
        }
        tone = filter2.LowPass(filter.LowPass(tone));
        if (i >= frames) e *= 1.0f - static_cast<float>(i - frames) / static_cast<float>(release);
        out.Add(start + i, voice.level * e * tone);
    }
}

// ---- Bus effects ----

// The dry part and its dotted-eighth echoes bouncing left and right, added
// around the loop.
void AddEcho(const MonoLoopBuffer& dry, LoopBuffer& out, std::size_t delayFrames, float mix) {
    constexpr int kRepeats = 4;
    const std::size_t frames = dry.Frames();
    for (std::size_t i = 0; i < frames; ++i) {
        float left = dry.At(i), right = left;
        float gain = mix;
        for (int r = 1; r <= kRepeats; ++r) {
            const std::size_t offset = static_cast<std::size_t>(r) * delayFrames % frames;
            const std::size_t back = i >= offset ? i - offset : i + frames - offset;
            const float mono = dry.At(back);
            if (r % 2) right += gain * mono;
            else left += gain * mono;
            gain *= 0.55f;
        }
        out.Add(i, left, right);
    }
}

// Adds the chords to the mix under a gain that dips under every kick and
// recovers over a beat, the "pump" of dance music. The gain is worked out
// as it goes, kick to kick (the last one's recovery runs on round the
// loop's end), rather than kept for the whole loop. `kicks` are sorted.
void MixPumped(const LoopBuffer& chords, LoopBuffer& mix, const std::vector<std::size_t>& kicks, float depth, int rate) {
    const std::size_t frames = chords.Frames();
    if (kicks.empty() || depth <= 0) {
        for (std::size_t i = 0; i < frames; ++i) mix.Add(i, chords.Left(i), chords.Right(i));
        return;
    }
    const float recover = 0.16f * static_cast<float>(rate);
    for (std::size_t k = 0; k < kicks.size(); ++k) {
        const std::size_t from = kicks[k];
        const std::size_t to = k + 1 < kicks.size() ? kicks[k + 1] : kicks[0] + frames;
        Decay dip(depth, recover / static_cast<float>(rate), static_cast<float>(rate));
        for (std::size_t i = from; i < to; ++i) {
            const std::size_t at = i < frames ? i : i - frames;
            const float gain = 1.0f - dip.Next();
            mix.Add(at, chords.Left(at) * gain, chords.Right(at) * gain);
        }
    }
}

// The lead's line in bar `bar`: A, A with its own last bar, B, A again.
std::string_view LeadLine(const Song& song, int bar) {
    const bool sectionB = bar >= 8 && bar < 12;
    const int phraseBar = bar % 4;
    if (sectionB) return song.leadB[static_cast<std::size_t>(phraseBar)];
    if (phraseBar == 3 && bar != 3) return song.leadA2Last;
    return song.leadA[static_cast<std::size_t>(phraseBar)];
}

bool Cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

}  // namespace

std::string MusicLoopName(int index) { return std::string(kSongs[static_cast<std::size_t>(index)].clipName); }

int MusicLoopBars(int) { return kBars; }

float MusicLoopBeatsPerMinute(int index) { return kSongs[static_cast<std::size_t>(index)].beatsPerMinute; }

std::shared_ptr<const engine::AudioClip> RenderMusicLoop(int index, const std::atomic<bool>* cancel) {
    const Song& song = kSongs[static_cast<std::size_t>(std::clamp(index, 0, kMusicLoopCount - 1))];
    const int rate = kMusicSampleRate;
    Timing timing;
    timing.stepFrames = rate * 60.0 / song.beatsPerMinute / 4.0;
    timing.swingFrames = song.swing * timing.stepFrames;
    const auto frames = static_cast<std::size_t>(std::llround(timing.stepFrames * kStepsPerBar * kBars));
    // The chords and the lead have buffers of their own until they are
    // mixed in (the chords pump, the lead echoes); each is given back as
    // soon as it is, and the lead is played only after the chords are
    // mixed, so a loop's peak working memory is the mix and the chords.
    LoopBuffer mix(rate, frames), chords(rate, frames);
    std::vector<std::size_t> kickFrames;

    for (int bar = 0; bar < kBars; ++bar) {
        if (Cancelled(cancel)) return nullptr;
        const int barStep = bar * kStepsPerBar;
        const bool sectionB = bar >= 8 && bar < 12;
        const Drums& drums = sectionB ? song.drumsB : song.drums;
        const auto chord = ChordNotes(song, ChordOfBar(song, bar));
        auto at = [&](int step) { return timing.Frame(barStep + step); };
        auto span = [&](const PatternNote& n) { return timing.Frame(barStep + n.step + n.length) - at(n.step); };

        // Drums; the last bar takes the fill in place of its snare line.
        for (const PatternNote& n : ReadBar(drums.kick)) {
            Kick(mix, at(n.step), n.symbol == 'g' ? kKickLevel * 0.5f : kKickLevel);
            kickFrames.push_back(at(n.step));
        }
        const std::string_view snareLine = bar == kBars - 1 ? kFill : (bar == kPickupBar ? kPickup : drums.snare);
        for (const PatternNote& n : ReadBar(snareLine)) {
            const bool rollNote = (bar == kBars - 1 || bar == kPickupBar) && n.step > 8;
            const float level = n.symbol == 'g' ? kGhostLevel : kSnareLevel * (rollNote ? 0.45f + 0.05f * (n.step - 8) : 1.0f);
            Snare(mix, at(n.step), level, static_cast<std::uint32_t>(barStep + n.step + 7));
        }
        for (const PatternNote& n : ReadBar(drums.hat))
            HiHat(mix, at(n.step), n.symbol == 'o' ? kOpenHatLevel : kHatLevel * (n.step % 4 == 2 ? 1.0f : 0.7f),
                  n.symbol == 'o', static_cast<std::uint32_t>(barStep * 31 + n.step + 1));
        if (bar == 0 || bar == 8) Crash(mix, at(0), kCrashLevel);

        // Bass, following the bar's chord.
        for (const PatternNote& n : ReadBar(song.bass)) {
            int note = chord[0];
            if (n.symbol == '3') note = chord[1];
            if (n.symbol == '5') note = chord[2];
            if (n.symbol == '7') note = chord[3];
            if (n.symbol == '8') note = chord[0] + 12;
            while (note >= song.keyNote + 7) note -= 12;  // keep the bass low and close
            BassNote(mix, at(n.step), span(n), MidiHz(static_cast<float>(note - 12)), kBassLevel);
        }

        // Chords, voiced close around the middle so they move smoothly.
        const int voices = song.sevenths ? 4 : 3;
        for (const PatternNote& n : ReadBar(song.chordRhythm)) {
            for (int v = 0; v < voices; ++v) {
                int note = chord[static_cast<std::size_t>(v)];
                while (note < kChordCenterNote - 6) note += 12;
                while (note > kChordCenterNote + 6) note -= 12;
                ChordNote(chords, at(n.step), span(n), MidiHz(static_cast<float>(note)), kChordLevel,
                          (v % 2 ? 0.45f : -0.45f) * (v == 0 ? 0.3f : 1.0f), song.chordStyle);
            }
        }
        if (song.arpeggio) {
            for (int step = 0; step < kStepsPerBar; ++step) {
                const int tone = chord[static_cast<std::size_t>((step % 4 == 3) ? 1 : step % 3)] + 24 +
                                 (step >= 8 ? 12 : 0);
                ChordNote(chords, at(step), timing.Frame(barStep + step + 1) - at(step),
                          MidiHz(static_cast<float>(tone)), kArpLevel, step % 2 ? 0.6f : -0.6f, ChordStyle::Stab);
            }
        }
    }
    if (Cancelled(cancel)) return nullptr;

    // Chords pump under the kicks.
    std::sort(kickFrames.begin(), kickFrames.end());
    MixPumped(chords, mix, kickFrames, song.pumpDepth, rate);
    chords.Release();

    // The lead, in a pass of its own once the chords' buffer is given back:
    // it is played into its own buffer and added last either way, so the
    // loop is the same, and the two buffers are never alive together.
    MonoLoopBuffer lead(rate, frames);
    const int leadRoot = song.keyNote + 12 * song.leadOctave;
    for (int bar = 0; bar < kBars; ++bar) {
        if (Cancelled(cancel)) return nullptr;
        const int barStep = bar * kStepsPerBar;
        for (const PatternNote& n : ReadBar(LeadLine(song, bar))) {
            const int stepOfScale = n.symbol <= '9' ? n.symbol - '0' : n.symbol - 'a' + 10;
            const std::size_t start = timing.Frame(barStep + n.step);
            LeadNote(lead, start, timing.Frame(barStep + n.step + n.length) - start,
                     MidiHz(static_cast<float>(ScaleNote(song, leadRoot, stepOfScale))), song.lead);
        }
    }
    // The lead gets its echoes.
    AddEcho(lead, mix, static_cast<std::size_t>(std::llround(3 * timing.stepFrames)), song.lead.echoMix);
    lead.Release();

    // A gentle tape-like saturation rounds off the drum peaks, so the loop
    // sits fuller under its peak without an audible squash.
    std::vector<float>& samples = mix.Samples();
    NormalizePeak(samples, 1.0f);
    for (float& x : samples) x = std::tanh(kSaturation * x);
    RemoveOffset(samples, 2);
    NormalizePeak(samples, kMusicPeak);
    auto clip = MakeClip(std::string(song.clipName), rate, 2, std::move(samples));
    // Minutes of music held all game long: at 16 bits (scaled to the loop's
    // own peak) they take half the memory and sound the same.
    clip->KeepAs16Bit();
    return clip;
}

}  // namespace sound
