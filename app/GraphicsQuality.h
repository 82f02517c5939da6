// Choosing the graphics quality level from the graphics device's name (as the
// driver reports it) and the screen height. Pure functions: the manager calls
// them once at start-up with what the device reports.
#pragma once

#include <string_view>

#include "app/QualityMode.h"

// Screens this tall or smaller always get LOW, whatever the device.
inline constexpr int kLowQualityMaxScreenHeight = 480;

// The device-name rules alone. Plain substring tests on the lower-cased name,
// first matching rule wins:
//   adreno with one of the weak model numbers  -> LOW
//   other adreno                               -> HIGH
//   mali 604 / 624 / 200 / 300                 -> LOW_NO_CUBE
//   mali 400, unless it says mp4 or mp2        -> LOW_NO_CUBE
//   other mali, and every other processor      -> HIGH
QualityMode QualityFromDeviceName(std::string_view deviceName);

// The level for a device: the name rules, then LOW on small screens.
QualityMode ChooseQuality(std::string_view deviceName, int screenHeight);

// The player's stored choice over the automatic one: a stored QualityMode
// value (1 to 3) wins, anything else (0 for "automatic", no value) leaves
// `automatic`.
QualityMode ApplyQualityOverride(QualityMode automatic, int stored);

// Share of the screen's width and height the run's 3D picture is drawn at
// before it is stretched over the screen: the whole screen at HIGH, less at
// the cheap levels (the interface is always drawn at the screen's size).
inline constexpr float kLowRenderScale = 0.7f;
float RunRenderScale(QualityMode quality);

// Share of the location's haze distances (where the haze starts and where it
// hides everything) the run uses: all of them at HIGH, nearer at the cheap
// levels. The run's camera sees no farther than the haze, so at the cheap
// levels less of the road ahead, its scenery and its traffic is drawn; new
// traffic still appears from inside full haze.
inline constexpr float kLowHazeScale = 0.8f;
float RunHazeScale(QualityMode quality);

// How much nearer the roadside's coarse far stand-ins take over at the cheap
// levels (their switch size in pixels is multiplied by this): there only the
// nearest trees, rocks and rails keep their full facets.
inline constexpr float kLowSceneryFarScale = 3.0f;
float RunSceneryFarScale(QualityMode quality);

// Whether the distant skyline shows its lit windows (hundreds of specks of
// light, each a pair of triangles): at HIGH only.
bool DrawsSkylineWindows(QualityMode quality);
