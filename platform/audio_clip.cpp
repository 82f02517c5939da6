// Audio clips: the 16-bit store of long clips (see audio.h).
#include <algorithm>
#include <cmath>

#include "platform/audio.h"

namespace engine {

std::vector<float> AudioClip::FloatSamples() const {
    if (samples16.empty()) return samples;
    std::vector<float> out(samples16.size());
    for (std::size_t i = 0; i < samples16.size(); ++i) out[i] = static_cast<float>(samples16[i]) * scale16;
    return out;
}

void AudioClip::KeepAs16Bit() {
    if (samples.empty()) return;
    float peak = 0;
    for (float s : samples) {
        if (!std::isfinite(s)) return;
        peak = std::max(peak, std::fabs(s));
    }
    // Silence keeps a step of one, so it reads back as silence.
    scale16 = peak > 0 ? peak / 32767.0f : 1.0f;
    samples16.resize(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples16[i] = static_cast<std::int16_t>(std::clamp(std::lround(samples[i] / scale16), -32767L, 32767L));
    samples.clear();
    samples.shrink_to_fit();
}

}  // namespace engine
