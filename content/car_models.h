// Meshes of one car shape: the painted shell, the windows, the unpainted
// trim, the lamps, and the places the wheels and exhaust flames go. Made
// once per shape and shared by every instance of the templates that use it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/car_shapes.h"
#include "platform/math.h"
#include "platform/render.h"

namespace car_models {

struct CarMeshes {
    std::shared_ptr<engine::Mesh> body;    // painted: shell, roof, mirrors, spoiler, scoop
    std::shared_ptr<engine::Mesh> glass;   // windows
    std::shared_ptr<engine::Mesh> trim;    // bumpers, skirts, arches, diffuser, exhausts, stripes (vertex coloured)
    std::shared_ptr<engine::Mesh> lamps;   // headlights, tail lamps as they glow while driving, plate
    std::shared_ptr<engine::Mesh> brake;   // the tail lamps lit brighter (traffic braking)
    std::shared_ptr<engine::Mesh> signalLeft, signalRight;  // indicators of each side
    std::shared_ptr<engine::Mesh> lampGlow;  // soft halos around the tail and head lamps (where the light is low)
    std::vector<engine::Vec3> exhaustTips;  // ends of the pipes, where nitro flames come out
    engine::Vec3 wheelLeftFront, wheelRightFront, wheelLeftRear, wheelRightRear;  // wheel centres
    float wheelRadius = 0.33f;
    float roofY = 1.4f;        // top of the roof
    float roofCentreZ = 0;     // middle of the roof
    float roofHalfWidth = 0.7f;
    int triangles = 0;         // of body, glass, trim and lamps together
    // Coarser body, glass, trim and lamps drawn in their place far down the
    // road, where a car is a few dozen pixels wide: the same outline and
    // colours, without the rounding, mirrors, pipes and other small parts,
    // and with the wheels built into the trim.
    struct Far {
        std::shared_ptr<engine::Mesh> body, glass, trim, lamps;
        int triangles = 0;  // of the four together, wheels included
    } far;
    // Coarser still for where a car is a dozen pixels high: the far shell
    // without its rounded ends and belt line, the wheels as dark blocks (the
    // lamps are the far ones).
    Far distant;
};

// The meshes of `shape`; `name` prefixes the mesh names.
CarMeshes BuildCarMeshes(const car_shapes::CarShape& shape, const std::string& name);

}  // namespace car_models
