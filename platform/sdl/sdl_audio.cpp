// SdlAudio: SDL audio device, device lock, and the event middleware.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {
// Parameters are kept per emitter; a bound keeps a long session with many
// short-lived emitters from growing without end.
constexpr std::size_t kMaxParameters = 256;
constexpr std::string_view kRpmParameter = "RPM";
}  // namespace

SdlAudio::SdlAudio(Log& log, bool openDevice) : log_(log) {
    lastCatchUp_ = std::chrono::steady_clock::now();
    if (!openDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.Warning(std::string("audio: no sound device (") + SDL_GetError() + "), running silently");
        return;
    }
    subsystemStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = kDeviceBufferFrames;
    want.callback = &SdlAudio::DeviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the
    // mixer always works at 44.1 kHz stereo float.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log_.Warning(std::string("audio: no sound device (") + SDL_GetError() + "), running silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        return;
    }
    log_.Info(std::string("audio: ") + SDL_GetCurrentAudioDriver() + " device at 44100 Hz stereo");
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::DeviceCallback(void* self, unsigned char* stream, int bytes) {
    // SDL holds the device lock while it calls us.
    auto* audio = static_cast<SdlAudio*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    audio->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

template <class Fn>
auto SdlAudio::WithMixer(Fn change) const {
    if (device_) {
        SDL_LockAudioDevice(device_);
        struct Unlock {
            std::uint32_t d;
            ~Unlock() { SDL_UnlockAudioDevice(d); }
        } unlock{device_};
        return change(mixer_);
    }
    CatchUp();
    return change(mixer_);
}

void SdlAudio::CatchUp() const {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - lastCatchUp_).count();
    lastCatchUp_ = now;
    if (paused_) return;
    const auto frames = static_cast<int>(std::min(seconds, 3600.0) * kSampleRate);
    if (frames > 0) mixer_.Advance(frames);
}

void SdlAudio::MixForTest(float* out, int frames) {
    WithMixer([&](AudioMixer& m) {
        m.Mix(out, frames);
        return 0;
    });
    // The mix moved the voices on; do not count that time twice.
    lastCatchUp_ = std::chrono::steady_clock::now();
}

// ---- Voices ----

VoiceId SdlAudio::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    return WithMixer([&](AudioMixer& m) { return m.Play(std::move(clip), volume, loop); });
}

void SdlAudio::Stop(VoiceId voice) {
    WithMixer([&](AudioMixer& m) {
        m.Stop(voice);
        return 0;
    });
}

void SdlAudio::SetVolume(VoiceId voice, float volume) {
    WithMixer([&](AudioMixer& m) {
        m.SetVolume(voice, volume);
        return 0;
    });
}

bool SdlAudio::IsPlaying(VoiceId voice) const {
    return WithMixer([&](AudioMixer& m) { return m.IsPlaying(voice); });
}

void SdlAudio::SetPaused(bool paused) {
    if (paused == paused_) return;
    if (!device_) CatchUp();  // count the time before the pause, not after it
    paused_ = paused;
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    lastCatchUp_ = std::chrono::steady_clock::now();
}

// ---- Event middleware ----

void SdlAudio::DefineEvent(AudioEventDefinition definition) {
    auto it = std::find_if(definitions_.begin(), definitions_.end(),
                           [&](const AudioEventDefinition& d) { return d.name == definition.name; });
    if (it != definitions_.end()) *it = std::move(definition);
    else definitions_.push_back(std::move(definition));
}

const AudioEventDefinition* SdlAudio::FindDefinition(std::string_view event) const {
    for (const auto& d : definitions_)
        if (d.name == event) return &d;
    return nullptr;
}

const SdlAudio::Parameter* SdlAudio::FindParameter(int emitter, std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.emitter == emitter && p.name == name) return &p;
    return nullptr;
}

void SdlAudio::ForgetEndedInstances() {
    WithMixer([&](AudioMixer& m) {
        std::erase_if(instances_, [&](const EventInstance& i) { return !m.IsPlaying(i.voice); });
        return 0;
    });
}

void SdlAudio::PostEvent(std::string_view event, int emitter) {
    const AudioEventDefinition* def = FindDefinition(event);
    if (!def) {
        if (std::find(warnedEvents_.begin(), warnedEvents_.end(), event) == warnedEvents_.end()) {
            warnedEvents_.emplace_back(event);
            log_.Warning("audio: event \"" + std::string(event) + "\" is not defined");
        }
        return;
    }
    ForgetEndedInstances();
    const bool engine = !def->clip;
    const bool loops = def->loop || engine;
    if (loops) {
        for (const auto& i : instances_)
            if (i.event == event && i.emitter == emitter) return;  // already playing: keep it
    } else if (!eventsEnabled_) {
        return;  // a one-shot while the root is off is never heard
    }
    const Parameter* rpm = FindParameter(emitter, kRpmParameter);
    const float startRpm = rpm ? rpm->value : EngineSynth::kIdleRpm;
    const VoiceId voice = WithMixer([&](AudioMixer& m) {
        VoiceId v = engine ? m.PlayEngine(def->engine, def->volume, startRpm)
                           : m.Play(def->clip, def->volume, def->loop);
        m.SetMuted(v, !eventsEnabled_);
        return v;
    });
    if (voice) instances_.push_back({std::string(event), emitter, voice, engine});
}

void SdlAudio::StopEvent(std::string_view event, int emitter) {
    WithMixer([&](AudioMixer& m) {
        std::erase_if(instances_, [&](const EventInstance& i) {
            if (i.event != event || i.emitter != emitter) return false;
            m.Stop(i.voice);
            return true;
        });
        return 0;
    });
}

void SdlAudio::SetParameter(std::string_view parameter, float value, int emitter) {
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [&](const Parameter& p) { return p.emitter == emitter && p.name == parameter; });
    if (it != parameters_.end()) {
        it->value = value;
    } else {
        if (parameters_.size() >= kMaxParameters) parameters_.erase(parameters_.begin());
        parameters_.push_back({emitter, std::string(parameter), value});
    }
    if (parameter != kRpmParameter) return;
    WithMixer([&](AudioMixer& m) {
        for (const auto& i : instances_)
            if (i.engine && i.emitter == emitter) m.SetRpm(i.voice, value);
        return 0;
    });
}

void SdlAudio::SetEventsEnabled(bool enabled) {
    eventsEnabled_ = enabled;
    WithMixer([&](AudioMixer& m) {
        for (const auto& i : instances_) m.SetMuted(i.voice, !enabled);
        return 0;
    });
}

int SdlAudio::PlayingEventCount(std::string_view event) const {
    return WithMixer([&](AudioMixer& m) {
        return static_cast<int>(std::count_if(instances_.begin(), instances_.end(), [&](const EventInstance& i) {
            return i.event == event && m.IsPlaying(i.voice);
        }));
    });
}

}  // namespace engine
