// VoiceOutput: what a sound backend must do, and no more. It starts voices
// (a clip, once or looping, or a synthesized engine), stops them, changes
// their volume, mute and revs, says whether they still play, and pauses.
// The rules of the game's sound events (AudioEvents) sit above it and are
// the same for every backend: the desktop device, the page's Web Audio and
// the headless recorder differ only below this line.
#pragma once

#include <memory>

#include "platform/audio.h"

namespace engine {

class VoiceOutput {
public:
    virtual ~VoiceOutput() = default;

    // A clip voice; 0 when nothing can play (no clip, an empty clip). A voice
    // started muted makes no sound until unmuted, not even its first samples.
    virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool muted) = 0;
    // A synthesized engine at `rpm` (the event's "RPM" value); it plays until stopped.
    virtual VoiceId PlayEngine(const EngineTimbre& timbre, float volume, float rpm, bool muted) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // A muted voice plays on (its position moves) without a sound.
    virtual void SetMuted(VoiceId voice, bool muted) = 0;
    // The "RPM" value an engine voice follows; other voices ignore it.
    virtual void SetRpm(VoiceId voice, float rpm) = 0;
    // Started, not stopped and not at the end of a one-shot clip.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetPaused(bool paused) = 0;
    // Whether clips turn into sound (a recording does not).
    virtual bool PlaysSamples() const { return true; }
};

}  // namespace engine
