// The replay viewer's white icons, drawn by code into the interface atlas:
//   "icon_watch"   a play triangle in a ring (the results screen's watch button)
//   "icon_play", "icon_pause", "icon_faster"   play, pause and fast-forward
//   "icon_camera"  a film camera (the run's camera)
//   "icon_orbit"   a dot with a tilted ring around it (the free orbit)
#pragma once

namespace engine {
class SpriteAtlasBuilder;
}

void AddReplayIcons(engine::SpriteAtlasBuilder& builder);
