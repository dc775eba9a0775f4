/*
 * Builds clips from ready samples or by sampling a wave function, replacing an unusable sample
 * rate before anything is divided by it.
 */
#include "platform/audio/AudioClip.h"

namespace platform {

namespace {
constexpr int kFallbackRate = 22050;
}

// length_ reads samples_ and sampleRate_, so those must stay declared before it in the class.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(sampleRate >= 1 ? sampleRate : kFallbackRate),
      length_(static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_)) {}

std::shared_ptr<const AudioClip> AudioClip::create(std::string name, std::vector<float> samples,
                                                   int sampleRate) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), sampleRate);
}

std::shared_ptr<const AudioClip> AudioClip::synthesize(std::string name, float seconds, int sampleRate,
                                                       const std::function<float(double)>& wave) {
    if (sampleRate < 1) sampleRate = kFallbackRate;
    // Adding 0.5 rounds to the nearest sample: 0.25 s at 22050 is 5512.5, giving 5513. Zero or
    // negative seconds give an empty clip.
    const size_t count =
        seconds > 0 ? static_cast<size_t>(static_cast<double>(seconds) * sampleRate + 0.5) : 0;
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) samples[i] = wave(static_cast<double>(i) / sampleRate);
    return create(std::move(name), std::move(samples), sampleRate);
}

}  // namespace platform
