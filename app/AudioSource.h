// The application manager's audio source: one clip (the music) played on one
// voice of the scene's audio backend, and one-shot sounds played over it.
// Until it is bound to a backend it stays silent.
#pragma once

#include <memory>

#include "platform/audio.h"

class AudioSource {
public:
    AudioSource() = default;
    explicit AudioSource(engine::AudioBackend& backend) : backend_(&backend) {}

    // The clip that Play starts; changing it does not touch a playing voice.
    std::shared_ptr<const engine::AudioClip> clip;
    float volume = 1.0f;
    bool loop = true;

    // Starts the clip from its beginning, stopping the voice it had.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Plays a clip once at the given volume; it does not replace the clip.
    void PlayOneShot(std::shared_ptr<const engine::AudioClip> oneShot, float oneShotVolume);

private:
    engine::AudioBackend* backend_ = nullptr;
    engine::VoiceId voice_ = 0;
    bool hasVoice_ = false;
};
