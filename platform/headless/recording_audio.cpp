// RecordingAudio: the silent audio backend of headless runs and tests.
#include <algorithm>

#include "platform/audio.h"

namespace engine {

void RecordingAudio::Record(Call call) {
    call.eventsEnabled = eventsEnabled_;
    // All the room the record ever needs, at the first call: growing it
    // later would allocate in the middle of a run.
    if (calls_.capacity() < kKeptCalls) calls_.reserve(kKeptCalls);
    if (calls_.size() >= kKeptCalls) calls_.erase(calls_.begin(), calls_.begin() + kKeptCalls / 2);
    calls_.push_back(std::move(call));
}

VoiceId RecordingAudio::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    VoiceId id = nextVoice_++;
    Record({Call::Kind::Play, clip ? clip->name : std::string(), volume, 0, true});
    // Only looping voices are remembered: a one-shot has no length in a recording.
    if (loop) voices_.push_back({id, std::move(clip), loop});
    return id;
}

void RecordingAudio::Stop(VoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == voices_.end()) return;
    Record({Call::Kind::Stop, it->clip ? it->clip->name : std::string(), 0, 0, true});
    voices_.erase(it);
}

bool RecordingAudio::IsPlaying(VoiceId voice) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

void RecordingAudio::DefineEvent(AudioEventDefinition definition) {
    if (!IsEventDefined(definition.name)) definedEvents_.push_back(std::move(definition.name));
}

bool RecordingAudio::IsEventDefined(std::string_view event) const {
    return std::find(definedEvents_.begin(), definedEvents_.end(), event) != definedEvents_.end();
}

void RecordingAudio::PostEvent(std::string_view event, int emitter) {
    Record({Call::Kind::PostEvent, std::string(event), 0, emitter, true});
}

void RecordingAudio::StopEvent(std::string_view event, int emitter) {
    Record({Call::Kind::StopEvent, std::string(event), 0, emitter, true});
}

void RecordingAudio::SetParameter(std::string_view parameter, float value, int emitter) {
    // A parameter set every frame would flood the record: update the last
    // entry when it is the same parameter of the same emitter.
    if (!calls_.empty()) {
        Call& last = calls_.back();
        if (last.kind == Call::Kind::SetParameter && last.name == parameter && last.emitter == emitter) {
            last.value = value;
            last.eventsEnabled = eventsEnabled_;
            return;
        }
    }
    Record({Call::Kind::SetParameter, std::string(parameter), value, emitter, true});
}

float RecordingAudio::LastParameter(std::string_view parameter, float fallback) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->kind == Call::Kind::SetParameter && it->name == parameter) return it->value;
    return fallback;
}

}  // namespace engine
