// The root object of the audio event middleware. While it is active, posted
// events (engine sound, sirens) are heard; the manager switches it off with
// the sound setting, and this component passes each change on to the
// backend (the manager sets the starting state itself at boot).
#pragma once

#include "platform/component.h"

class AudioEventsRoot : public engine::Component {
    ENGINE_CLASS(AudioEventsRoot)
public:
    void OnEnable() override;
    void OnDisable() override;
};
