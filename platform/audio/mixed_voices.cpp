// MixedAudio: voices and the event middleware, independent of the device.
#include "platform/audio/mixed_voices.h"

#include <algorithm>

namespace engine {

namespace {
// Parameters are kept per emitter; a bound keeps a long session with many
// short-lived emitters from growing without end.
constexpr std::size_t kMaxParameters = 256;
constexpr std::string_view kRpmParameter = "RPM";
}  // namespace

MixedAudio::MixedAudio(Log& log) : log_(log) { lastCatchUp_ = std::chrono::steady_clock::now(); }

template <class Fn>
auto MixedAudio::WithMixer(Fn change) const {
    if (HasOutput()) {
        LockOutput();
        struct Unlock {
            const MixedAudio* self;
            ~Unlock() { self->UnlockOutput(); }
        } unlock{this};
        return change(mixer_);
    }
    CatchUp();
    return change(mixer_);
}

void MixedAudio::CatchUp() const {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - lastCatchUp_).count();
    lastCatchUp_ = now;
    if (paused_) return;
    const auto frames = static_cast<int>(std::min(seconds, 3600.0) * kSampleRate);
    if (frames > 0) mixer_.Advance(frames);
}

void MixedAudio::MixForTest(float* out, int frames) {
    WithMixer([&](AudioMixer& m) {
        m.Mix(out, frames);
        return 0;
    });
    // The mix moved the voices on; do not count that time twice.
    lastCatchUp_ = std::chrono::steady_clock::now();
}

// ---- Voices ----

VoiceId MixedAudio::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    return WithMixer([&](AudioMixer& m) { return m.Play(std::move(clip), volume, loop); });
}

void MixedAudio::Stop(VoiceId voice) {
    WithMixer([&](AudioMixer& m) {
        m.Stop(voice);
        return 0;
    });
}

void MixedAudio::SetVolume(VoiceId voice, float volume) {
    WithMixer([&](AudioMixer& m) {
        m.SetVolume(voice, volume);
        return 0;
    });
}

bool MixedAudio::IsPlaying(VoiceId voice) const {
    return WithMixer([&](AudioMixer& m) { return m.IsPlaying(voice); });
}

void MixedAudio::SetPaused(bool paused) {
    if (paused == paused_) return;
    if (!HasOutput()) CatchUp();  // count the time before the pause, not after it
    paused_ = paused;
    if (HasOutput()) PauseOutput(paused);
    lastCatchUp_ = std::chrono::steady_clock::now();
}

// ---- Event middleware ----

void MixedAudio::DefineEvent(AudioEventDefinition definition) {
    auto it = std::find_if(definitions_.begin(), definitions_.end(),
                           [&](const AudioEventDefinition& d) { return d.name == definition.name; });
    if (it != definitions_.end()) *it = std::move(definition);
    else definitions_.push_back(std::move(definition));
}

const AudioEventDefinition* MixedAudio::FindDefinition(std::string_view event) const {
    for (const auto& d : definitions_)
        if (d.name == event) return &d;
    return nullptr;
}

const MixedAudio::Parameter* MixedAudio::FindParameter(int emitter, std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.emitter == emitter && p.name == name) return &p;
    return nullptr;
}

void MixedAudio::ForgetEndedInstances() {
    WithMixer([&](AudioMixer& m) {
        std::erase_if(instances_, [&](const EventInstance& i) { return !m.IsPlaying(i.voice); });
        return 0;
    });
}

void MixedAudio::PostEvent(std::string_view event, int emitter) {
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

void MixedAudio::StopEvent(std::string_view event, int emitter) {
    WithMixer([&](AudioMixer& m) {
        std::erase_if(instances_, [&](const EventInstance& i) {
            if (i.event != event || i.emitter != emitter) return false;
            m.Stop(i.voice);
            return true;
        });
        return 0;
    });
}

void MixedAudio::SetParameter(std::string_view parameter, float value, int emitter) {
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

void MixedAudio::SetEventsEnabled(bool enabled) {
    eventsEnabled_ = enabled;
    WithMixer([&](AudioMixer& m) {
        for (const auto& i : instances_) m.SetMuted(i.voice, !enabled);
        return 0;
    });
}

int MixedAudio::PlayingEventCount(std::string_view event) const {
    return WithMixer([&](AudioMixer& m) {
        return static_cast<int>(std::count_if(instances_.begin(), instances_.end(), [&](const EventInstance& i) {
            return i.event == event && m.IsPlaying(i.voice);
        }));
    });
}

}  // namespace engine
