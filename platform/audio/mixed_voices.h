// MixedAudio: the sound backend's logic that does not depend on the output
// device: voices and the event middleware, mixed by AudioMixer into 44.1 kHz
// stereo float. A device backend (SDL on the desktop, Web Audio in the page)
// derives from it, pulls the mix with MixOutput and says how its output is
// held off while the voices change. Without an output (a build machine with
// no sound card) the voices still start, end when their clips would have
// ended, and answer IsPlaying as they would with sound.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/audio/audio_mixer.h"

namespace engine {

class MixedAudio : public AudioBackend {
public:
    static constexpr int kSampleRate = 44100;

    // `log` must outlive the backend.
    explicit MixedAudio(Log& log);
    ~MixedAudio() override = default;
    MixedAudio(const MixedAudio&) = delete;
    MixedAudio& operator=(const MixedAudio&) = delete;

    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

    void DefineEvent(AudioEventDefinition definition) override;
    void PostEvent(std::string_view event, int emitter) override;
    void StopEvent(std::string_view event, int emitter) override;
    void SetParameter(std::string_view parameter, float value, int emitter) override;
    void SetEventsEnabled(bool enabled) override;
    bool EventsEnabled() const { return eventsEnabled_; }
    void SetPaused(bool paused) override;
    bool Paused() const { return paused_; }

    // Event sounds now playing (looping ones muted by the root included).
    int PlayingEventCount(std::string_view event) const;

    // Mixes the next frames as the device would, for tests of a backend
    // opened without a device.
    void MixForTest(float* out, int frames);

protected:
    // The output device, if there is one: locked while the voices change
    // (the device may mix on a thread of its own), and paused with the game.
    virtual bool HasOutput() const { return false; }
    virtual void LockOutput() const {}
    virtual void UnlockOutput() const {}
    virtual void PauseOutput(bool /*paused*/) {}
    // The device's pull: the next `frames` stereo frames, with the output locked.
    void MixOutput(float* out, int frames) { mixer_.Mix(out, frames); }
    // Starts the clock by which voices move on while there is no output
    // afresh, for an output that has just gone away.
    void ResetOutputClock() { lastCatchUp_ = std::chrono::steady_clock::now(); }

    Log& log_;

private:
    struct EventInstance {
        std::string event;
        int emitter = 0;
        VoiceId voice = 0;
        bool engine = false;
    };
    struct Parameter {
        int emitter;
        std::string name;
        float value;
    };
    const AudioEventDefinition* FindDefinition(std::string_view event) const;
    const Parameter* FindParameter(int emitter, std::string_view name) const;
    // Runs `change` on the mixer with the output held off.
    template <class Fn>
    auto WithMixer(Fn change) const;
    // Without an output: moves the voices on by the wall time since the last call.
    void CatchUp() const;
    void ForgetEndedInstances();

    mutable AudioMixer mixer_{kSampleRate};
    mutable std::chrono::steady_clock::time_point lastCatchUp_;

    std::vector<AudioEventDefinition> definitions_;
    std::vector<EventInstance> instances_;
    std::vector<Parameter> parameters_;
    std::vector<std::string> warnedEvents_;  // undefined events already logged
    bool eventsEnabled_ = true;
    bool paused_ = false;
};

}  // namespace engine
