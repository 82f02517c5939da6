// Level helpers and the clip maker for the synthesized sounds; see sound_synth.h.
#include "content/sound_synth.h"

#include <algorithm>

namespace sound {

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

float Rms(const std::vector<float>& samples) {
    // Zero samples would make the division below 0 / 0 and hand back NaN.
    if (samples.empty()) return 0;
    // Accumulating in double keeps small squares from being rounded away once the sum over a long
    // clip has grown large.
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

void NormalizePeak(std::vector<float>& samples, float peak) {
    const float now = Peak(samples);
    // Silence and an empty vector both end here. Going on would make the gain infinite, and 0
    // times infinity turns the samples into NaN.
    if (now <= 0) return;
    const float gain = peak / now;
    for (float& s : samples) s *= gain;
}

void RemoveOffset(std::vector<float>& samples, int channels) {
    if (channels < 1 || samples.empty()) return;
    for (int c = 0; c < channels; ++c) {
        double sum = 0;
        std::size_t count = 0;
        // Channels are interleaved: in stereo, channel 1 reads samples 1, 3, 5 and so on.
        for (std::size_t i = static_cast<std::size_t>(c); i < samples.size(); i += static_cast<std::size_t>(channels)) {
            sum += samples[i];
            ++count;
        }
        const auto mean = static_cast<float>(sum / static_cast<double>(count));
        for (std::size_t i = static_cast<std::size_t>(c); i < samples.size(); i += static_cast<std::size_t>(channels))
            samples[i] -= mean;
    }
}

std::shared_ptr<engine::AudioClip> MakeClip(std::string name, int sampleRate, int channels,
                                            std::vector<float> samples) {
    auto clip = std::make_shared<engine::AudioClip>();
    // Name and samples arrive by value and are moved on, so a caller that moves its buffer in pays
    // for no copy.
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    clip->samples = std::move(samples);
    return clip;
}

}  // namespace sound
