/*
 * Sums the player's active animation states into one pose and hands the joints that move to the
 * render list. Part references are looked up at the first pose() after enabling, then reused until
 * the rig is enabled again. The player is found separately, when a pose is first computed.
 */
#include "platform/render/CharacterRig.h"

#include <functional>

#include "platform/animation/AnimationPlayer.h"
#include "platform/core/Object.h"
#include "platform/render/RenderList.h"

namespace platform {

namespace {
// Depth-first: a match deep under an earlier child wins over a direct child that comes later.
Object* findBelow(Object& o, const std::string& name) {
    for (Object* c : o.children()) {
        if (c->name() == name) return c;
        if (Object* found = findBelow(*c, name)) return found;
    }
    return nullptr;
}
}  // namespace

void CharacterRig::onEnable() {
    bound_ = false;
    RenderWorld::of(engine()).add(*this);
}

void CharacterRig::onDisable() {
    RenderWorld::of(engine()).remove(*this);
}

void CharacterRig::bind() {
    bound_ = true;
    parts_[0] = ObjectRef(object());
    for (size_t j = 1; j < kJointCount; ++j)
        parts_[j] = partNames[j].empty() ? ObjectRef() : ObjectRef(findBelow(object(), partNames[j]));
}

AnimationPlayer* CharacterRig::player() {
    // The search runs again whenever the kept reference yields null.
    if (AnimationPlayer* p = player_.get()) return p;
    // The model's own player, else the character's (the model's parent), else one below the model.
    AnimationPlayer* p = getComponent<AnimationPlayer>();
    if (!p && object().parent()) p = object().parent()->getComponent<AnimationPlayer>();
    if (!p) p = object().getComponentInChildren<AnimationPlayer>();
    player_ = Ref<AnimationPlayer>(p);
    return p;
}

BodyPose CharacterRig::currentPose() {
    BodyPose pose{};
    AnimationPlayer* p = player();
    if (!p || !p->isActiveAndEnabled()) return pose;
    for (const AnimationState& s : p->states()) {
        if (!s.enabled() || s.weight() <= 0) continue;
        // Weights are passed on as they stand, not normalised to a sum of 1.
        PoseLibrary::add(PoseLibrary::poseFor(s.name()), s.time(), s.clip().length(), s.weight(), pose);
    }
    // Offsets are not scaled: a swing of 0.5 turns 30 degrees into 15 but leaves the joint's shift
    // whole.
    for (auto& j : pose) j.angles *= swing;
    return pose;
}

void CharacterRig::pose(RenderList& list) {
    if (!bound_) bind();
    const BodyPose pose = currentPose();
    for (size_t j = 0; j < kJointCount; ++j) {
        const JointPose& jp = pose[j];
        if (jp.angles == Vec3(0) && jp.offset == Vec3(0)) continue;
        Object* part = parts_[j].get();
        if (!part) continue;
        list.setPose(*part, eulerDegrees(jp.angles.x, jp.angles.y, jp.angles.z), jp.offset);
    }
}

}  // namespace platform
