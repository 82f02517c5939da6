// The 2D interface toolkit in one include, for content and game code:
// the 2D camera convention, sprite atlas and canvas, sprites, text meshes,
// press targets, toggle buttons, the interface manager, screen anchors.
#pragma once

#include "platform/ui/default_sprites.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/press_target.h"
#include "platform/ui/screen_anchor.h"
#include "platform/ui/screen_scale.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/sprite_canvas.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/toggle_button.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_geometry.h"
#include "platform/ui/ui_manager.h"
#include "platform/ui/ui_resources.h"
