// The one-shot sounds: a parameter table per sound and the code that plays
// it into a clip. Each sound is built from a few layers (a tone, a noise
// band, an envelope), the layers summed, then brought to the table's peak.
#include "content/sound_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/sound_synth.h"

namespace sound {

namespace {

constexpr float kRate = static_cast<float>(kEffectSampleRate);

// ---- Parameter tables ----

struct CollisionParams {
    float seconds, peak;
    float thumpStartHz, thumpEndHz, thumpDecay;
    float crunchStartHz, crunchEndHz, crunchDecay, crunchLevel;
    std::array<float, 4> clankHz;  // inharmonic partials of bent sheet metal
    float clankDecay, clankLevel;
};
constexpr CollisionParams kCollision = {0.75f, 0.36f, 120, 42, 0.09f, 7000, 500, 0.12f, 0.9f,
                                        {523, 817, 1193, 1747}, 0.18f, 0.35f};

struct SirenParams {
    float seconds, peak;
    float lowHz, highHz;
    float riseSeconds, holdSeconds;  // then it falls for the rest
    float harmonics;                 // how much of the horn's buzz
    float secondHornCents;           // a second horn a little apart, for width
};
constexpr SirenParams kSiren = {1.7f, 0.26f, 620, 1450, 0.55f, 0.2f, 0.45f, 30};

struct PullOverParams {
    float peak;
    float yelpSeconds, gapSeconds;
    float yelpLowHz, yelpHighHz;
    float hornSeconds, hornHz;  // the short blast after the two yelps
};
constexpr PullOverParams kPullOver = {0.24f, 0.22f, 0.06f, 520, 1250, 0.34f, 370};

struct BustedParams {
    float seconds, peak;
    float slamHz, slamDecay;
    std::array<int, 3> brassNotes;  // a falling "you're done" figure, MIDI notes
    float brassNoteSeconds;
};
constexpr BustedParams kBusted = {1.35f, 0.36f, 55, 0.18f, {55, 54, 49}, 0.2f};

struct JingleParams {
    float peak;
    std::array<int, 4> runNotes;  // a rising run ...
    float runNoteSeconds;
    std::array<int, 4> chordNotes;  // ... landing on a major chord
    float chordSeconds;
};
constexpr JingleParams kJingle = {0.32f, {72, 76, 79, 84}, 0.085f, {72, 76, 79, 88}, 1.1f};

struct NitroParams {
    float seconds, peak;
    float sweepStartHz, sweepEndHz, sweepSeconds;
    float boomHz, boomLevel;
    float cracklePerSecond;
};
constexpr NitroParams kNitro = {1.2f, 0.34f, 300, 6500, 0.35f, 48, 0.7f, 40};

struct ClickParams {
    float seconds, peak;
    float toneHz, toneDecay;
    float tickDecay;
};
constexpr ClickParams kClick = {0.06f, 0.20f, 2100, 0.012f, 0.0012f};

// A rush of air: noise through a band that sweeps up as the thing comes
// and down as it goes (the pitch of a pass), loudest as it goes by.
struct WhooshParams {
    float seconds, peak;
    float lowHz, highHz;  // the band's centre, far and alongside
    float passAt;         // share of the clip where it is alongside
};
constexpr WhooshParams kLaneSwish = {0.2f, 0.12f, 500, 1800, 0.4f};
constexpr WhooshParams kClosePassWhoosh = {0.45f, 0.18f, 300, 2400, 0.35f};
constexpr WhooshParams kNearMissWhoosh = {0.55f, 0.22f, 250, 3200, 0.3f};

struct SquealParams {
    float seconds, peak;
    float hz, wobbleHz, wobbleCents;
};
constexpr SquealParams kSqueal = {0.42f, 0.15f, 1650, 11, 60};

// A bell-like ping of two notes (MIDI), the second over the first.
struct ChimeParams {
    float seconds, peak;
    std::array<int, 2> notes;
    float gapSeconds, decay;
};
constexpr ChimeParams kNearMissPing = {0.5f, 0.2f, {88, 95}, 0.06f, 0.12f};
constexpr ChimeParams kCheckpointChime = {0.9f, 0.26f, {79, 84}, 0.09f, 0.28f};

struct StartParams {
    float seconds, peak;
    float hornHz;
    std::array<int, 3> chordNotes;
};
constexpr StartParams kStart = {0.9f, 0.28f, 233, {67, 71, 74}};

constexpr std::array<float, 13> kPeaks = {kCollision.peak,       kSiren.peak,    kPullOver.peak,
                                          kBusted.peak,          kJingle.peak,   kNitro.peak,
                                          kClick.peak,           kLaneSwish.peak, kClosePassWhoosh.peak,
                                          kNearMissWhoosh.peak + kNearMissPing.peak * 0.5f, kSqueal.peak,
                                          kCheckpointChime.peak, kStart.peak};

// ---- Helpers ----

// Samples of `seconds`, made one at a time in order by `sample(t)`.
template <class Sampler>
std::vector<float> Render(float seconds, Sampler&& sample) {
    const auto count = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = sample(static_cast<float>(i) / kRate);
    return out;
}

// A short fade at both ends, so a clip starts and stops without a click.
void FadeEdges(std::vector<float>& s, float inSeconds, float outSeconds) {
    const auto in = static_cast<std::size_t>(inSeconds * kRate);
    const auto out = static_cast<std::size_t>(outSeconds * kRate);
    for (std::size_t i = 0; i < in && i < s.size(); ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out && i < s.size(); ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

std::shared_ptr<const engine::AudioClip> Finish(std::string name, std::vector<float> s, float peak) {
    RemoveOffset(s, 1);
    FadeEdges(s, 0.001f, 0.02f);
    NormalizePeak(s, peak);
    return MakeClip(std::move(name), kEffectSampleRate, 1, std::move(s));
}

// A soft clip shaped like tanh (a rational fit), at a fraction of its cost.
float SoftClip(float x) {
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

std::vector<float> Whoosh(const WhooshParams& p, std::uint32_t seed) {
    Noise noise(seed);
    OnePole lowA, lowB, high;
    return Render(p.seconds, [&](float t) {
        const float x = t / p.seconds;
        // Closest at passAt: the band at its highest and the air loudest.
        const float near = x < p.passAt ? x / p.passAt : 1.0f - (x - p.passAt) / (1.0f - p.passAt);
        const float shaped = near * near * (3.0f - 2.0f * near);
        const float centre = p.lowHz + (p.highHz - p.lowHz) * shaped;
        lowA.SetCutoff(centre * 1.6f, kRate);
        lowB.SetCutoff(centre * 1.6f, kRate);
        high.SetCutoff(centre * 0.5f, kRate);
        return high.HighPass(lowB.LowPass(lowA.LowPass(noise.Next()))) * 3.0f * (0.1f + 0.9f * shaped);
    });
}

std::vector<float> Chime(const ChimeParams& p) {
    std::array<float, 2> phase{}, overtone{};
    const std::array<float, 2> hz = {MidiHz(static_cast<float>(p.notes[0])), MidiHz(static_cast<float>(p.notes[1]))};
    return Render(p.seconds, [&](float t) {
        float s = 0;
        for (std::size_t n = 0; n < 2; ++n) {
            const float local = t - p.gapSeconds * static_cast<float>(n);
            if (local < 0) continue;
            // A struck bar: the note and a faint inharmonic overtone.
            const float env = Pluck(local, 0.002f, p.decay);
            s += (Sine(phase[n], hz[n] / kRate) + 0.25f * Sine(overtone[n], hz[n] * 2.76f / kRate)) * env;
        }
        return s;
    });
}

}  // namespace

static std::shared_ptr<const engine::AudioClip> MakeLaneChange() { return Finish("snd_lane", Whoosh(kLaneSwish, 21), kLaneSwish.peak); }

static std::shared_ptr<const engine::AudioClip> MakeClosePass() {
    return Finish("snd_close_pass", Whoosh(kClosePassWhoosh, 33), kClosePassWhoosh.peak);
}

static std::shared_ptr<const engine::AudioClip> MakeNearMiss() {
    std::vector<float> s = Whoosh(kNearMissWhoosh, 45);
    NormalizePeak(s, 1.0f);
    std::vector<float> ping = Chime(kNearMissPing);
    NormalizePeak(ping, 0.6f);
    // The ping lands as the car is alongside.
    const auto at = static_cast<std::size_t>(kNearMissWhoosh.passAt * kNearMissWhoosh.seconds * kRate);
    s.resize(std::max(s.size(), at + ping.size()), 0.0f);
    for (std::size_t i = 0; i < ping.size(); ++i) s[at + i] += ping[i];
    return Finish("snd_near_miss", std::move(s), kNearMissWhoosh.peak);
}

static std::shared_ptr<const engine::AudioClip> MakeTyreSqueal() {
    const SquealParams& p = kSqueal;
    Noise noise(61);
    OnePole band, band2;
    float phase = 0, wobble = 0, second = 0.25f;
    return Finish("snd_squeal", Render(p.seconds, [&](float t) {
        // Rubber skipping over asphalt: a wavering whistle with grit.
        const float cents = p.wobbleCents * Sine(wobble, p.wobbleHz / kRate);
        const float hz = p.hz * std::exp2(cents / 1200.0f) * (1.0f - 0.08f * t / p.seconds);
        const float tone = Sine(phase, hz / kRate) + 0.4f * Sine(second, hz * 1.5f / kRate);
        band.SetCutoff(hz * 2, kRate);
        band2.SetCutoff(hz * 0.6f, kRate);
        const float grit = band2.HighPass(band.LowPass(noise.Next())) * 1.5f;
        const float env = std::min({1.0f, t / 0.03f, (p.seconds - t) / 0.15f});
        return SoftClip(1.3f * (0.7f * tone + grit)) * env;
    }), p.peak);
}

static std::shared_ptr<const engine::AudioClip> MakeCheckpointChime() {
    return Finish("snd_checkpoint", Chime(kCheckpointChime), kCheckpointChime.peak);
}

static std::shared_ptr<const engine::AudioClip> MakeStartCue() {
    const StartParams& p = kStart;
    float hornA = 0, hornB = 0.3f;
    std::array<float, 3> chord{};
    OnePole tone;
    tone.SetCutoff(2800, kRate);
    return Finish("snd_start", Render(p.seconds, [&](float t) {
        // A short air-horn blast ...
        const float hornEnv = std::min({1.0f, t / 0.01f, std::max(0.0f, 0.3f - t) / 0.05f});
        const float horn = SoftClip(1.5f * (Saw(hornA, p.hornHz / kRate) + Saw(hornB, p.hornHz * 1.26f / kRate))) * hornEnv;
        // ... and a bright chord that rings on: go.
        float ring = 0;
        if (t > 0.12f) {
            const float env = Pluck(t - 0.12f, 0.005f, 0.3f);
            for (std::size_t n = 0; n < chord.size(); ++n)
                ring += Sine(chord[n], MidiHz(static_cast<float>(p.chordNotes[n] + 12)) / kRate) * env;
        }
        return tone.LowPass(0.6f * horn) + 0.35f * ring;
    }), p.peak);
}

static std::shared_ptr<const engine::AudioClip> MakeCollisionSound() {
    const CollisionParams& p = kCollision;
    Noise noise(17);
    OnePole crunch, crunch2;
    float thump = 0;
    std::array<float, 4> clank{};
    Decay thumpSweep(p.thumpStartHz - p.thumpEndHz, 1.0f / 25.0f, kRate);
    Decay crunchSweep(p.crunchStartHz - p.crunchEndHz, 1.0f / 12.0f, kRate);
    PluckEnvelope body(0.001f, p.thumpDecay, kRate), crunchEnvelope(0.0008f, p.crunchDecay, kRate),
        metalEnvelope(0.002f, p.clankDecay, kRate);
    float grainA = 0, grainB = 0;
    return Finish("snd_hit", Render(p.seconds, [&](float) {
        // A low body blow that drops in pitch ...
        const float bodyBlow = Sine(thump, (p.thumpEndHz + thumpSweep.Next()) / kRate) * body.Next();
        // ... a crunch of noise closing from bright to dull ...
        const float cutoff = p.crunchEndHz + crunchSweep.Next();
        crunch.SetCutoff(cutoff, kRate);
        crunch2.SetCutoff(cutoff, kRate);
        // Grainy: the noise comes in bursts, like parts giving way.
        const float grain = 0.6f + 0.4f * Sine(grainA, 37.0f / kRate) * Sine(grainB, 23.0f / kRate);
        const float crunchy =
            crunch2.LowPass(crunch.LowPass(noise.Next())) * 2.2f * grain * crunchEnvelope.Next() * p.crunchLevel;
        // ... and the ring of bent metal.
        float metal = 0;
        for (std::size_t k = 0; k < clank.size(); ++k)
            metal += Sine(clank[k], p.clankHz[k] / kRate) / static_cast<float>(k + 1);
        metal *= metalEnvelope.Next() * p.clankLevel;
        return SoftClip(1.6f * (bodyBlow + crunchy + metal));
    }), p.peak);
}

static std::shared_ptr<const engine::AudioClip> MakeSirenWail() {
    const SirenParams& p = kSiren;
    float a = 0, b = 0.3f;
    const float apart = std::exp2(p.secondHornCents / 1200.0f);
    return Finish("snd_siren", Render(p.seconds, [&](float t) {
        // Up quickly, hold at the top, fall slowly: one wail.
        float sweep;
        if (t < p.riseSeconds) sweep = std::sin(0.5f * 3.14159265f * t / p.riseSeconds);
        else if (t < p.riseSeconds + p.holdSeconds) sweep = 1;
        else sweep = 1.0f - (t - p.riseSeconds - p.holdSeconds) / (p.seconds - p.riseSeconds - p.holdSeconds);
        const float hz = p.lowHz + (p.highHz - p.lowHz) * std::clamp(sweep, 0.0f, 1.0f);
        // A horn: a sine pushed into a buzz, with a second one a little apart.
        const float horn = SoftClip((1.0f + 3.0f * p.harmonics) * Sine(a, hz / kRate)) +
                           0.6f * SoftClip((1.0f + 3.0f * p.harmonics) * Sine(b, hz * apart / kRate));
        const float envelope = std::min({1.0f, t / 0.04f, (p.seconds - t) / 0.25f});
        return horn * envelope;
    }), p.peak);
}

static std::shared_ptr<const engine::AudioClip> MakePullOverCall() {
    const PullOverParams& p = kPullOver;
    const float hornStart = 2 * (p.yelpSeconds + p.gapSeconds);
    const float length = hornStart + p.hornSeconds + 0.05f;
    float phase = 0, hornA = 0, hornB = 0.5f;
    OnePole tone;
    tone.SetCutoff(3500, kRate);
    return Finish("snd_pull_over", Render(length, [&](float t) {
        float s = 0;
        const float cycle = p.yelpSeconds + p.gapSeconds;
        if (t < hornStart) {
            const float local = std::fmod(t, cycle);
            if (local < p.yelpSeconds) {
                // A "whoop": a fast rise that slows toward the top.
                const float x = local / p.yelpSeconds;
                const float hz = p.yelpLowHz + (p.yelpHighHz - p.yelpLowHz) * std::sqrt(x);
                const float envelope = std::min({1.0f, local / 0.01f, (p.yelpSeconds - local) / 0.04f});
                s = SoftClip(2.5f * Sine(phase, hz / kRate)) * envelope;
            }
        } else {
            // The air horn: two buzzing tones a minor third apart.
            const float local = t - hornStart;
            const float envelope = std::min({1.0f, local / 0.015f, std::max(0.0f, p.hornSeconds - local) / 0.05f});
            const float buzz = Saw(hornA, p.hornHz / kRate) + Saw(hornB, p.hornHz * 1.19f / kRate);
            s = SoftClip(1.4f * buzz) * envelope * 0.9f;
        }
        return tone.LowPass(s);
    }), p.peak);
}

static std::shared_ptr<const engine::AudioClip> MakeBustedSlam() {
    const BustedParams& p = kBusted;
    Noise noise(5);
    OnePole dull, brassFilter;
    dull.SetCutoff(900, kRate);
    float slam = 0, saw1 = 0, saw2 = 0.4f;
    Decay slamSweep(70.0f, 1.0f / 30.0f, kRate);
    PluckEnvelope slamEnvelope(0.001f, p.slamDecay, kRate), knock(0.0005f, 0.05f, kRate);
    const std::array<float, 3> brassHz = {MidiHz(static_cast<float>(p.brassNotes[0])),
                                          MidiHz(static_cast<float>(p.brassNotes[1])),
                                          MidiHz(static_cast<float>(p.brassNotes[2]))};
    return Finish("snd_busted", Render(p.seconds, [&](float t) {
        // A door-slam of a hit ...
        const float hit = Sine(slam, (p.slamHz + slamSweep.Next()) / kRate) * slamEnvelope.Next() +
                          dull.LowPass(noise.Next()) * 2.0f * knock.Next();
        // ... under a low brass figure falling by step, the last note held.
        const auto note = std::min<std::size_t>(static_cast<std::size_t>(t / p.brassNoteSeconds), 2);
        const float local = t - static_cast<float>(note) * p.brassNoteSeconds;
        const float hz = brassHz[note] *
                         (note == 2 ? 1.0f - 0.03f * std::max(0.0f, local - 0.3f) : 1.0f);
        const float last = note == 2 ? 1.0f : 0.0f;
        const float env = std::min(1.0f, local / 0.02f) * (last ? std::exp(-std::max(0.0f, local - 0.25f) * 2.5f)
                                                                : (local < p.brassNoteSeconds - 0.03f ? 1.0f : 0.3f));
        brassFilter.SetCutoff(500.0f + 1500.0f * std::min(1.0f, local / 0.08f) * (1.0f - 0.5f * last * std::min(1.0f, local)), kRate);
        const float brass = brassFilter.LowPass(Saw(saw1, hz / kRate) + Saw(saw2, hz * 1.004f / kRate)) * env;
        return SoftClip(1.3f * (hit + 0.55f * brass));
    }), p.peak);
}

static std::shared_ptr<const engine::AudioClip> MakeResultJingle() {
    const JingleParams& p = kJingle;
    const float chordStart = p.runNoteSeconds * static_cast<float>(p.runNotes.size());
    const float length = chordStart + p.chordSeconds;
    std::array<float, 4> run{}, chord{}, shimmer{};
    std::array<PluckEnvelope, 4> runEnvelopes = {
        PluckEnvelope(0.002f, 0.09f, kRate), PluckEnvelope(0.002f, 0.09f, kRate), PluckEnvelope(0.002f, 0.09f, kRate),
        PluckEnvelope(0.002f, 0.09f, kRate)};
    PluckEnvelope chordEnvelope(0.004f, 0.45f, kRate);
    std::array<float, 4> runHz{}, chordHz{};
    for (std::size_t n = 0; n < 4; ++n) {
        runHz[n] = MidiHz(static_cast<float>(p.runNotes[n]));
        chordHz[n] = MidiHz(static_cast<float>(p.chordNotes[n]));
    }
    float tremolo = 0;
    return Finish("snd_result", Render(length, [&](float t) {
        float s = 0;
        // A bright run of plucked notes ...
        for (std::size_t n = 0; n < p.runNotes.size(); ++n) {
            const float local = t - p.runNoteSeconds * static_cast<float>(n);
            if (local < 0 || local > 0.8f) continue;  // not yet, or faded out
            s += 0.5f * Pulse(run[n], runHz[n] / kRate, 0.3f) * runEnvelopes[n].Next();
        }
        // ... landing on a ringing chord with a little shimmer.
        if (t >= chordStart) {
            const float envelope = chordEnvelope.Next() * (1.0f + 0.1f * Sine(tremolo, 6.0f / kRate));
            for (std::size_t n = 0; n < p.chordNotes.size(); ++n) {
                const float hz = chordHz[n];
                const float tone = Sine(chord[n], hz / kRate) + 0.3f * Sine(shimmer[n], 2.0f * hz * 1.002f / kRate);
                s += 0.35f * tone * envelope;
            }
        }
        return s;
    }), p.peak);
}

static std::shared_ptr<const engine::AudioClip> MakeNitroBurst() {
    const NitroParams& p = kNitro;
    Noise noise(99), crackleNoise(3);
    OnePole low, low2, high;
    high.SetCutoff(150, kRate);
    float boom = 0;
    float pop = 0;
    float sweep = p.sweepStartHz;
    const float sweepStep = std::pow(p.sweepEndHz / p.sweepStartHz, 1.0f / (p.sweepSeconds * kRate));
    PluckEnvelope boomEnvelope(0.01f, 0.25f, kRate);
    Decay airFade(1.0f, 1.0f / 2.6f, kRate);
    return Finish("snd_nitro", Render(p.seconds, [&](float t) {
        // A rush of air sweeping up as the gas hits ...
        const float x = std::min(1.0f, t / p.sweepSeconds);
        if (x < 1.0f) sweep *= sweepStep;
        const float cutoff = sweep * (1.0f - 0.6f * std::max(0.0f, t - 0.5f));
        low.SetCutoff(std::max(200.0f, cutoff), kRate);
        low2.SetCutoff(std::max(200.0f, cutoff), kRate);
        const float air = high.HighPass(low2.LowPass(low.LowPass(noise.Next()))) * 2.5f;
        const float airEnv = std::min(1.0f, t / 0.05f) * (t > 0.25f ? airFade.Next() : 1.0f);
        // ... a low boom, rising, as the car surges ...
        const float boomHz = p.boomHz * (1.0f + 0.6f * x);
        const float thump = Sine(boom, boomHz / kRate) * boomEnvelope.Next() * p.boomLevel;
        // ... and the flame's crackle.
        if ((crackleNoise.Next() * 0.5f + 0.5f) < p.cracklePerSecond / kRate * (1.0f - x * 0.5f)) pop = 0.6f;
        pop *= 0.995f;
        const float flame = pop * noise.Next();
        return SoftClip(1.2f * (air * airEnv + thump + flame * airEnv));
    }), p.peak);
}

static std::shared_ptr<const engine::AudioClip> MakeButtonClick() {
    const ClickParams& p = kClick;
    Noise noise(11);
    float phase = 0;
    Decay tickEnvelope(1.0f, p.tickDecay, kRate);
    PluckEnvelope toneEnvelope(0.0005f, p.toneDecay, kRate);
    return Finish("snd_click", Render(p.seconds, [&](float) {
        const float tick = noise.Next() * tickEnvelope.Next();
        const float tone = Sine(phase, p.toneHz / kRate) * toneEnvelope.Next();
        return 0.5f * tick + tone;
    }), p.peak);
}

// Each clip is synthesized once per process, on first use, and shared by
// every run, window and button after that (a clip never changes once made).
std::shared_ptr<const engine::AudioClip> CollisionSound() {
    static const std::shared_ptr<const engine::AudioClip> clip = MakeCollisionSound();
    return clip;
}
std::shared_ptr<const engine::AudioClip> SirenWail() {
    static const std::shared_ptr<const engine::AudioClip> clip = MakeSirenWail();
    return clip;
}
std::shared_ptr<const engine::AudioClip> PullOverCall() {
    static const std::shared_ptr<const engine::AudioClip> clip = MakePullOverCall();
    return clip;
}
std::shared_ptr<const engine::AudioClip> BustedSlam() {
    static const std::shared_ptr<const engine::AudioClip> clip = MakeBustedSlam();
    return clip;
}
std::shared_ptr<const engine::AudioClip> ResultJingle() {
    static const std::shared_ptr<const engine::AudioClip> clip = MakeResultJingle();
    return clip;
}
std::shared_ptr<const engine::AudioClip> NitroBurst() {
    static const std::shared_ptr<const engine::AudioClip> clip = MakeNitroBurst();
    return clip;
}
std::shared_ptr<const engine::AudioClip> ButtonClick() {
    static const std::shared_ptr<const engine::AudioClip> clip = MakeButtonClick();
    return clip;
}

std::shared_ptr<const engine::AudioClip> LaneChange() {
    static const std::shared_ptr<const engine::AudioClip> clip = MakeLaneChange();
    return clip;
}

std::shared_ptr<const engine::AudioClip> ClosePass() {
    static const std::shared_ptr<const engine::AudioClip> clip = MakeClosePass();
    return clip;
}

std::shared_ptr<const engine::AudioClip> NearMiss() {
    static const std::shared_ptr<const engine::AudioClip> clip = MakeNearMiss();
    return clip;
}

std::shared_ptr<const engine::AudioClip> TyreSqueal() {
    static const std::shared_ptr<const engine::AudioClip> clip = MakeTyreSqueal();
    return clip;
}

std::shared_ptr<const engine::AudioClip> CheckpointChime() {
    static const std::shared_ptr<const engine::AudioClip> clip = MakeCheckpointChime();
    return clip;
}

std::shared_ptr<const engine::AudioClip> StartCue() {
    static const std::shared_ptr<const engine::AudioClip> clip = MakeStartCue();
    return clip;
}

std::vector<std::shared_ptr<const engine::AudioClip>> AllEffects() {
    return {CollisionSound(), SirenWail(), PullOverCall(), BustedSlam(), ResultJingle(), NitroBurst(), ButtonClick(),
            LaneChange(),     TyreSqueal(), NearMiss(),     ClosePass(),  CheckpointChime(), StartCue()};
}

float LoudestEffectPeak() { return *std::max_element(kPeaks.begin(), kPeaks.end()); }

}  // namespace sound
