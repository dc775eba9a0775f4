// A sound the game can play: mono float samples at a sample rate. The game synthesises its clips in
// code, so a clip is built from samples (or a wave function) rather than loaded from a file.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
  public:
    // Samples are mono, nominally in -1..1. A sample rate below 1 is taken as 22050.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);

    static std::shared_ptr<const AudioClip> create(std::string name, std::vector<float> samples,
                                                   int sampleRate);
    // Fills `seconds` of audio by calling `wave(t)` for every sample time t (seconds from the start).
    static std::shared_ptr<const AudioClip> synthesize(std::string name, float seconds, int sampleRate,
                                                       const std::function<float(double)>& wave);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    size_t sampleCount() const { return samples_.size(); }
    int sampleRate() const { return sampleRate_; }
    // Length in seconds at pitch 1.
    float length() const { return length_; }

  private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
    float length_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace platform
