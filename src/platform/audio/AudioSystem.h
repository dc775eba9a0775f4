// The engine's audio: the registry of active sources, their play positions, and a mixer the desktop
// front end calls once per frame on the main thread. Without an output device (headless runs, or a
// machine with no sound card) it is a null device: positions still move, nothing is heard.
//
// Play positions advance with the game's scaled frame time (the dt passed to advance), so that a source
// ends in the same frame as a timed sequence that waits the clip's length in game time. The game keeps
// the time scale at 1, where scaled and real time agree; the mixer renders at the output's real rate.
//
// The mixer's output goes through a peak limiter: below its threshold the sum passes unchanged; a peak
// above it pulls the gain down at once, along a soft knee that never reaches the ceiling, and the gain
// then comes back up smoothly. Nothing the sources add up to reaches full scale.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"

namespace platform {

class Engine;
class AudioSource;

class AudioSystem {
  public:
    explicit AudioSystem(Engine& engine);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Frame step 7: moves every playing source by `dt` (scaled) seconds.
    void advance(float dt);

    // Renders `frames` mono samples at `sampleRate` into `out` (overwritten, limited to within
    // kLimiterCeiling): every playing, unmuted source on an unmuted channel, resampled for its pitch,
    // times its volume and the master volume. Reads each source from its own mixer cursor, which
    // advances by what was rendered. Allocates nothing.
    void mix(float* out, int frames, int sampleRate);

    // A silenced channel's sources keep playing (their positions move) but are not heard.
    void setChannelMuted(AudioSource::Channel channel, bool muted);
    bool channelMuted(AudioSource::Channel channel) const;

    // The limiter: samples up to the threshold pass unchanged while the gain is at rest; louder peaks
    // are bent along a soft knee towards the ceiling, which no output sample reaches. The gain falls at
    // once and recovers with the release time.
    static constexpr float kLimiterThreshold = 0.7f;
    static constexpr float kLimiterCeiling = 0.95f;
    static constexpr float kLimiterReleaseSeconds = 0.15f;
    // The limiter's gain now: 1 at rest.
    float limiterGain() const { return limiterGain_; }

    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);

    // The front end reports a missing or failed output device: logged once, then the game carries on
    // silent (the null device keeps positions moving).
    void reportNoDevice(std::string_view reason);
    bool hasDevice() const { return hasDevice_; }
    void setHasDevice(bool hasDevice) { hasDevice_ = hasDevice; }

    // Sources that are active and enabled, in the order they were enabled.
    const std::vector<AudioSource*>& sources() const { return sources_; }

  private:
    friend class AudioSource;
    void add(AudioSource& source);
    void remove(AudioSource& source);

    [[maybe_unused]] Engine& engine_;
    std::vector<AudioSource*> sources_;
    void limit(float* out, int frames, int sampleRate);

    float masterVolume_ = 1.f;
    bool hasDevice_ = false;
    std::array<bool, 2> channelMuted_{};
    float limiterGain_ = 1.f;
};

}  // namespace platform
