// Audio: clips, and the backend interface behind the game's sound.
//
// Two ways to make sound: voices that play a clip (music, one-shot effects)
// and the event middleware (named events such as an engine loop, with named
// parameters such as "RPM"). Content defines the events at start-up: each
// names a clip or the synthesized engine sound of a tier. Every backend
// follows the same event rules (platform/audio/audio_events.h) over voices of
// its own: the headless backend records everything it is asked to do, so
// tests can read what a run would have played (platform/headless/
// recording_audio.h); the desktop and web backends mix and play it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Mono or stereo PCM, samples -1..1, interleaved. Kept as floats, or (for
// long clips such as the music, at half the memory) as 16-bit samples
// scaled to the clip's own peak; read them through Sample either way.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;
    std::vector<std::int16_t> samples16;  // used instead of `samples` when filled
    float scale16 = 0;                    // the value of a 16-bit sample step

    std::size_t SampleCount() const { return samples16.empty() ? samples.size() : samples16.size(); }
    float Sample(std::size_t i) const {
        return samples16.empty() ? samples[i] : static_cast<float>(samples16[i]) * scale16;
    }
    // Every sample as a float, whichever way they are kept.
    std::vector<float> FloatSamples() const;
    // Moves the float samples into 16-bit ones, scaled so the largest
    // reaches the full range (the rounding stays 96 dB under the clip's
    // peak); a clip whose samples are not all finite stays as it is.
    void KeepAs16Bit();
    float LengthSeconds() const {
        return SampleCount() == 0 ? 0.0f
                                  : static_cast<float>(SampleCount()) / static_cast<float>(sampleRate * channels);
    }
};

using VoiceId = std::uint32_t;

// The voicing of a synthesized car engine. Content fills one per engine
// sound event; the backend's synthesizer plays it. The event's "RPM"
// parameter is the game's road-speed figure (700 at a standstill, rising by
// 80 for each unit of speed); the synthesizer turns it into engine revs
// through a few gears, so a car pulling away climbs and drops through them.
struct EngineTimbre {
    float firingsPerRevolution = 2;       // cylinders / 2 for a four-stroke engine
    std::array<float, 6> harmonics{1.0f, 0.6f, 0.4f, 0.25f, 0.15f, 0.1f};  // harmonic 1..6 of the firing frequency
    float detuneCents = 6;                // each harmonic is a pair of oscillators this far apart
    float subHarmonic = 0;                // amplitude at half the firing frequency (uneven firing)
    float noise = 0.1f;                   // amplitude of the combustion noise
    float noiseCutoffHz = 300;            // noise low-pass at idle ...
    float noiseCutoffPerRpmHz = 0.25f;    // ... rising with engine revs
    float drive = 1.5f;                   // soft saturation: more is grittier
    float idleLoudness = 0.30f;           // output level at idle ...
    float fullLoudness = 0.55f;           // ... and at full revs
    // Gears: the "RPM" value at which each lower gear shifts up; above the
    // last one the top gear holds. Revs at each shift point, and in top gear
    // the revs added per unit of the "RPM" value above a standstill.
    std::array<float, 3> gearShiftAt{1500, 2200, 2900};
    float shiftRevs = 6000;
    float topGearRevsPerUnit = 1.05f;
    float idleRevs = 850;
    // Load: pulling (the "RPM" value rising) makes the engine louder and
    // grittier by these fractions; lifting off makes it quieter.
    float loadLoudness = 0.25f;
    float loadDrive = 0.5f;
    // Exhaust crackle after a lift-off: pops per second at the strongest and their level.
    float cracklePerSecond = 14;
    float crackleLevel = 0.5f;
};

// What an event plays when it is posted.
struct AudioEventDefinition {
    std::string name;
    // A clip to play ...
    std::shared_ptr<const AudioClip> clip;
    // ... or, when no clip is given, a synthesized engine of this voicing,
    // whose revs and loudness follow the event's "RPM" parameter.
    EngineTimbre engine{};
    bool loop = false;
    float volume = 1.0f;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Voices. Play returns an id that stays valid until the voice ends or is stopped.
    virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;

    // Event middleware. `emitter` is the instance id of the posting object.
    // An event plays once per emitter while it loops: posting a looping event
    // that the emitter already plays keeps the one that plays. Parameters
    // belong to the emitter and apply to its playing and later events.
    // Posting an event nobody defined makes no sound.
    virtual void DefineEvent(AudioEventDefinition definition) = 0;
    virtual void PostEvent(std::string_view event, int emitter) = 0;
    virtual void StopEvent(std::string_view event, int emitter) = 0;
    virtual void SetParameter(std::string_view parameter, float value, int emitter) = 0;
    // The middleware's root: while it is off no event makes a sound. Looping
    // events keep running silently (posted before or while it is off) and are
    // heard again when it comes back on, as a sound switched off and on in the
    // settings, or a browser tab left and re-entered, expects; one-shot events
    // posted while it is off are dropped.
    virtual void SetEventsEnabled(bool enabled) = 0;

    // Pauses all output (application paused or focus lost).
    virtual void SetPaused(bool paused) = 0;

    // Whether the backend turns clips into sound. A recording backend does
    // not, so content need not synthesize long clips (music) for it.
    virtual bool PlaysSamples() const { return true; }
};

class Log;

// The backend of a scene given no sound device: the headless backend's
// recorder (it tells of undefined events in `log`, if given). Declared here,
// defined by the headless backend, so the scene needs none of its headers.
std::unique_ptr<AudioBackend> CreateRecordingAudio(Log* log);

}  // namespace engine
