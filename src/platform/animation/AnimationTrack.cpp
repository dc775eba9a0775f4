/*
 * Keeps a part's keys sorted by time and samples between them, with positions blended linearly and
 * rotations along an arc worked out beforehand. Adding a rotation rebuilds the arcs, so sampling
 * can rely on one arc between each pair of neighbours. Both samplers settle times at or beyond the
 * end keys first, which leaves the key search a time with a key on either side.
 */
#include "platform/animation/AnimationTrack.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
template <class Key, class Value>
void insertKey(std::vector<Key>& keys, float time, Value value) {
    // A key at a time already taken goes after the existing ones, so insertion order holds among
    // equals.
    auto at =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    keys.insert(at, Key{time, value});
}

// Index of the last key at or before `time`, for a time strictly inside the keys' span.
template <class Key>
size_t keyBefore(const std::vector<Key>& keys, float time) {
    auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    // With keys at 0, 1 and 2, time 1 gives index 1.
    return static_cast<size_t>(after - keys.begin()) - 1;
}

template <class Key>
float fraction(const Key& a, const Key& b, float time) {
    float span = b.time - a.time;
    return span > 0 ? (time - a.time) / span : 1.f;
}
}  // namespace

AnimationTrack& AnimationTrack::position(float time, Vec3 value) {
    insertKey(positions_, time, value);
    return *this;
}

AnimationTrack& AnimationTrack::rotation(float time, Quat value) {
    // Unit length lets the dot product of two keys serve as a cosine.
    insertKey(rotations_, time, glm::normalize(value));
    updateArcs();
    return *this;
}

void AnimationTrack::updateArcs() {
    arcs_.assign(rotations_.size() > 1 ? rotations_.size() - 1 : 0, Arc{});
    for (size_t i = 0; i + 1 < rotations_.size(); ++i) {
        Quat a = rotations_[i].value;
        Quat b = rotations_[i + 1].value;
        float d = glm::dot(a, b);
        if (d < 0) {  // q and -q are one rotation: take the short way round
            b = -b;
            d = -d;
        }
        Arc& arc = arcs_[i];
        arc.to = b;
        // Closer keys keep angle 0: their sine is near zero, and rounding could lift d above 1,
        // where acos has no value.
        if (d < 0.9995f) {
            arc.angle = std::acos(d);
            arc.inverseSine = 1.f / std::sin(arc.angle);
        }
    }
}

Vec3 AnimationTrack::samplePosition(float time) const {
    if (positions_.empty()) return Vec3(0);
    if (time <= positions_.front().time) return positions_.front().value;
    if (time >= positions_.back().time) return positions_.back().value;
    size_t i = keyBefore(positions_, time);
    const PositionKey& a = positions_[i];
    const PositionKey& b = positions_[i + 1];
    return a.value + (b.value - a.value) * fraction(a, b, time);
}

Quat AnimationTrack::sampleRotation(float time) const {
    if (rotations_.empty()) return identityRotation();
    if (time <= rotations_.front().time) return rotations_.front().value;
    if (time >= rotations_.back().time) return rotations_.back().value;
    size_t i = keyBefore(rotations_, time);
    const Quat& a = rotations_[i].value;
    const Arc& arc = arcs_[i];
    const float f = fraction(rotations_[i], rotations_[i + 1], time);
    // A straight blend falls slightly short of unit length, hence the normalising.
    if (arc.angle == 0) return glm::normalize(a * (1.f - f) + arc.to * f);
    return a * (std::sin((1.f - f) * arc.angle) * arc.inverseSine) +
           arc.to * (std::sin(f * arc.angle) * arc.inverseSine);
}

}  // namespace platform
