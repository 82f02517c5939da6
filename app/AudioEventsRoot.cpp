// Audio event gate; see AudioEventsRoot.h.
#include "app/AudioEventsRoot.h"

#include "platform/scene.h"

// Switches the scene's audio events on when the component is enabled and off when it is disabled,
// so posted events follow its state.
const engine::ClassInfo& AudioEventsRoot::StaticClass() {
    static const auto info = engine::DescribeClass<AudioEventsRoot, engine::Component>("AudioEventsRoot");
    return info;
}

void AudioEventsRoot::OnEnable() { GetScene().Audio().SetEventsEnabled(true); }

void AudioEventsRoot::OnDisable() { GetScene().Audio().SetEventsEnabled(false); }
