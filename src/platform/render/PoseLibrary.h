// How the renderer moves a character for each of its clips: a table from clip name to a kind of
// movement (walk and run cycles, idle sway, strike swings, hit recoil, a fall for death, a hop for
// the jump), and the movement of each kind as a pure function of the clip's time. Clip names not in
// the table are read by their words ("Keth_Walk" walks, "Mook_Death_1" falls), so a new character's
// clips show without an entry. Render-only: the game's transforms are never touched.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace platform {

enum class PoseKind : uint8_t {
    None,  // the clip's own keyframes are all there is (a lid, a chest)
    Idle,
    IdleLong,  // idle with a look around
    Walk,
    Run,
    StrikeRight,
    StrikeLeft,
    StrikeHeavy,  // both arms overhead, then down
    WeaponSwitch,
    Hit,
    Death,
    Jump,
};

// The joints a pose moves: the character's root (falls and hops) and its parts.
enum class Joint : uint8_t { Root, Body, Head, LeftArm, RightArm, LeftLeg, RightLeg };
inline constexpr size_t kJointCount = 7;

struct JointPose {
    Vec3 angles{0};  // degrees about the joint's local x (pitch, + tips forward), y (yaw), z (roll)
    Vec3 offset{0};  // added to the joint's local position
};
using BodyPose = std::array<JointPose, kJointCount>;

class PoseLibrary {
  public:
    // The kind for a clip: the one assigned to its name, else the one its words suggest.
    static PoseKind poseFor(std::string_view clip);
    // Assigns a kind to a clip name (content that knows better than the words of its names).
    static void assign(std::string clip, PoseKind kind);
    static PoseKind guess(std::string_view clip);

    // Adds `weight` times the pose of `kind` at `time` seconds since the clip started, for a clip of
    // `length` seconds, to `pose`. Cycles run on time; strikes and switches take the clip's length.
    static void add(PoseKind kind, double time, float length, float weight, BodyPose& pose);
};

}  // namespace platform
