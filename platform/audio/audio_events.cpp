// AudioEvents: the event rules over a backend's voices.
#include "platform/audio/audio_events.h"

#include <algorithm>

#include "platform/audio/engine_synth.h"

namespace engine {

namespace {
// Parameters are kept per emitter; a bound keeps a long session with many
// short-lived emitters from growing without end.
constexpr std::size_t kMaxParameters = 256;
// Room for every sound of a busy scene, so that a run does not grow the list.
constexpr std::size_t kReservedInstances = 64;
}  // namespace

AudioEvents::AudioEvents(std::unique_ptr<VoiceOutput> voices, Log* log) : voices_(std::move(voices)), log_(log) {
    instances_.reserve(kReservedInstances);
}

AudioEvents::~AudioEvents() = default;

// ---- Voices ----

VoiceId AudioEvents::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    // The last argument is the muted flag, so a direct voice starts audible even while the event
    // root is off. No instance is recorded for it either, so SetEventsEnabled and StopEvent never
    // reach it.
    return voices_->Play(std::move(clip), volume, loop, false);
}

void AudioEvents::Stop(VoiceId voice) { voices_->Stop(voice); }
void AudioEvents::SetVolume(VoiceId voice, float volume) { voices_->SetVolume(voice, volume); }
bool AudioEvents::IsPlaying(VoiceId voice) const { return voices_->IsPlaying(voice); }

void AudioEvents::SetPaused(bool paused) {
    paused_ = paused;
    voices_->SetPaused(paused);
}

// ---- Events ----

void AudioEvents::DefineEvent(AudioEventDefinition definition) {
    // A redefinition overwrites its slot in place because instances_ refers to definitions by
    // index. Removing or reordering entries would make running instances point at the wrong event.
    // A sound already playing is not restarted; the next post uses the new definition.
    auto it = std::find_if(definitions_.begin(), definitions_.end(),
                           [&](const AudioEventDefinition& d) { return d.name == definition.name; });
    if (it != definitions_.end()) *it = std::move(definition);
    else definitions_.push_back(std::move(definition));
}

const AudioEventDefinition* AudioEvents::FindDefinition(std::string_view event) const {
    for (const auto& d : definitions_)
        if (d.name == event) return &d;
    return nullptr;
}

const AudioEvents::Parameter* AudioEvents::FindParameter(int emitter, std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.emitter == emitter && p.name == name) return &p;
    return nullptr;
}

bool AudioEvents::IsInstanceOf(const EventInstance& instance, std::string_view event, int emitter) const {
    return instance.emitter == emitter && definitions_[instance.definition].name == event;
}

void AudioEvents::ForgetEndedInstances() {
    // PostEvent is the one caller, so between posts the list may still hold voices that have
    // ended. Code that reads instances_ has to allow for that, as PlayingEventCount does by asking
    // the voice output again.
    std::erase_if(instances_, [&](const EventInstance& i) { return !voices_->IsPlaying(i.voice); });
}

void AudioEvents::PostEvent(std::string_view event, int emitter) {
    const AudioEventDefinition* def = FindDefinition(event);
    if (!def) {
        if (std::find(warnedEvents_.begin(), warnedEvents_.end(), event) == warnedEvents_.end()) {
            warnedEvents_.emplace_back(event);
            if (log_) log_->Warning("audio: event \"" + std::string(event) + "\" is not defined");
        }
        return;
    }
    // Ended instances must go before the duplicate check below, or a loop whose voice is gone
    // would still count as playing and block its own restart.
    ForgetEndedInstances();
    // A definition without a clip is an engine, and an engine counts as looping even when its loop
    // flag is false.
    const bool engine = !def->clip;
    const bool loops = def->loop || engine;
    if (loops) {
        for (const auto& i : instances_)
            if (IsInstanceOf(i, event, emitter)) return;  // already playing: keep it
    } else if (!eventsEnabled_) {
        return;  // a one-shot while the root is off is never heard
    }
    const Parameter* rpm = FindParameter(emitter, kRpmParameter);
    const float startRpm = rpm ? rpm->value : EngineSynth::kIdleRpm;
    // With the root off a looping sound still gets its voice, started muted, so that
    // SetEventsEnabled(true) can make it heard later.
    const VoiceId voice = engine ? voices_->PlayEngine(def->engine, def->volume, startRpm, !eventsEnabled_)
                                 : voices_->Play(def->clip, def->volume, def->loop, !eventsEnabled_);
    // Voice id 0 means nothing started, so no instance is kept and a later post can try again. The
    // index is the distance of def from the start of definitions_, which holds because nothing
    // here changes that vector after the lookup.
    if (voice) instances_.push_back({static_cast<std::size_t>(def - definitions_.data()), emitter, voice, engine});
}

// One-shots stack, so a single call may stop several voices: three posts of one event by one
// emitter all end here.
void AudioEvents::StopEvent(std::string_view event, int emitter) {
    std::erase_if(instances_, [&](const EventInstance& i) {
        if (!IsInstanceOf(i, event, emitter)) return false;
        voices_->Stop(i.voice);
        return true;
    });
}

void AudioEvents::SetParameter(std::string_view parameter, float value, int emitter) {
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [&](const Parameter& p) { return p.emitter == emitter && p.name == parameter; });
    if (it != parameters_.end()) {
        it->value = value;
    } else {
        // The list is ordered by first setting, and a new value for a known pair keeps its place.
        // At 256 entries a new pair pushes out the first one; an engine already running keeps its
        // revs, but a later post by that emitter starts at idle.
        if (parameters_.size() >= kMaxParameters) parameters_.erase(parameters_.begin());
        parameters_.push_back({emitter, std::string(parameter), value});
    }
    if (parameter != kRpmParameter) return;
    for (const auto& i : instances_)
        if (i.engine && i.emitter == emitter) voices_->SetRpm(i.voice, value);
}

void AudioEvents::SetEventsEnabled(bool enabled) {
    eventsEnabled_ = enabled;
    // Only event voices are muted. The stored flag covers sounds posted later, which PostEvent
    // starts muted or drops.
    for (const auto& i : instances_) voices_->SetMuted(i.voice, !enabled);
}

int AudioEvents::PlayingEventCount(std::string_view event) const {
    return static_cast<int>(std::count_if(instances_.begin(), instances_.end(), [&](const EventInstance& i) {
        return definitions_[i.definition].name == event && voices_->IsPlaying(i.voice);
    }));
}

}  // namespace engine
