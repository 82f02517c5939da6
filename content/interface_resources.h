// The interface's pictures and fonts, made once per process: the sprite
// atlas of the game's windows and displays, the loading view's small atlas,
// and DejaVu Sans regular and bold with their glyph pages. A retry, or a
// switch between the garage and a run, builds its windows from these
// instead of drawing the atlas and baking the font pages again.
#pragma once

#include <memory>

namespace engine {
class SceneObject;
class SpriteAtlas;
}  // namespace engine

// The generic shapes and the game's own interface sprites (interface_sprites.h).
std::shared_ptr<const engine::SpriteAtlas> InterfaceAtlas();
// The generic shapes and the loading view's emblem.
std::shared_ptr<const engine::SpriteAtlas> LoadingAtlas();

// Makes the loading view's atlas and both fonts (without glyph pages, which
// are baked where texts are laid out), so that another thread can make them
// while the window opens: the boot then finds them made. Safe to call from
// any thread, and at any time (what is made already is not made again).
void PrepareStartResources();

// Makes sure the scene has the interface resources (engine::UIResources)
// that sprites and texts without their own atlas or font use. They go on
// the manager's long-lived "Common" object when the scene has one, so every
// root after the first finds them there; otherwise on `root`. Call it
// from a root's template before its windows are built.
void EnsureInterfaceResources(engine::SceneObject& root);
