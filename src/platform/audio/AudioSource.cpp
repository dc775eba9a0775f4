/*
 * Holds the playing state of one sound and keeps two positions for it: position_ in seconds, which
 * advance moves with game time, and cursor_ in samples, which the mixer moves. play, stop and
 * setTime set both together. Enabling and disabling add the source to and remove it from the
 * AudioSystem, which drives it in between.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace platform {

// registered_ stays false in the copy, so its own onEnable still adds it to the audio system.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      clip_(other.clip_),
      loop_(other.loop_),
      pitch_(other.pitch_),
      volume_(other.volume_),
      mute_(other.mute_),
      channel_(other.channel_) {}

void AudioSource::setClip(ClipRef clip) {
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
}

void AudioSource::play() {
    position_ = 0;
    cursor_ = 0;
    playing_ = clip_ && clip_->sampleCount() > 0 && isActiveAndEnabled();
}

void AudioSource::stop() {
    playing_ = false;
    position_ = 0;
    cursor_ = 0;
}

void AudioSource::setTime(float seconds) {
    if (!clip_) return;
    double t = seconds < 0 ? 0 : seconds;
    const double length = clip_->length();
    if (t > length) t = length;
    position_ = t;
    cursor_ = t * clip_->sampleRate();
}

void AudioSource::advance(float dt) {
    if (!playing_) return;
    if (!clip_ || clip_->sampleCount() == 0) {
        playing_ = false;
        return;
    }
    const double length = clip_->length();
    position_ += static_cast<double>(dt) * pitch_;
    if (position_ < length) return;
    if (loop_) {
        // Keeps the overshoot: 2.3 s into a 2 s loop goes on at 0.3 s.
        position_ = std::fmod(position_, length);
    } else {
        playing_ = false;
        position_ = 0;
        cursor_ = 0;
    }
}

void AudioSource::onEnable() {
    if (!registered_) engine().audio().add(*this);
}

void AudioSource::onDisable() {
    // A source that is switched off falls silent, as a speaker being unplugged would.
    playing_ = false;
    position_ = 0;
    cursor_ = 0;
    if (registered_) engine().audio().remove(*this);
}

}  // namespace platform
