// SoundCaptions: the run's sounds that carry meaning, written on screen for
// a player who cannot hear them (when captions are on): the police siren,
// the pull-over call, the bust, the race's start horn and the checkpoint
// chime. It hears every one-shot sound the game asks for, whether sound
// effects are on or not, and shows the newest caption for a few seconds.
#pragma once

#include <string_view>

#include "platform/component.h"

namespace engine {
class AudioClip;
class SceneObject;
class TextMesh;
}  // namespace engine

class SoundCaptions : public engine::Component {
    ENGINE_CLASS(SoundCaptions)
public:
    engine::SceneObject* box = nullptr;  // authored: the caption's backing, shown while one shows
    engine::TextMesh* text = nullptr;    // authored
    float showSeconds = 3;               // real time

    // The caption's text ID for a sound, or empty for a sound without one.
    static std::string_view CaptionFor(std::string_view clipName);
    // Shows the sound's caption (when captions are on and it has one).
    void Heard(const engine::AudioClip& clip);
    // For the tests: the caption on screen now, or empty.
    std::string_view Shown() const { return shownId_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    std::string_view shownId_;  // the text ID of the caption on screen, empty for none
    float left_ = 0;            // seconds of real time it stays
};
