// Graphics quality rules; see GraphicsQuality.h.
#include "app/GraphicsQuality.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace {

// Chooses a quality level and turns it into the run's drawing factors, without keeping any state.
// ChooseQuality starts from the device name and lets a small screen force LOW;
// ApplyQualityOverride can then put the player's stored choice above an automatic level. The
// factor functions at the end separate HIGH from the rest, so LOW and LOW_NO_CUBE share the same
// factors.
std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return lower;
}

bool ContainsAny(const std::string& text, std::initializer_list<std::string_view> parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](std::string_view part) { return text.find(part) != std::string::npos; });
}

}  // namespace

QualityMode QualityFromDeviceName(std::string_view deviceName) {
    const std::string name = ToLowerAscii(deviceName);
    // The number is looked for anywhere in the name: "Adreno (TM) 320" gives LOW, while "Adreno
    // (TM) 330" contains none of the listed numbers and gives HIGH.
    if (name.find("adreno") != std::string::npos) {
        // Older Adreno models cannot afford the full shaders.
        if (ContainsAny(name, {"320", "130", "200", "203", "205", "302", "304", "305", "306", "308"}))
            return QualityMode::LOW;
        return QualityMode::HIGH;
    }
    if (name.find("mali") != std::string::npos) {
        // These Mali models draw reflective (cube-map) shaders too slowly.
        if (ContainsAny(name, {"604", "624", "200", "300"})) return QualityMode::LOW_NO_CUBE;
        // A single-core Mali-400; its multi-core MP2 and MP4 variants cope.
        if (ContainsAny(name, {"400"}) && !ContainsAny(name, {"mp4", "mp2"})) return QualityMode::LOW_NO_CUBE;
        // "Mali-400 MP4" ends up here, because its "mp4" cancels the rule above.
        return QualityMode::HIGH;
    }
    return QualityMode::HIGH;
}

QualityMode ChooseQuality(std::string_view deviceName, int screenHeight) {
    QualityMode quality = QualityFromDeviceName(deviceName);
    // Replaces LOW_NO_CUBE as well as HIGH: a Mali-604 gets LOW at a height of 480 but keeps
    // LOW_NO_CUBE at 481.
    if (screenHeight <= kLowQualityMaxScreenHeight) quality = QualityMode::LOW;
    return quality;
}

QualityMode ApplyQualityOverride(QualityMode automatic, int stored) {
    switch (stored) {
        case static_cast<int>(QualityMode::HIGH):
        case static_cast<int>(QualityMode::LOW):
        case static_cast<int>(QualityMode::LOW_NO_CUBE):
            // The case labels guard this cast, so a stray stored number never becomes a
            // QualityMode.
            return static_cast<QualityMode>(stored);
        default:
            return automatic;
    }
}

float RunRenderScale(QualityMode quality) { return quality == QualityMode::HIGH ? 1.0f : kLowRenderScale; }

float RunHazeScale(QualityMode quality) { return quality == QualityMode::HIGH ? 1.0f : kLowHazeScale; }

float RunSceneryFarScale(QualityMode quality) { return quality == QualityMode::HIGH ? 1.0f : kLowSceneryFarScale; }

bool DrawsSkylineWindows(QualityMode quality) { return quality == QualityMode::HIGH; }
