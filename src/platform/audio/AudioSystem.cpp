/*
 * Keeps the list of enabled sources, moves their positions with game time and mixes them into one
 * mono buffer. advance and mix run on separate clocks: advance moves position_ and ends a finished
 * one-shot, while mix moves only cursor_. mix sums the sources and then passes the sum through
 * limit, whose gain carries over from one buffer to the next.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace platform {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}

void AudioSystem::add(AudioSource& source) {
    source.registered_ = true;
    // Held as a plain pointer, so a source must be removed before it is destroyed.
    sources_.push_back(&source);
}

void AudioSystem::remove(AudioSource& source) {
    source.registered_ = false;
    std::erase(sources_, &source);
}

void AudioSystem::advance(float dt) {
    if (dt <= 0) return;
    for (AudioSource* s : sources_) s->advance(dt);
}

void AudioSystem::setMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.f, 1.f);
}

void AudioSystem::reportNoDevice(std::string_view reason) {
    hasDevice_ = false;
    Log::once("audio.no-device",
              "audio: no output device (" + std::string(reason) + "); the game carries on silent");
}

void AudioSystem::setChannelMuted(AudioSource::Channel channel, bool muted) {
    channelMuted_[static_cast<size_t>(channel)] = muted;
}

bool AudioSystem::channelMuted(AudioSource::Channel channel) const {
    return channelMuted_[static_cast<size_t>(channel)];
}

namespace {

// The limiter's curve: the level itself up to the threshold, then a knee that leaves it with slope 1
// and bends it towards the ceiling without reaching it.
float limitedLevel(float level) {
    constexpr float t = AudioSystem::kLimiterThreshold;
    constexpr float room = AudioSystem::kLimiterCeiling - t;
    if (level <= t) return level;
    // For level 1 this is 0.7 + 0.25 * tanh(1.2), about 0.91.
    return t + room * std::tanh((level - t) / room);
}

}  // namespace

void AudioSystem::limit(float* out, int frames, int sampleRate) {
    // The share of the gap to 1 closed per sample; after 0.15 s without peaks about 37% of the gap
    // is left.
    const float release = 1.f - std::exp(-1.f / (kLimiterReleaseSeconds * static_cast<float>(sampleRate)));
    float gain = limiterGain_;
    for (int i = 0; i < frames; ++i) {
        gain += (1.f - gain) * release;
        // The approach to 1 never quite arrives, so it is snapped there and quiet samples pass
        // unchanged again.
        if (gain > 0.99999f) gain = 1.f;
        const float level = std::abs(out[i]);
        if (level > kLimiterThreshold) gain = std::min(gain, limitedLevel(level) / level);
        out[i] = std::clamp(out[i] * gain, -kLimiterCeiling, kLimiterCeiling);
    }
    limiterGain_ = gain;
}

void AudioSystem::mix(float* out, int frames, int sampleRate) {
    if (!out || frames <= 0) return;
    std::fill(out, out + frames, 0.f);
    if (sampleRate <= 0) return;
    for (AudioSource* s : sources_) {
        if (!s->playing_ || !s->clip_) continue;
        const AudioClip& clip = *s->clip_;
        const float* data = clip.samples().data();
        const double count = static_cast<double>(clip.sampleCount());
        if (count <= 0) continue;
        // Clip samples per output sample: a 22050 clip at pitch 1 into 44100 output steps by 0.5.
        const double step = static_cast<double>(s->pitch_) * clip.sampleRate() / sampleRate;
        double cursor = s->cursor_;
        // Inaudible sources still run the loop, so their cursor keeps moving and unmuting picks up
        // in place.
        const bool audible = !s->mute_ && !channelMuted(s->channel_) && s->volume_ > 0 && masterVolume_ > 0;
        const float gain = s->volume_ * masterVolume_;
        for (int i = 0; i < frames; ++i) {
            if (cursor >= count) {
                // A finished one-shot leaves its cursor at or past the end and adds nothing until
                // advance stops it.
                if (!s->loop_ || step <= 0) break;
                cursor = std::fmod(cursor, count);
            }
            if (audible) {
                // Linear interpolation between neighbouring samples; a looping clip blends its end into
                // its start, a one-shot fades to silence past its last sample.
                const size_t i0 = static_cast<size_t>(cursor);
                const double frac = cursor - static_cast<double>(i0);
                size_t i1 = i0 + 1;
                float next = 0.f;
                if (i1 < clip.sampleCount())
                    next = data[i1];
                else if (s->loop_)
                    next = data[0];
                const float v = static_cast<float>(data[i0] + (next - data[i0]) * frac);
                out[i] += v * gain;
            }
            cursor += step;
        }
        s->cursor_ = cursor;
    }
    // Runs even when no source played, letting the gain recover.
    limit(out, frames, sampleRate);
}

}  // namespace platform
