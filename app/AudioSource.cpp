// The manager's audio source; see AudioSource.h.
#include "app/AudioSource.h"

#include <utility>

// Plays the clip on one remembered voice, while one-shots start on voices that are not kept, so
// Stop does not reach them.
void AudioSource::Play() {
    if (!backend_) return;
    // Comes before the clip check, so Play without a clip still ends the old voice.
    Stop();
    if (!clip) return;
    voice_ = backend_->Play(clip, volume, loop);
    hasVoice_ = true;
}

void AudioSource::Stop() {
    if (!backend_ || !hasVoice_) return;
    backend_->Stop(voice_);
    hasVoice_ = false;
}

bool AudioSource::IsPlaying() const { return backend_ && hasVoice_ && backend_->IsPlaying(voice_); }

void AudioSource::PlayOneShot(std::shared_ptr<const engine::AudioClip> oneShot, float oneShotVolume) {
    if (!backend_ || !oneShot) return;
    backend_->Play(std::move(oneShot), oneShotVolume, false);
}
