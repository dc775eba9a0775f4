// The keyframes of one part of a model (a fist, a weapon, a lid): local positions and rotations at
// times. Positions interpolate linearly, rotations along the shortest arc; before the first key and
// after the last the nearest key holds. A part with no keys of a kind keeps that value untouched.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct PositionKey {
    float time = 0;
    Vec3 value{0};
};

struct RotationKey {
    float time = 0;
    Quat value = identityRotation();
};

class AnimationTrack {
  public:
    // `child` names a descendant of the model, found depth first in child order.
    explicit AnimationTrack(std::string child) : child_(std::move(child)) {}

    const std::string& child() const { return child_; }
    // Keys may be given in any order; they are kept sorted by time.
    AnimationTrack& position(float time, Vec3 value);
    AnimationTrack& rotation(float time, Quat value);
    const std::vector<PositionKey>& positions() const { return positions_; }
    const std::vector<RotationKey>& rotations() const { return rotations_; }

    Vec3 samplePosition(float time) const;
    Quat sampleRotation(float time) const;

  private:
    // The arc from one rotation key to the next, worked out once so that sampling needs no inverse
    // cosine: sampling runs for every part of every playing clip each frame.
    struct Arc {
        Quat to = identityRotation();  // the next key, on the same side as this one
        float angle = 0;               // 0: the keys are so close that a straight blend serves
        float inverseSine = 0;
    };
    void updateArcs();

    std::string child_;
    std::vector<PositionKey> positions_;
    std::vector<RotationKey> rotations_;
    std::vector<Arc> arcs_;  // arcs_[i] leads from key i to key i + 1
};

}  // namespace platform
