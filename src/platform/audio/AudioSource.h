// A component that plays one clip at a time: loop, pitch, volume and mute, the mixer channel it sounds
// on, play from the start, stop.
// Its play position moves with game time (see AudioSystem); the front end's mixer renders it.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSource : public ComponentOf<AudioSource> {
  public:
    // Which of the mixer's two channels the source sounds on; each channel can be silenced as a whole
    // (AudioSystem::setChannelMuted).
    enum class Channel : unsigned char { Effects, Music };

    AudioSource() = default;
    // A copy takes the configuration (clip, loop, pitch, volume, mute), not the playing state.
    AudioSource(const AudioSource& other);

    const ClipRef& clip() const { return clip_; }
    // Assigning another clip stops the source; assigning the clip it already has changes nothing.
    void setClip(ClipRef clip);

    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    // Playback rate: 1 is the clip's own speed, 0.5 half speed and an octave down. Negative reads as 0.
    float pitch() const { return pitch_; }
    void setPitch(float pitch) { pitch_ = pitch < 0 ? 0 : pitch; }
    // 0..1, clamped.
    float volume() const { return volume_; }
    void setVolume(float volume);
    // A muted source keeps playing (its position moves) but is not heard.
    bool mute() const { return mute_; }
    void setMute(bool mute) { mute_ = mute; }
    Channel channel() const { return channel_; }
    void setChannel(Channel channel) { channel_ = channel; }

    // Plays the clip from its start, cutting off whatever played. Does nothing without a clip or while
    // the source is not active and enabled.
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip (clip time: at pitch 2 it runs twice as fast as the game clock).
    float time() const { return static_cast<float>(position_); }
    void setTime(float seconds);

    void onEnable() override;
    void onDisable() override;

  private:
    friend class AudioSystem;
    // Moves the play position by `dt` seconds of game time; a clip that is not looping ends at its end.
    void advance(float dt);

    ClipRef clip_;
    bool loop_ = false;
    float pitch_ = 1.f;
    float volume_ = 1.f;
    bool mute_ = false;
    Channel channel_ = Channel::Effects;

    bool playing_ = false;
    bool registered_ = false;
    double position_ = 0;  // seconds of clip time, the game-side truth
    double cursor_ = 0;    // the mixer's read position in clip samples; follows position_ on play/setTime
};

}  // namespace platform
