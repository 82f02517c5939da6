// RecordingAudio: the silent audio backend of headless runs and tests.
#include "platform/headless/recording_audio.h"

#include <algorithm>
#include <memory>

namespace engine {

// ---- Recorded voices ----

VoiceId RecordedVoices::Start(Voice voice) {
    if (++lastId_ == 0) ++lastId_;  // 0 means "no voice"
    voice.id = lastId_;
    // All the room the record ever needs, at the first start: growing it
    // later would allocate in the middle of a run.
    if (started_.capacity() < kKeptStarts) started_.reserve(kKeptStarts);
    if (started_.size() >= kKeptStarts) started_.erase(started_.begin(), started_.begin() + kKeptStarts / 2);
    started_.push_back(voice);
    if (voice.loop) playing_.push_back(std::move(voice));
    return lastId_;
}

VoiceId RecordedVoices::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool muted) {
    return Start({0, std::move(clip), volume, 0, loop, muted});
}

VoiceId RecordedVoices::PlayEngine(const EngineTimbre&, float volume, float rpm, bool muted) {
    return Start({0, nullptr, volume, rpm, true, muted});
}

RecordedVoices::Voice* RecordedVoices::Find(VoiceId voice) {
    for (Voice& v : playing_)
        if (v.id == voice) return &v;
    return nullptr;
}

const RecordedVoices::Voice* RecordedVoices::Find(VoiceId voice) const {
    for (const Voice& v : playing_)
        if (v.id == voice) return &v;
    return nullptr;
}

void RecordedVoices::Stop(VoiceId voice) {
    std::erase_if(playing_, [&](const Voice& v) { return v.id == voice; });
}

void RecordedVoices::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = volume;
}

void RecordedVoices::SetMuted(VoiceId voice, bool muted) {
    if (Voice* v = Find(voice)) v->muted = muted;
}

void RecordedVoices::SetRpm(VoiceId voice, float rpm) {
    if (Voice* v = Find(voice); v && !v->clip) v->rpm = rpm;
}

std::string_view RecordedVoices::ClipName(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->clip ? std::string_view(v->clip->name) : std::string_view();
}

// ---- The record of requests ----

RecordingAudio::RecordingAudio(Log* log) : AudioEvents(std::make_unique<RecordedVoices>(), log) {}

void RecordingAudio::Record(Call call) {
    call.eventsEnabled = EventsEnabled();
    // All the room the record ever needs, at the first call: growing it
    // later would allocate in the middle of a run.
    if (calls_.capacity() < kKeptCalls) calls_.reserve(kKeptCalls);
    if (calls_.size() >= kKeptCalls) calls_.erase(calls_.begin(), calls_.begin() + kKeptCalls / 2);
    calls_.push_back(std::move(call));
}

VoiceId RecordingAudio::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    Record({Call::Kind::Play, clip ? clip->name : std::string(), volume, 0, true});
    return AudioEvents::Play(std::move(clip), volume, loop);
}

void RecordingAudio::Stop(VoiceId voice) {
    // Only voices that play are stopped: a one-shot has no length in a recording.
    if (!IsPlaying(voice)) return;
    Record({Call::Kind::Stop, std::string(Voices().ClipName(voice)), 0, 0, true});
    AudioEvents::Stop(voice);
}

void RecordingAudio::PostEvent(std::string_view event, int emitter) {
    Record({Call::Kind::PostEvent, std::string(event), 0, emitter, true});
    AudioEvents::PostEvent(event, emitter);
}

void RecordingAudio::StopEvent(std::string_view event, int emitter) {
    Record({Call::Kind::StopEvent, std::string(event), 0, emitter, true});
    AudioEvents::StopEvent(event, emitter);
}

void RecordingAudio::SetParameter(std::string_view parameter, float value, int emitter) {
    AudioEvents::SetParameter(parameter, value, emitter);
    // A parameter set every frame would flood the record: update the last
    // entry when it is the same parameter of the same emitter.
    if (!calls_.empty()) {
        Call& last = calls_.back();
        if (last.kind == Call::Kind::SetParameter && last.name == parameter && last.emitter == emitter) {
            last.value = value;
            last.eventsEnabled = EventsEnabled();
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

std::unique_ptr<AudioBackend> CreateRecordingAudio(Log* log) { return std::make_unique<RecordingAudio>(log); }

}  // namespace engine
