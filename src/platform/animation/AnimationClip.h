// A named animation of a character's model: a length, a wrap mode and tracks that carry named parts of
// the model (a fist, a weapon, a lid) through keyframes of local position and rotation. Clips come with
// a character's content and are shared by every copy of it (std::shared_ptr<const AnimationClip>).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationTrack.h"

namespace platform {

enum class WrapMode : uint8_t {
    Loop,          // starts again at the end; plays until stopped or faded out
    Once,          // stops at its end
    ClampForever,  // holds its last pose at the end and counts as playing until faded out
};

class AnimationClip {
  public:
    AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Loop);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    WrapMode wrapMode() const { return wrapMode_; }

    // The track of `child`, added if the clip has none yet.
    AnimationTrack& track(std::string_view child);
    const std::vector<AnimationTrack>& tracks() const { return tracks_; }

    // The moment of the clip shown after playing for `time` seconds, under the wrap mode.
    float clipTime(double time) const;

  private:
    std::string name_;
    float length_;
    WrapMode wrapMode_;
    std::vector<AnimationTrack> tracks_;
};

}  // namespace platform
