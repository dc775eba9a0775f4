// The animation clips of every character kind, one table per kind in CharacterClips.cpp, with the
// proportions (rig) the clips and the models share. Names, lengths and wrap modes are what the game's
// rules rely on; the keyframes carry the fists, weapons and claws that make strike contacts.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Math.h"

namespace platform {
class AnimationPlayer;
}

enum class CharacterKind : uint8_t {
    MaleExplorer,
    FemaleExplorer,
    Mummy,
    Witch,
    Jackal,
    Golem,
    Merchant,
    Chest,
    UprightCoffin,
    LyingCoffin,
    TreasureItem,
};

// Names of the model parts the clips move.
namespace part {
inline constexpr const char* kBody = "Body";  // pivot at the hips; everything above the feet hangs from it
inline constexpr const char* kHead = "Head";
inline constexpr const char* kArmLeft = "ArmLeft";  // pivot at the shoulder, hanging down
inline constexpr const char* kArmRight = "ArmRight";
inline constexpr const char* kFistLeft = "FistLeft";  // strike triggers at the end of the arms
inline constexpr const char* kFistRight = "FistRight";
inline constexpr const char* kClaw = "Claw";  // an enemy's striking hand, staff tip or hammer head
inline constexpr const char* kLegLeft = "LegLeft";
inline constexpr const char* kLegRight = "LegRight";
inline constexpr const char* kLid = "Lid";    // chest lid; coffin piece 0
inline constexpr const char* kItem = "Spin";  // a treasure item's turning part
}  // namespace part

// Proportions of a standing character, in metres in the character's own space (feet at the origin).
struct HumanoidRig {
    float hip;        // height of the Body pivot
    float shoulderX;  // shoulders sit at (+-shoulderX, shoulderY) relative to the Body
    float shoulderY;
    float arm;  // shoulder to the centre of the fist (or claw)
    float legX;
    float lunge;         // how far a strike carries the shoulder forward
    float strikeRadius;  // radius of the fist or claw trigger
};

class CharacterClips {
  public:
    using ClipList = std::vector<std::shared_ptr<const platform::AnimationClip>>;

    CharacterClips() = delete;

    // Every clip of the kind, built once and shared by all copies.
    static const ClipList& of(CharacterKind kind);
    static void addTo(platform::AnimationPlayer& player, CharacterKind kind);
    // The clip of that name, or none.
    static std::shared_ptr<const platform::AnimationClip> find(CharacterKind kind, std::string_view name);

    // The drawn sway of the whole body that goes with each clip of the explorers, the enemies and the
    // merchant (PoseLibrary kinds: the hips bob and lean as the legs stride, the trunk turns into a
    // blow), told once to the pose library. The clips themselves move the limbs; this moves only what
    // the game never reads, in the drawing.
    static void assignBodyPoses();

    // Proportions of the explorers and the enemies (other kinds: the explorer's).
    static const HumanoidRig& rig(CharacterKind kind);
    // Rest height of a chest's lid hinge and of a coffin's lid, for the models.
    static constexpr float kChestHingeHeight = 0.5f;
    static constexpr float kChestDepth = 0.6f;
};
