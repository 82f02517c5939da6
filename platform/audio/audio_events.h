// AudioEvents: the rules of the game's sound events, written once for every
// backend. The game posts events by name for an emitter (the posting
// object's instance id), stops them and sets their parameters; this layer
// decides what that means and drives the backend's voices (VoiceOutput):
//
// - an event plays the clip or the synthesized engine its definition names;
//   posting an event nobody defined makes no sound (and one log line);
// - a looping event (every engine is one) plays once per emitter: posting it
//   again while it plays keeps the one that plays;
// - one-shots stack: each post is a voice of its own;
// - stopping ends that event of that emitter only;
// - parameters belong to the emitter and reach its playing and later events
//   ("RPM" moves an engine; set before the post, the engine starts there);
// - while the root is off no event is heard: looping events keep running
//   silently (posted before or while it is off) and are heard again when it
//   comes back on; one-shots posted while it is off are dropped.
//
// A backend is this layer over its own voices: SdlAudio, WebAudio and
// RecordingAudio derive from it and hand it their VoiceOutput.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/audio/voice_output.h"
#include "platform/log.h"

namespace engine {

class AudioEvents : public AudioBackend {
public:
    // The parameter that drives engine sounds.
    static constexpr std::string_view kRpmParameter = "RPM";

    // `log` (may be null: nothing is logged) must outlive the layer.
    AudioEvents(std::unique_ptr<VoiceOutput> voices, Log* log);
    ~AudioEvents() override;
    AudioEvents(const AudioEvents&) = delete;
    AudioEvents& operator=(const AudioEvents&) = delete;

    // Voices straight to the backend, outside the event rules.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

    void DefineEvent(AudioEventDefinition definition) override;
    void PostEvent(std::string_view event, int emitter) override;
    void StopEvent(std::string_view event, int emitter) override;
    void SetParameter(std::string_view parameter, float value, int emitter) override;
    void SetEventsEnabled(bool enabled) override;
    void SetPaused(bool paused) override;
    bool PlaysSamples() const override { return voices_->PlaysSamples(); }

    bool EventsEnabled() const { return eventsEnabled_; }
    bool Paused() const { return paused_; }
    bool IsEventDefined(std::string_view event) const { return FindDefinition(event) != nullptr; }
    // Sounds of an event now playing, for every emitter (looping ones kept
    // silent by the root included).
    int PlayingEventCount(std::string_view event) const;

protected:
    // The backend's voices, for the backend's own additions.
    VoiceOutput& Output() { return *voices_; }
    const VoiceOutput& Output() const { return *voices_; }

private:
    struct EventInstance {
        std::size_t definition = 0;  // index into definitions_
        int emitter = 0;             // instance id of the posting object
        VoiceId voice = 0;           // the backend's voice playing it
        bool engine = false;         // a synthesized engine (follows "RPM")
    };
    struct Parameter {
        int emitter;       // instance id of the object that set it
        std::string name;  // "RPM", ...
        float value;
    };
    const AudioEventDefinition* FindDefinition(std::string_view event) const;
    const Parameter* FindParameter(int emitter, std::string_view name) const;
    bool IsInstanceOf(const EventInstance& instance, std::string_view event, int emitter) const;
    void ForgetEndedInstances();

    std::unique_ptr<VoiceOutput> voices_;
    Log* log_;
    std::vector<AudioEventDefinition> definitions_;  // in the order first defined; redefining replaces
    std::vector<EventInstance> instances_;           // event sounds started and not yet seen to end
    std::vector<Parameter> parameters_;              // per emitter and name, oldest first
    std::vector<std::string> warnedEvents_;          // undefined events already logged
    bool eventsEnabled_ = true;                      // the root: off silences every event sound
    bool paused_ = false;                            // the whole output held (application paused)
};

}  // namespace engine
