#include "frontends/web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/audio/AudioSystem.h"

// The page side (shell/page.js keeps the context): its sample rate, how many seconds are scheduled
// ahead of its clock (-1 while it is not running), and a buffer to schedule next.
// clang-format off
EM_JS(int, tt_audio_rate, (), { return Module.ttAudio ? Module.ttAudio.rate() : 48000; });
EM_JS(double, tt_audio_ahead, (), { return Module.ttAudio ? Module.ttAudio.ahead() : -1; });
EM_JS(void, tt_audio_play, (const float* samples, int count), {
    if (Module.ttAudio) Module.ttAudio.play(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
});
EM_JS(void, tt_audio_mute, (int muted), {
    if (Module.ttAudio) Module.ttAudio.mute(!!muted);
});
// clang-format on

namespace web {

namespace {
// Enough to ride out a slow frame on a phone, little enough that a strike is heard with it.
constexpr double kAheadSeconds = 0.08;
constexpr double kLongestFrame = 0.25;
}  // namespace

WebAudio::WebAudio(platform::AudioSystem& audio) : audio_(audio) {
    audio_.setHasDevice(true);
}

void WebAudio::pump(double frameSeconds) {
    const int rate = tt_audio_rate();
    const double ahead = tt_audio_ahead();
    int frames = 0;
    if (ahead < 0) {
        // Not running (before the first touch, or the page is away): keep the mixer in step, drop it.
        frames = static_cast<int>(std::clamp(frameSeconds, 0.0, kLongestFrame) * rate);
    } else {
        frames = static_cast<int>((kAheadSeconds - ahead) * rate);
    }
    if (frames <= 0) return;
    buffer_.resize(static_cast<size_t>(frames));
    audio_.mix(buffer_.data(), frames, rate);
    if (ahead >= 0) tt_audio_play(buffer_.data(), frames);
}

void WebAudio::setMuted(bool muted) {
    muted_ = muted;
    tt_audio_mute(muted ? 1 : 0);
}

}  // namespace web
