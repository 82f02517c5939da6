// Graphics quality levels, chosen once at start-up from the graphics device
// and the screen height (see GraphicsQuality.h).
#pragma once

enum class QualityMode {
    HIGH = 1,         // the authored rendering
    LOW = 2,          // vertex-lit cameras, simpler car materials
    LOW_NO_CUBE = 3,  // as LOW, and no reflective shaders on bodies and rims
};

// "HIGH", "LOW" or "LOW_NO_CUBE", for the log.
constexpr const char* QualityModeName(QualityMode mode) {
    switch (mode) {
        case QualityMode::HIGH: return "HIGH";
        case QualityMode::LOW: return "LOW";
        case QualityMode::LOW_NO_CUBE: return "LOW_NO_CUBE";
    }
    return "HIGH";
}
