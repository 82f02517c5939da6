// Audio: clips, and the backend interface behind the game's sound.
//
// Two ways to make sound: voices that play a clip (music, one-shot effects)
// and the event middleware (named events such as an engine loop, with named
// parameters such as "RPM"). The headless backend records everything it is
// asked to do, so tests can read what a run would have played.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Mono or stereo PCM, samples -1..1, interleaved.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;
    float LengthSeconds() const {
        return samples.empty() ? 0.0f : static_cast<float>(samples.size()) / static_cast<float>(sampleRate * channels);
    }
};

using VoiceId = std::uint32_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Voices. Play returns an id that stays valid until the voice ends or is stopped.
    virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;

    // Event middleware. `emitter` is the instance id of the posting object.
    virtual void PostEvent(std::string_view event, int emitter) = 0;
    virtual void StopEvent(std::string_view event, int emitter) = 0;
    virtual void SetParameter(std::string_view parameter, float value, int emitter) = 0;
    // The middleware's root: while off, events make no sound.
    virtual void SetEventsEnabled(bool enabled) = 0;

    // Pauses all output (application paused or focus lost).
    virtual void SetPaused(bool paused) = 0;
};

// Records every request; makes no sound.
class RecordingAudio final : public AudioBackend {
public:
    struct Call {
        enum class Kind { Play, Stop, PostEvent, StopEvent, SetParameter } kind;
        std::string name;  // clip, event or parameter name
        float value = 0;   // volume or parameter value
        int emitter = 0;
        bool eventsEnabled = true;  // whether the middleware root was on
    };

    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId, float) override {}
    bool IsPlaying(VoiceId voice) const override;
    void PostEvent(std::string_view event, int emitter) override;
    void StopEvent(std::string_view event, int emitter) override;
    void SetParameter(std::string_view parameter, float value, int emitter) override;
    void SetEventsEnabled(bool enabled) override { eventsEnabled_ = enabled; }
    void SetPaused(bool paused) override { paused_ = paused; }

    // Recent calls; the oldest are dropped beyond a fixed count.
    static constexpr std::size_t kKeptCalls = 4096;
    const std::vector<Call>& Calls() const { return calls_; }
    // The last value set for a parameter, or `fallback`.
    float LastParameter(std::string_view parameter, float fallback = 0) const;
    bool EventsEnabled() const { return eventsEnabled_; }
    bool Paused() const { return paused_; }
    void Clear() { calls_.clear(); }

private:
    void Record(Call call);
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        bool loop;
    };
    std::vector<Call> calls_;
    std::vector<Voice> voices_;
    VoiceId nextVoice_ = 1;
    bool eventsEnabled_ = true;
    bool paused_ = false;
};

}  // namespace engine
