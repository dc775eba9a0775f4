// Marks a character's model for posing: the renderer moves the model (root) and its parts, found by
// name below it, from the current clips and times of the model's animation player, through the
// PoseLibrary. Characters are compositions of shapes: an arm is an object at the shoulder with its
// shape hanging below, a leg one at the hip, so turning the object swings the limb.
#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/PoseLibrary.h"
#include "platform/render/RenderWorld.h"

namespace platform {

class AnimationPlayer;
class RenderList;

class CharacterRig : public ComponentOf<CharacterRig> {
  public:
    // Names of the parts below the model, by joint (the root is the rig's own object); a part that is
    // not there is not moved.
    std::array<std::string, kJointCount> partNames{"",         "Body",    "Head",    "LeftArm",
                                                   "RightArm", "LeftLeg", "RightLeg"};
    // Scales the swings (a heavy mummy lumbers, a small creature scurries).
    float swing = 1.f;

    // The pose of the current clips (summed by weight), as it would be drawn now.
    BodyPose currentPose();
    // Hands the current pose to the frame list.
    void pose(RenderList& list);

    void onEnable() override;
    void onDisable() override;

  private:
    friend class RenderWorld;
    void bind();
    AnimationPlayer* player();

    RenderWorld::Slot renderSlot_;
    Ref<AnimationPlayer> player_;
    std::array<ObjectRef, kJointCount> parts_{};
    bool bound_ = false;
};

}  // namespace platform
