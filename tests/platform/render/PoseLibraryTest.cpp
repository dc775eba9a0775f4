// Clip names of the characters' content map to the movements the renderer shows.
#include <gtest/gtest.h>

#include "platform/render/PoseLibrary.h"

using namespace platform;

namespace {

// Checks how clip names are turned into pose kinds, and how a pose kind sampled at a time and
// weight is written into a body pose. The name cases run as a parameterised suite over a table,
// while the last test covers an explicit assignment and the arithmetic of blending.
struct NameCase {
    const char* clip;
    PoseKind kind;
};

class PoseNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PoseNames, TheWordsOfAClipNameGiveItsMovement) {
    EXPECT_EQ(PoseLibrary::poseFor(GetParam().clip), GetParam().kind) << GetParam().clip;
}

// Longer matches must win: "Keth_Idle_Long" also contains "Idle". An attack without a letter falls
// back to the right strike, and a name without a known word gives None.
INSTANTIATE_TEST_SUITE_P(
    Clips, PoseNames,
    ::testing::Values(
        NameCase{"Keth_Idle", PoseKind::Idle}, NameCase{"Keth_Idle_Long", PoseKind::IdleLong},
        NameCase{"Keth_Walk", PoseKind::Walk}, NameCase{"Keth_Run", PoseKind::Run},
        NameCase{"Mook_Run", PoseKind::Run}, NameCase{"Player_Jump", PoseKind::Jump},
        NameCase{"Unarmed_Attack_A", PoseKind::StrikeRight}, NameCase{"Armed_Attack_B", PoseKind::StrikeLeft},
        NameCase{"Armed_Attack_C", PoseKind::StrikeHeavy}, NameCase{"Mook_Attack", PoseKind::StrikeRight},
        NameCase{"Weapon_Switch", PoseKind::WeaponSwitch}, NameCase{"Keth_GotHit", PoseKind::Hit},
        NameCase{"Player_GotHit", PoseKind::Hit}, NameCase{"Keth_Death", PoseKind::Death},
        NameCase{"Mook_Death_2", PoseKind::Death}, NameCase{"Take 001", PoseKind::None}));

TEST(PoseLibrary, AnAssignedKindWinsOverTheWordsAndPosesBlendByWeight) {
    // The name contains "Run", so without the assignment the words would decide. The assignment is
    // made through the class, not an instance, so it outlasts this test; use a name here that no
    // other test looks up.
    PoseLibrary::assign("Chest_Run_Open", PoseKind::None);
    EXPECT_EQ(PoseLibrary::poseFor("Chest_Run_Open"), PoseKind::None);

    BodyPose full{}, half{};
    PoseLibrary::add(PoseKind::Walk, 0.3, 1.f, 1.f, full);
    PoseLibrary::add(PoseKind::Walk, 0.3, 1.f, 0.5f, half);
    const auto leg = static_cast<size_t>(Joint::LeftLeg);
    // Without this check the comparison below could pass as 0 == 0.
    EXPECT_NE(full[leg].angles.x, 0.f);
    EXPECT_FLOAT_EQ(half[leg].angles.x, full[leg].angles.x * 0.5f);
    // A strike is back at rest when its clip ends.
    BodyPose end{};
    PoseLibrary::add(PoseKind::StrikeRight, 0.583, 0.583f, 1.f, end);
    EXPECT_NEAR(end[static_cast<size_t>(Joint::RightArm)].angles.x, 0.f, 1e-4f);
}

}  // namespace
