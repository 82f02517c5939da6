// The shapes of every car of the game, as a handful of numbers each: the
// side profile (heights of nose, hood, deck and tail, where the windows
// start and end, the roof), the plan (length, width, how much nose and tail
// narrow), the wheels, and the details a player sees from behind the car
// (spoiler, exhausts, diffuser, lamp style). The meshes are made from these
// by content/car_models.cpp.
#pragma once

#include <array>

namespace car_shapes {

// What kind of body sits on the wheels.
enum class Body {
    Car,       // lower body with a glass cabin on top
    Van,       // one tall box from the windscreen back
    BoxTruck,  // a short cab and a separate cargo box
    Pickup,    // a cab and an open bed
    Bus,       // a long box with a band of windows
};
enum class Spoiler { None, Lip, Duck, Wing, BigWing };
enum class Exhaust { Hidden, Single, Twin, Quad, Centre };
enum class TailLamps { Pair, Bar, Round, Slim };
enum class HeadLamps { Square, Slim, Round };

struct CarShape {
    Body body = Body::Car;
    float length = 4.2f;
    float width = 1.8f;
    float sill = 0.3f;          // bottom of the body sides
    float noseY = 0.62f;        // top of the front face
    float hoodY = 0.86f;        // hood at the foot of the windscreen
    float deckY = 0.9f;         // deck at the foot of the rear window
    float tailY = 0.82f;        // top of the tail face
    float noseTaper = 0.84f;    // half-width of the front face, as a fraction
    float tailTaper = 0.92f;    // half-width of the tail face, as a fraction
    float windscreenZ = 0.9f;   // foot of the windscreen
    float roofFrontZ = 0.1f;
    float roofBackZ = -1.0f;
    float rearGlassZ = -1.5f;   // foot of the rear window
    float roofY = 1.4f;
    float roofTaper = 0.8f;     // half-width of the roof against the body's
    float wheelRadius = 0.33f;
    float frontAxle = 1.3f;     // z of the front axle
    float rearAxle = -1.3f;     // z of the rear axle
    float cargoY = 0;           // top of the cargo box or bed (trucks, pickups)
    float cargoFrontZ = 0;      // where the box or bed starts
    Spoiler spoiler = Spoiler::None;
    Exhaust exhaust = Exhaust::Single;
    TailLamps tailLamps = TailLamps::Pair;
    HeadLamps headLamps = HeadLamps::Square;
    bool diffuser = false;
    bool hoodScoop = false;
    bool sideIntakes = false;   // dark intakes ahead of the rear wheels
    bool roofRails = false;
    bool bonnetStripes = false; // two stripes over hood, roof and deck, in the trim colour
};

// ---- The twelve cars of the garage, cheapest first ----

inline constexpr std::array<CarShape, 12> kPlayerShapes{{
    // 0 A small city hatchback: short, tall, a steep tail.
    {.length = 3.65f, .width = 1.7f, .sill = 0.3f, .noseY = 0.64f, .hoodY = 0.86f, .deckY = 0.94f, .tailY = 0.92f,
     .noseTaper = 0.82f, .tailTaper = 0.9f, .windscreenZ = 0.85f, .roofFrontZ = 0.15f, .roofBackZ = -1.5f,
     .rearGlassZ = -1.72f, .roofY = 1.46f, .roofTaper = 0.82f, .wheelRadius = 0.31f, .frontAxle = 1.2f,
     .rearAxle = -1.22f, .spoiler = Spoiler::Lip, .exhaust = Exhaust::Single, .tailLamps = TailLamps::Pair,
     .headLamps = HeadLamps::Round},
    // 1 A family saloon with a proper boot.
    {.length = 4.35f, .width = 1.78f, .sill = 0.3f, .noseY = 0.62f, .hoodY = 0.84f, .deckY = 0.92f, .tailY = 0.86f,
     .windscreenZ = 0.95f, .roofFrontZ = 0.2f, .roofBackZ = -0.9f, .rearGlassZ = -1.45f, .roofY = 1.42f,
     .wheelRadius = 0.32f, .frontAxle = 1.35f, .rearAxle = -1.3f, .exhaust = Exhaust::Single,
     .tailLamps = TailLamps::Pair, .headLamps = HeadLamps::Square},
    // 2 A hot hatch: lower and wider than the city car, a roof spoiler, twin pipes.
    {.length = 3.95f, .width = 1.8f, .sill = 0.26f, .noseY = 0.58f, .hoodY = 0.8f, .deckY = 0.96f, .tailY = 0.92f,
     .noseTaper = 0.86f, .windscreenZ = 0.8f, .roofFrontZ = 0.05f, .roofBackZ = -1.58f, .rearGlassZ = -1.82f,
     .roofY = 1.38f, .roofTaper = 0.8f, .wheelRadius = 0.33f, .frontAxle = 1.25f, .rearAxle = -1.3f,
     .spoiler = Spoiler::Duck, .exhaust = Exhaust::Twin, .tailLamps = TailLamps::Slim, .headLamps = HeadLamps::Slim,
     .diffuser = true},
    // 3 A pony coupe: long hood, short deck, round tail lamps.
    {.length = 4.6f, .width = 1.86f, .sill = 0.28f, .noseY = 0.64f, .hoodY = 0.88f, .deckY = 0.9f, .tailY = 0.86f,
     .noseTaper = 0.88f, .tailTaper = 0.94f, .windscreenZ = 0.55f, .roofFrontZ = -0.2f, .roofBackZ = -0.95f,
     .rearGlassZ = -1.55f, .roofY = 1.3f, .roofTaper = 0.76f, .wheelRadius = 0.34f, .frontAxle = 1.45f,
     .rearAxle = -1.35f, .spoiler = Spoiler::Duck, .exhaust = Exhaust::Twin, .tailLamps = TailLamps::Round,
     .headLamps = HeadLamps::Round, .hoodScoop = true, .bonnetStripes = true},
    // 4 A rally saloon: a tall wing, a scoop and a wide stance.
    {.length = 4.4f, .width = 1.84f, .sill = 0.3f, .noseY = 0.6f, .hoodY = 0.84f, .deckY = 0.92f, .tailY = 0.86f,
     .windscreenZ = 0.9f, .roofFrontZ = 0.15f, .roofBackZ = -0.95f, .rearGlassZ = -1.5f, .roofY = 1.4f,
     .wheelRadius = 0.34f, .frontAxle = 1.35f, .rearAxle = -1.32f, .spoiler = Spoiler::BigWing,
     .exhaust = Exhaust::Single, .tailLamps = TailLamps::Pair, .headLamps = HeadLamps::Square, .hoodScoop = true,
     .roofRails = false},
    // 5 A small roadster: low, short, a bubble cabin far back.
    {.length = 3.95f, .width = 1.74f, .sill = 0.24f, .noseY = 0.52f, .hoodY = 0.72f, .deckY = 0.78f, .tailY = 0.76f,
     .noseTaper = 0.78f, .tailTaper = 0.9f, .windscreenZ = 0.25f, .roofFrontZ = -0.2f, .roofBackZ = -0.75f,
     .rearGlassZ = -1.1f, .roofY = 1.14f, .roofTaper = 0.72f, .wheelRadius = 0.31f, .frontAxle = 1.25f,
     .rearAxle = -1.2f, .spoiler = Spoiler::Lip, .exhaust = Exhaust::Twin, .tailLamps = TailLamps::Slim,
     .headLamps = HeadLamps::Round},
    // 6 A muscle car: long, square, a duck tail, four round lamps and a scoop.
    {.length = 4.85f, .width = 1.94f, .sill = 0.3f, .noseY = 0.7f, .hoodY = 0.92f, .deckY = 0.94f, .tailY = 0.9f,
     .noseTaper = 0.94f, .tailTaper = 0.97f, .windscreenZ = 0.45f, .roofFrontZ = -0.25f, .roofBackZ = -1.0f,
     .rearGlassZ = -1.6f, .roofY = 1.34f, .roofTaper = 0.8f, .wheelRadius = 0.36f, .frontAxle = 1.55f,
     .rearAxle = -1.45f, .spoiler = Spoiler::Duck, .exhaust = Exhaust::Twin, .tailLamps = TailLamps::Round,
     .headLamps = HeadLamps::Round, .hoodScoop = true, .bonnetStripes = true},
    // 7 A grand touring coupe: a long fastback and a light bar across the tail.
    {.length = 4.6f, .width = 1.9f, .sill = 0.25f, .noseY = 0.54f, .hoodY = 0.76f, .deckY = 0.84f, .tailY = 0.8f,
     .noseTaper = 0.8f, .tailTaper = 0.88f, .windscreenZ = 0.7f, .roofFrontZ = -0.05f, .roofBackZ = -0.75f,
     .rearGlassZ = -1.75f, .roofY = 1.24f, .roofTaper = 0.74f, .wheelRadius = 0.35f, .frontAxle = 1.45f,
     .rearAxle = -1.4f, .spoiler = Spoiler::Lip, .exhaust = Exhaust::Quad, .tailLamps = TailLamps::Bar,
     .headLamps = HeadLamps::Slim, .diffuser = true},
    // 8 A performance SUV: tall, wide, roof rails, big wheels.
    {.length = 4.75f, .width = 1.96f, .sill = 0.44f, .noseY = 0.86f, .hoodY = 1.08f, .deckY = 1.16f, .tailY = 1.12f,
     .noseTaper = 0.88f, .tailTaper = 0.92f, .windscreenZ = 1.0f, .roofFrontZ = 0.3f, .roofBackZ = -1.85f,
     .rearGlassZ = -2.1f, .roofY = 1.72f, .roofTaper = 0.84f, .wheelRadius = 0.4f, .frontAxle = 1.48f,
     .rearAxle = -1.45f, .spoiler = Spoiler::Lip, .exhaust = Exhaust::Quad, .tailLamps = TailLamps::Bar,
     .headLamps = HeadLamps::Slim, .diffuser = true, .roofRails = true},
    // 9 A fastback sports car: low, a short tail with a wing on stalks.
    {.length = 4.5f, .width = 1.92f, .sill = 0.22f, .noseY = 0.5f, .hoodY = 0.72f, .deckY = 0.8f, .tailY = 0.78f,
     .noseTaper = 0.78f, .tailTaper = 0.9f, .windscreenZ = 0.6f, .roofFrontZ = -0.2f, .roofBackZ = -0.85f,
     .rearGlassZ = -1.6f, .roofY = 1.16f, .roofTaper = 0.72f, .wheelRadius = 0.35f, .frontAxle = 1.42f,
     .rearAxle = -1.38f, .spoiler = Spoiler::Wing, .exhaust = Exhaust::Centre, .tailLamps = TailLamps::Slim,
     .headLamps = HeadLamps::Slim, .diffuser = true, .sideIntakes = true},
    // 10 A wedge supercar: a sharp nose, the cabin well forward, a flat deck.
    {.length = 4.55f, .width = 2.0f, .sill = 0.2f, .noseY = 0.4f, .hoodY = 0.66f, .deckY = 0.86f, .tailY = 0.84f,
     .noseTaper = 0.74f, .tailTaper = 0.95f, .windscreenZ = 1.0f, .roofFrontZ = 0.05f, .roofBackZ = -0.65f,
     .rearGlassZ = -1.2f, .roofY = 1.1f, .roofTaper = 0.7f, .wheelRadius = 0.36f, .frontAxle = 1.4f,
     .rearAxle = -1.35f, .spoiler = Spoiler::Wing, .exhaust = Exhaust::Quad, .tailLamps = TailLamps::Bar,
     .headLamps = HeadLamps::Slim, .diffuser = true, .sideIntakes = true},
    // 11 A hypercar: very low and wide, a long tail and a big wing.
    {.length = 4.85f, .width = 2.04f, .sill = 0.18f, .noseY = 0.38f, .hoodY = 0.62f, .deckY = 0.8f, .tailY = 0.82f,
     .noseTaper = 0.72f, .tailTaper = 0.92f, .windscreenZ = 0.95f, .roofFrontZ = 0.0f, .roofBackZ = -0.7f,
     .rearGlassZ = -1.45f, .roofY = 1.08f, .roofTaper = 0.66f, .wheelRadius = 0.37f, .frontAxle = 1.5f,
     .rearAxle = -1.5f, .spoiler = Spoiler::BigWing, .exhaust = Exhaust::Centre, .tailLamps = TailLamps::Slim,
     .headLamps = HeadLamps::Slim, .diffuser = true, .sideIntakes = true},
}};

// ---- Traffic ----

inline constexpr CarShape kTrafficHatch{.length = 3.7f, .width = 1.7f, .sill = 0.3f, .noseY = 0.64f, .hoodY = 0.86f,
                                        .deckY = 0.94f, .tailY = 0.92f, .windscreenZ = 0.85f, .roofFrontZ = 0.15f,
                                        .roofBackZ = -1.5f, .rearGlassZ = -1.72f, .roofY = 1.48f,
                                        .wheelRadius = 0.31f, .frontAxle = 1.2f, .rearAxle = -1.22f,
                                        .exhaust = Exhaust::Hidden};
inline constexpr CarShape kTrafficSedan{.length = 4.4f, .width = 1.78f, .windscreenZ = 0.95f, .roofFrontZ = 0.2f,
                                        .roofBackZ = -0.9f, .rearGlassZ = -1.45f, .roofY = 1.44f,
                                        .frontAxle = 1.35f, .rearAxle = -1.3f};
inline constexpr CarShape kTrafficEstate{.length = 4.6f, .width = 1.8f, .deckY = 1.0f, .tailY = 0.98f,
                                         .windscreenZ = 0.95f, .roofFrontZ = 0.2f, .roofBackZ = -2.05f,
                                         .rearGlassZ = -2.22f, .roofY = 1.48f, .roofTaper = 0.86f,
                                         .frontAxle = 1.4f, .rearAxle = -1.4f, .roofRails = true};
inline constexpr CarShape kTrafficSuv{.length = 4.6f, .width = 1.9f, .sill = 0.44f, .noseY = 0.88f, .hoodY = 1.1f,
                                      .deckY = 1.18f, .tailY = 1.14f, .noseTaper = 0.9f, .windscreenZ = 1.05f,
                                      .roofFrontZ = 0.35f, .roofBackZ = -1.9f, .rearGlassZ = -2.12f,
                                      .roofY = 1.8f, .roofTaper = 0.88f, .wheelRadius = 0.38f, .frontAxle = 1.45f,
                                      .rearAxle = -1.45f, .roofRails = true};
inline constexpr CarShape kTrafficVan{.body = Body::Van, .length = 4.9f, .width = 1.95f, .sill = 0.36f,
                                      .noseY = 0.82f, .hoodY = 1.05f, .deckY = 1.95f, .tailY = 1.95f,
                                      .noseTaper = 0.92f, .tailTaper = 1.0f, .windscreenZ = 1.7f,
                                      .roofFrontZ = 1.15f, .roofBackZ = -2.45f, .rearGlassZ = -2.45f,
                                      .roofY = 2.05f, .roofTaper = 0.96f, .wheelRadius = 0.35f,
                                      .frontAxle = 1.65f, .rearAxle = -1.6f, .exhaust = Exhaust::Hidden};
inline constexpr CarShape kTrafficBoxTruck{.body = Body::BoxTruck, .length = 6.4f, .width = 2.15f, .sill = 0.5f,
                                           .noseY = 1.05f, .hoodY = 1.25f, .deckY = 1.3f, .tailY = 1.3f,
                                           .noseTaper = 0.95f, .tailTaper = 1.0f, .windscreenZ = 2.9f,
                                           .roofFrontZ = 2.55f, .roofBackZ = 1.75f, .rearGlassZ = 1.7f,
                                           .roofY = 2.4f, .roofTaper = 0.95f, .wheelRadius = 0.45f,
                                           .frontAxle = 2.35f, .rearAxle = -2.1f, .cargoY = 2.9f,
                                           .cargoFrontZ = 1.55f, .exhaust = Exhaust::Hidden};
inline constexpr CarShape kTrafficPickup{.body = Body::Pickup, .length = 5.2f, .width = 1.95f, .sill = 0.48f,
                                         .noseY = 0.95f, .hoodY = 1.15f, .deckY = 1.18f, .tailY = 1.15f,
                                         .noseTaper = 0.94f, .tailTaper = 0.98f, .windscreenZ = 1.05f,
                                         .roofFrontZ = 0.45f, .roofBackZ = -0.55f, .rearGlassZ = -0.65f,
                                         .roofY = 1.85f, .roofTaper = 0.9f, .wheelRadius = 0.4f,
                                         .frontAxle = 1.7f, .rearAxle = -1.65f, .cargoY = 1.18f,
                                         .cargoFrontZ = -0.7f};
inline constexpr CarShape kTrafficBus{.body = Body::Bus, .length = 9.5f, .width = 2.3f, .sill = 0.45f,
                                      .noseY = 1.1f, .hoodY = 1.1f, .deckY = 2.9f, .tailY = 2.9f,
                                      .noseTaper = 0.98f, .tailTaper = 1.0f, .windscreenZ = 4.6f,
                                      .roofFrontZ = 4.55f, .roofBackZ = -4.7f, .rearGlassZ = -4.75f,
                                      .roofY = 3.0f, .roofTaper = 0.97f, .wheelRadius = 0.48f,
                                      .frontAxle = 3.2f, .rearAxle = -2.9f, .exhaust = Exhaust::Hidden};

// ---- Police ----

inline constexpr CarShape kPoliceSedan{.length = 4.5f, .width = 1.82f, .windscreenZ = 0.95f, .roofFrontZ = 0.2f,
                                       .roofBackZ = -0.95f, .rearGlassZ = -1.5f, .roofY = 1.42f,
                                       .wheelRadius = 0.34f, .frontAxle = 1.4f, .rearAxle = -1.35f,
                                       .exhaust = Exhaust::Twin, .tailLamps = TailLamps::Bar};
inline constexpr CarShape kPoliceSuv{.length = 4.75f, .width = 1.94f, .sill = 0.44f, .noseY = 0.88f, .hoodY = 1.1f,
                                     .deckY = 1.18f, .tailY = 1.14f, .noseTaper = 0.9f, .windscreenZ = 1.05f,
                                     .roofFrontZ = 0.35f, .roofBackZ = -1.95f, .rearGlassZ = -2.2f,
                                     .roofY = 1.8f, .roofTaper = 0.88f, .wheelRadius = 0.39f, .frontAxle = 1.5f,
                                     .rearAxle = -1.5f, .exhaust = Exhaust::Twin, .tailLamps = TailLamps::Slim};

}  // namespace car_shapes
