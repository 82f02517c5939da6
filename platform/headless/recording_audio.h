// RecordingAudio: the silent audio backend of headless runs and tests. The
// same event rules as every backend (AudioEvents) over voices that make no
// sound but keep what they were asked (RecordedVoices), plus a record of
// every request the game made, so tests can read what a run would have
// played.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_events.h"
#include "platform/audio/voice_output.h"

namespace engine {

// Voices that keep their state instead of sounding. A recording has no
// clock, so a one-shot has played by the time anyone asks: it is never
// playing, only started; looping voices and engines play until stopped.
class RecordedVoices final : public VoiceOutput {
public:
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool muted) override;
    VoiceId PlayEngine(const EngineTimbre& timbre, float volume, float rpm, bool muted) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMuted(VoiceId voice, bool muted) override;
    void SetRpm(VoiceId voice, float rpm) override;
    bool IsPlaying(VoiceId voice) const override { return Find(voice) != nullptr; }
    void SetPaused(bool) override {}
    bool PlaysSamples() const override { return false; }

    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;  // null for an engine
        float volume = 1;
        float rpm = 0;  // engines: the "RPM" value it follows
        bool loop = false;
        bool muted = false;
    };
    // The voices playing now (loops and engines), oldest first.
    const std::vector<Voice>& Playing() const { return playing_; }
    // Every voice started, one-shots included, as it started; the oldest
    // are dropped beyond a fixed count.
    static constexpr std::size_t kKeptStarts = 1024;
    const std::vector<Voice>& Started() const { return started_; }
    // The clip name of a playing voice; empty for an engine or an unknown voice.
    std::string_view ClipName(VoiceId voice) const;

private:
    VoiceId Start(Voice voice);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;

    std::vector<Voice> playing_;  // loops and engines not stopped
    std::vector<Voice> started_;  // bounded record of every start
    VoiceId lastId_ = 0;
};

// Records every request; makes no sound.
class RecordingAudio final : public AudioEvents {
public:
    struct Call {
        enum class Kind { Play, Stop, PostEvent, StopEvent, SetParameter } kind;
        std::string name;  // clip, event or parameter name
        float value = 0;   // volume or parameter value
        int emitter = 0;
        bool eventsEnabled = true;  // whether the middleware root was on
    };

    // `log` (may be null) hears of undefined events, as a device backend's does.
    explicit RecordingAudio(Log* log = nullptr);

    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void PostEvent(std::string_view event, int emitter) override;
    void StopEvent(std::string_view event, int emitter) override;
    void SetParameter(std::string_view parameter, float value, int emitter) override;

    // Recent calls; the oldest are dropped beyond a fixed count.
    static constexpr std::size_t kKeptCalls = 4096;
    const std::vector<Call>& Calls() const { return calls_; }
    // The last value set for a parameter, or `fallback`.
    float LastParameter(std::string_view parameter, float fallback = 0) const;
    void Clear() { calls_.clear(); }
    // What the voices below the event rules were asked to do.
    const RecordedVoices& Voices() const { return static_cast<const RecordedVoices&>(Output()); }

private:
    void Record(Call call);
    std::vector<Call> calls_;
};

}  // namespace engine
