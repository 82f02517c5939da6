// The car templates, built by code: the player's car in the run and the
// garage model for each of the twelve cars of the garage, and the traffic,
// police and opponent cars.
//
// Every car is a root with a rigid body (only yaw free, height frozen), a
// box collider reaching down to the road (the cars' look-ahead rays run at
// road height) and its car component, on the layer "traffic". Below it sit
// the children the car code looks up by name: the four wheels, the light
// objects, the "nitro" holder with its flames, and the body parts whose
// names start with "body_", "matte_" and "glass_".
#pragma once

#include <string_view>
#include <vector>

#include "platform/template.h"

namespace car_names {
// Layer of every car on the road, the player's included, so that the
// computer-driven cars see the player's car ahead of them.
inline constexpr std::string_view kTrafficLayer = "traffic";

// Wheels of the player's car and of opponents.
inline constexpr std::string_view kWheelBackLeftLod2 = "Wheel_Back_L_LOD2";
inline constexpr std::string_view kWheelBackRightLod2 = "Wheel_Back_R_LOD2";
inline constexpr std::string_view kWheelFrontLeftLod2 = "Wheel_L_LOD2";
inline constexpr std::string_view kWheelFrontRightLod2 = "Wheel_R_LOD2";
// Wheels of traffic and police cars.
inline constexpr std::string_view kWheelRearLeft = "Wheel_Rear_L";
inline constexpr std::string_view kWheelRearRight = "Wheel_Rear_R";
inline constexpr std::string_view kWheelFrontLeft = "Wheel_Front_L";
inline constexpr std::string_view kWheelFrontRight = "Wheel_Front_R";

inline constexpr std::string_view kBrakeLights = "brake_lights";
inline constexpr std::string_view kSignalsLeft = "signals_left";
inline constexpr std::string_view kSignalsRight = "signals_right";
inline constexpr std::string_view kNitro = "nitro";  // its children carry the flames

inline constexpr std::string_view kBody = "body_paint";
inline constexpr std::string_view kMatte = "matte_trim";
inline constexpr std::string_view kGlass = "glass_windows";
// Lamps that glow without being switched (headlights, tail lamps, plate).
inline constexpr std::string_view kLamps = "lamps";
// The same lamps on a garage model, where they are the lamp covers.
inline constexpr std::string_view kLampCovers = "glass_lights";
// Halos around the lamps, built only where the light is low.
inline constexpr std::string_view kLampGlow = "lamp_glow";
// Rims set n of a garage model is "wheel_set_" + n.
inline constexpr std::string_view kWheelSetPrefix = "wheel_set_";
inline constexpr std::string_view kTyre = "tyre";
}  // namespace car_names

// Run car of each car number 0 to 11 (a PlayerCarLow with its renderers).
// It wears the rims set the profile has fitted to the selected car.
std::vector<engine::Template> PlayerCarTemplates();
// Garage model of each car number 0 to 11: a PlayerCar with the car's stat
// levels, its paint parts and its ten wheel sets. The start scene hands
// these to the manager, which builds them once to read the stats.
std::vector<engine::Template> GarageCarTemplates();
// Computer-driven cars (a Wehicle each). Opponent names contain "opponent".
std::vector<engine::Template> TrafficCarTemplates();
std::vector<engine::Template> PoliceCarTemplates();
std::vector<engine::Template> OpponentCarTemplates();
