#include "frontends/desktop/AudioOutput.h"

#include <dlfcn.h>

#include <algorithm>
#include <string>

#include "platform/audio/AudioSystem.h"

namespace desktop {

namespace {
// Enough queued sound to ride out a slow frame, little enough that a strike is heard with it.
constexpr double kLatencySeconds = 0.06;

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports a missing sound card on standard error itself, line after line; the one warning about
// it should be ours. SDL loads ALSA at run time, so it is reached the same way.
void quietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(&ignoreAlsaError);
}
}  // namespace

AudioOutput::~AudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::open() {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        audio_.reportNoDevice(SDL_GetError());
        return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = sampleRate_;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        audio_.reportNoDevice(SDL_GetError());
        return false;
    }
    sampleRate_ = got.freq;
    audio_.setHasDevice(true);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::pump() {
    if (!device_) return;
    const auto queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / sizeof(float));
    const int target = static_cast<int>(kLatencySeconds * sampleRate_);
    const int frames = target - queued;
    if (frames <= 0) return;
    buffer_.resize(static_cast<size_t>(frames));
    audio_.mix(buffer_.data(), frames, sampleRate_);
    const float gain = muted_ ? 0.f : volume_;
    if (gain != 1.f)
        for (float& s : buffer_) s *= gain;
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}

}  // namespace desktop
