// The explorer's movement: the per-level reset, the joystick's walking, running and stopping as a
// table of transitions, steering relative to the camera, jumps and the map marker's pulse.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlayerTestScene.h"

using namespace player_test;

namespace {

// Movement, hit and death sounds: footsteps, running, silence, got hit, death.
std::vector<int> movementSounds() {
    std::vector<int> out;
    for (int id : PlayerScene::sounds())
        if (id == 16 || id == 28 || id == 27 || id == 8 || id == 9) out.push_back(id);
    return out;
}

constexpr Vec2 kInside{0, 50};  // half-way to the rim
constexpr Vec2 kRim{0, 150};    // past the rim

}  // namespace

TEST(PlayerStart, ResetsTheLevelAndTakesItsFullHealthAndFuel) {
    PlayerScene scene;
    GameConstants::currentLevel = 3;
    GameConstants::totalEnemiesKilledInCurrentLevel = 4;
    GameConstants::currentGameState = GameConstants::Level_Paused;
    GameConstants::currentWeapon = 2;
    GameConstants::collectCoinsInLevel = 700;
    GameConstants::collectGemsInLevel = 3;
    GameConstants::isPlayerUseInvisiblePower = true;
    Explorer e = scene.explorer();
    scene.frames(1);

    EXPECT_EQ(GameConstants::totalEnemiesKilledInCurrentLevel, 0);
    EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Play);
    EXPECT_EQ(GameConstants::currentWeapon, -1);
    EXPECT_EQ(GameConstants::collectCoinsInLevel, 0);
    EXPECT_EQ(GameConstants::collectGemsInLevel, 0);
    EXPECT_FALSE(GameConstants::isPlayerUseInvisiblePower);
    EXPECT_EQ(e.player->mPlayerHealth, 170);
    EXPECT_EQ(e.player->mPlayerTorchFuel, 170);
    EXPECT_EQ(e.player->speed, 2.f);
    EXPECT_EQ(e.player->mAnimation.get(), e.animation);
    EXPECT_EQ(e.player->mMapArrow.get(), e.marker);
}

