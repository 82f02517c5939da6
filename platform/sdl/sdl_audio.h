// SdlAudio: the desktop audio backend. It plays voices and the event
// middleware's sounds through an SDL audio device (44.1 kHz stereo float),
// mixed by AudioMixer on SDL's audio thread. The game side is one thread;
// every change to the voices happens under the device lock, so the callback
// never sees a half-made change.
//
// With no sound device (CI, a virtual X server) it logs one line and runs
// silently: voices still start, end when their clips would have ended, and
// answer IsPlaying as they would with sound.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/sdl/audio_mixer.h"

namespace engine {

class SdlAudio final : public AudioBackend {
public:
    static constexpr int kSampleRate = 44100;
    // Frames per device callback: about 12 ms, short enough for a crash sound to land on time.
    static constexpr int kDeviceBufferFrames = 512;

    // Opens the default output device unless `openDevice` is false (tests
    // that mix by hand). `log` must outlive the backend.
    explicit SdlAudio(Log& log, bool openDevice = true);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool HasDevice() const { return device_ != 0; }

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

    // Mixes the next frames as the device callback would, for tests of a
    // backend opened without a device.
    void MixForTest(float* out, int frames);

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
    static void DeviceCallback(void* self, unsigned char* stream, int bytes);
    const AudioEventDefinition* FindDefinition(std::string_view event) const;
    const Parameter* FindParameter(int emitter, std::string_view name) const;
    // Runs `change` on the mixer with the audio thread held off.
    template <class Fn>
    auto WithMixer(Fn change) const;
    // Without a device: moves the voices on by the wall time since the last call.
    void CatchUp() const;
    void ForgetEndedInstances();

    Log& log_;
    std::uint32_t device_ = 0;  // SDL audio device id, 0 when none is open
    bool subsystemStarted_ = false;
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
