// Sound output: an SDL2 audio device fed, once per frame on the main thread, with what the engine's
// AudioSystem mixes (no audio callback, so no second thread touches the game). The front end's own
// volume and mute (the M key) apply on top. Without a device it reports once and stays silent.
#pragma once

#include <SDL.h>

#include <vector>

namespace platform {
class AudioSystem;
}

namespace desktop {

class AudioOutput {
  public:
    explicit AudioOutput(platform::AudioSystem& audio) : audio_(audio) {}
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device; on failure tells the AudioSystem (one warning) and returns false.
    bool open();
    bool isOpen() const { return device_ != 0; }

    // Tops the device's queue up to the latency target.
    void pump();

    void setVolume(float volume) { volume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume; }
    float volume() const { return volume_; }
    void toggleMute() { muted_ = !muted_; }
    bool muted() const { return muted_; }
    int sampleRate() const { return sampleRate_; }

  private:
    platform::AudioSystem& audio_;
    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    int sampleRate_ = 48000;
    float volume_ = 1;
    bool muted_ = false;
    std::vector<float> buffer_;
};

}  // namespace desktop
