/*
 * Finds or adds a clip's tracks by part name, and maps playing time to a moment of the clip.
 */
#include "platform/animation/AnimationClip.h"

#include <cmath>

namespace platform {

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrapMode)
    : name_(std::move(name)), length_(length > 0 ? length : 0), wrapMode_(wrapMode) {}

AnimationTrack& AnimationClip::track(std::string_view child) {
    for (auto& t : tracks_)
        if (t.child() == child) return t;
    tracks_.emplace_back(std::string(child));
    return tracks_.back();
}

float AnimationClip::clipTime(double time) const {
    if (length_ <= 0 || time <= 0) return 0;
    // With length 2, time 5 shows 1 in a loop; the other modes hold at 2.
    if (wrapMode_ == WrapMode::Loop) return static_cast<float>(std::fmod(time, static_cast<double>(length_)));
    return time >= length_ ? length_ : static_cast<float>(time);
}

}  // namespace platform