TEST(PlayerMovement, JoystickTransitionsFollowTheStateTable) {
    // d: drag inside the rim, r: drag past the rim, u: release, h: a hit of 10, k: a fatal hit,
    // x: death without a hit.
    struct Case {
        const char* events;
        bool walking, running;
        float speed;
        const char* clip;  // prefix of the clip shown afterwards
        std::vector<int> sounds;
    };
    const Case cases[] = {
        {"d", true, false, 2, "Keth_Walk", {16}},
        {"dd", true, false, 2, "Keth_Walk", {16}},
        {"dr", true, true, 4, "Keth_Run", {16, 28}},
        {"r", true, true, 4, "Keth_Run", {16, 28}},
        {"rd", true, true, 4, "Keth_Run", {16, 28}},  // back inside the rim: still running
        {"du", false, false, 2, "Keth_Idle", {16, 27}},
        {"ru", false, false, 2, "Keth_Idle", {16, 28, 27}},
        {"u", false, false, 2, "Keth_Idle", {}},
        {"rh", false, false, 4, "Keth_GotHit", {16, 28, 8}},  // speed left as it was
        {"rhd", true, false, 2, "Keth_Walk", {16, 28, 8, 16}},
        {"rhu", false, false, 4, "Keth_GotHit", {16, 28, 8}},  // not moving: release asks nothing
        {"dk", false, false, 2, "Keth_Death", {16, 8, 9}},     // the hit already stopped the walk
        {"dx", false, false, 2, "Keth_Death", {16, 27, 9}},    // dying on the move (the torch)
        {"kdr", false, false, 2, "Keth_Death", {8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        PlayerScene scene;
        Explorer e = scene.explorer();
        scene.frames(1);
        PlayerScene::clearTrace();
        for (const char* ev = c.events; *ev; ++ev) {
            switch (*ev) {
                case 'd':
                    scene.joystick->drag(kInside);
                    break;
                case 'r':
                    scene.joystick->drag(kRim);
                    break;
                case 'u':
                    scene.joystick->release();
                    break;
                case 'h':
                    e.player->GotHitting(10);
                    break;
                case 'k':
                    e.player->GotHitting(1000);
                    break;
                case 'x':
                    e.player->Death();
                    break;
            }
            scene.frames(1);
        }
        scene.run(0.4);
        EXPECT_EQ(e.player->isPlayerWalking(), c.walking);
        EXPECT_EQ(e.player->isPlayerRunning(), c.running);
        EXPECT_EQ(e.player->speed, c.speed);
        EXPECT_EQ(shownClip(*e.animation).rfind(c.clip, 0), 0u) << shownClip(*e.animation);
        EXPECT_EQ(movementSounds(), c.sounds);
    }
}

TEST(PlayerMovement, OnlyInputLongerThanTheDeadZoneMovesAndTurns) {
    ASSERT_EQ(0.3f * 0.3f + 0.1f * 0.1f, 0.1f);  // the axes below square to exactly 0.1
    struct Case {
        Vec2 offset;
        bool moves;
    };
    const Case cases[] = {{{30, 10}, false}, {{std::sqrt(0.11f) * 100, 0}, true}, {{0, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset.x);
        PlayerScene scene;
        Explorer e = scene.explorer();
        scene.frames(1);
        const Quat facing = e.object->rotation();
        scene.joystick->drag(c.offset);
        scene.frames(5);
        const Vec3 p = e.object->position();
        EXPECT_EQ(glm::length(p) > 1e-4f, c.moves);
        EXPECT_EQ(glm::abs(glm::dot(facing, e.object->rotation())) < 0.9999f, c.moves);
    }
}

TEST(PlayerMovement, SteersAlongTheGroundProjectionOfTheCamera) {
    PlayerScene scene;
    Explorer e = scene.explorer();
    scene.frames(1);
    scene.joystick->drag({0, 100});  // full input straight up
    const Vec3 before = e.object->position();
    scene.frames(1);
    const Vec3 step = e.object->position() - before;
    // Away from the camera, which looks down from behind: Walk_Speed 2 over a 0.02 s frame.
    EXPECT_NEAR(step.z, 0.04f, 1e-5f);
    EXPECT_NEAR(step.x, 0.f, 1e-6f);
    EXPECT_NEAR(step.y, 0.f, 1e-6f);
    EXPECT_NEAR(e.object->forward().z, 1.f, 1e-5f);

    // Pushed to the right, the explorer turns to the camera's right.
    scene.joystick->drag({100, 0});
    scene.frames(1);
    EXPECT_NEAR(e.object->forward().x, 1.f, 1e-5f);

    // A camera that looks exactly level: pure vertical input has no ground direction.
    scene.camera->setPosition({0, 1, -8});
    scene.camera->lookAt({0, 1, 0});
    scene.joystick->drag({0, 100});
    const Vec3 still = e.object->position();
    scene.frames(3);
    EXPECT_NEAR(glm::length(e.object->position() - still), 0.f, 1e-6f);
}

TEST(PlayerMovement, AJumpLastsItsClipAndResumesTheMovementClip) {
    struct Case {
        Vec2 drag;  // none: standing
        bool hold;
        const char* after;
    };
    const Case cases[] = {
        {kRim, true, "Keth_Run"}, {kInside, true, "Keth_Walk"}, {{0, 0}, false, "Keth_Idle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        PlayerScene scene;
        scene.frameTime = 0.01;
        Explorer e = scene.explorer();
        scene.frames(1);
        if (c.hold) scene.joystick->drag(c.drag);
        e.player->Jumping();
        scene.run(0.4);
        EXPECT_TRUE(e.player->isJumping);
        EXPECT_EQ(shownClip(*e.animation), "Player_Jump");
        e.player->Jumping();  // ignored: the first jump goes on
        scene.run(0.42);
        EXPECT_TRUE(e.player->isJumping);
        scene.run(0.03);
        EXPECT_FALSE(e.player->isJumping);
        scene.run(0.4);
        EXPECT_EQ(shownClip(*e.animation).rfind(c.after, 0), 0u) << shownClip(*e.animation);
    }
}

TEST(PlayerMovement, TheMapMarkerPulsesFromFiveUnitsLargerAgainAndAgain) {
    PlayerScene scene;
    scene.frameTime = 0.01;
    Explorer e = scene.explorer();
    e.marker->setLocalScale({1, 2, 3});
    scene.frames(2);
    EXPECT_GT(e.marker->localScale().x, 5.f);
    EXPECT_GT(e.marker->localScale().y, 6.f);
    EXPECT_FLOAT_EQ(e.marker->localScale().z, 3.f);
    scene.run(0.77);
    EXPECT_NEAR(e.marker->localScale().x, 1.f, 0.05f);
    scene.run(0.05);  // the next run begins enlarged again
    EXPECT_GT(e.marker->localScale().x, 4.f);

    PlayerScene plain;
    Explorer without = plain.explorer({.marker = false});
    plain.frames(1);
    EXPECT_FALSE(without.player->mMapArrow);
}
