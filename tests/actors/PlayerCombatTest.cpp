// The explorer's combat: combo press counting as a table of press timings, weapons in the hand and the
// damage strikes deal, hit immunity and death.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "PlayerTestScene.h"

using namespace player_test;

namespace {

// A strike as the trace shows it: the sound id stands for the attack, and the time is relative to
// the moment the test took as zero. Expected strikes are written in the same form, so a table row
// can be held against the recording.
struct Strike {
    int sound;
    double at;  // seconds after the first press
    friend bool operator==(const Strike&, const Strike&) = default;
};

std::ostream& operator<<(std::ostream& os, const Strike& s) {
    return os << s.sound << "@" << s.at;
}

// A little late is fine (a wait ends on the first frame after its time); early never is.
constexpr double kLate = 0.006;

// Picks the sounds with ids 3 to 6 out of the trace, in recorded order. An event without an id
// reads as -1 and drops out. The whole trace is searched, so callers clear it first. Passing 0 as
// t0 leaves engine times, which is enough where just the sounds or their number matter.
std::vector<Strike> strikesSince(double t0) {
    std::vector<Strike> out;
    for (const TraceEvent& e : platform::engine().trace().events()) {
        if (e.kind != "sound") continue;
        const int id = e.data.value("id", -1);
        if (id >= 3 && id <= 6) out.push_back({id, e.time - t0});
    }
    return out;
}

void expectStrikes(const std::vector<Strike>& seen, const std::vector<Strike>& wanted) {
    // A size mismatch leaves this helper at once, which keeps the loop from indexing past the
    // shorter list. The calling test carries on.
    ASSERT_EQ(seen.size(), wanted.size()) << ::testing::PrintToString(seen);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].sound, wanted[i].sound) << "strike " << i;
        EXPECT_GE(seen[i].at, wanted[i].at - 1e-9) << "strike " << i;
        // The waits of a combo follow one another and their lateness adds up, so the allowance
        // grows with the index: a third strike due at 1.366 s passes up to 1.384 s.
        EXPECT_LE(seen[i].at, wanted[i].at + kLate * static_cast<double>(i + 1)) << "strike " << i;
    }
}

}  // namespace

TEST(PlayerCombo, PressTimingsDecideTheStrikes) {
    // Unarmed strikes last 0.583 s, armed ones 0.792, 0.792 and 1.028 s; the window after strike A
    // is 0.2 s. 'p' is a press, 'h' a hit of 10 on the explorer.
    struct Case {
        const char* name;
        bool armed;
        // Seconds after t0, in ascending order, because the scene can only be run forward from one
        // event to the next.
        std::vector<std::pair<double, char>> events;
        std::vector<Strike> strikes;
        double over;  // when the last combo ends
    };
    // The window follows strike A but not B or C. Unarmed, one press ends at 0.583 + 0.2 = 0.783,
    // and a second adds B up to 0.783 + 0.583 = 1.366. Armed, B starts at 0.792 + 0.2 = 0.992, C
    // at 1.784, and the combo ends at 1.784 + 1.028 = 2.812. Changing one clip length moves the
    // later times of its rows.
    const Case cases[] = {
        {"one press", false, {{0, 'p'}}, {{5, 0}}, 0.783},
        {"two presses", false, {{0, 'p'}, {0.3, 'p'}}, {{5, 0}, {5, 0.783}}, 1.366},
        {"three presses", false, {{0, 'p'}, {0.2, 'p'}, {0.7, 'p'}}, {{5, 0}, {5, 0.783}, {6, 1.366}}, 1.949},
        {"second press after the window", false, {{0, 'p'}, {0.8, 'p'}}, {{5, 0}, {5, 0.8}}, 1.583},
        {"armed, a fourth press during the combo is discarded",
         true,
         {{0, 'p'}, {0.5, 'p'}, {0.95, 'p'}, {1.5, 'p'}},
         {{3, 0}, {3, 0.992}, {4, 1.784}},
         2.812},
        {"two more presses during strike B chain into A and B",
         false,
         {{0, 'p'}, {0.3, 'p'}, {0.9, 'p'}, {1.0, 'p'}},
         {{5, 0}, {5, 0.783}, {5, 1.366}, {5, 2.149}},
         2.732},
        {"one more press during strike B chains into A",
         false,
         {{0, 'p'}, {0.3, 'p'}, {1.0, 'p'}},
         {{5, 0}, {5, 0.783}, {5, 1.366}},
         2.149},
        {"a hit during strike B stops the chain",
         false,
         {{0, 'p'}, {0.3, 'p'}, {0.9, 'p'}, {1.0, 'h'}},
         {{5, 0}, {5, 0.783}},
         1.366},
        {"a press during the hit reaction is not queued",
         false,
         {{0, 'h'}, {0.5, 'p'}, {1.5, 'p'}},
         {{5, 1.5}},
         2.283},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene scene;
        // A wait ends on a frame boundary, so frames of 1 ms keep the lateness below kLate. A 0.02
        // s frame could overshoot it with a single wait.
        scene.frameTime = 0.001;
        Explorer e = scene.explorer();
        scene.frames(1);
        e.player->isWeaponAttached = c.armed;
        PlayerScene::clearTrace();
        const double t0 = scene.now();
        for (const auto& [at, what] : c.events) {
            // run takes a duration, so the event time is turned into what is left from now.
            // Measuring from t0 each time keeps frame rounding from piling up across events.
            scene.run(t0 + at - scene.now());
            if (what == 'p') e.player->Attacking();
            if (what == 'h') e.player->GotHitting(10);
        }
        // The end is caught from both sides: the combo still runs 10 ms before its nominal end,
        // and is over 0.044 s later, which is 34 ms past that end.
        scene.run(t0 + c.over - 0.01 - scene.now());
        EXPECT_TRUE(e.player->isComboAttack);
        scene.run(0.02 + kLate * 4);
        EXPECT_FALSE(e.player->isComboAttack);
        EXPECT_EQ(e.player->attackingCounter, 0);
        expectStrikes(strikesSince(t0), c.strikes);
    }
}

TEST(PlayerCombo, StrikesShowTheirClipsAndTheJoystickWaitsForTheCombo) {
    PlayerScene scene;
    Explorer e = scene.explorer();
    scene.frames(1);
    e.player->isWeaponAttached = true;
    // Three presses in a row queue the full combo. Armed, B runs from 0.992 to 1.784 s and C from
    // there to 2.812 s, so the looks at 0.5, 1.4 and 2.2 s fall inside A, B and C.
    for (int i = 0; i < 3; ++i) e.player->Attacking();
    scene.run(0.5);
    EXPECT_EQ(shownClip(*e.animation), "Armed_Attack_A");
    // The stick neither walks nor runs during the combo, though its axes still carry the explorer.
    const Vec3 before = e.object->position();
    scene.joystick->drag({0, 150});
    EXPECT_FALSE(e.player->isPlayerWalking());
    EXPECT_FALSE(e.player->isPlayerRunning());
    scene.run(0.9);
    EXPECT_EQ(shownClip(*e.animation), "Armed_Attack_B");
    EXPECT_GT(e.object->position().z, before.z);
    scene.run(0.8);
    EXPECT_EQ(shownClip(*e.animation), "Armed_Attack_C");
    scene.joystick->release();  // release still stops the explorer
    const Vec3 stopped = e.object->position();
    // At 2.55 s strike C is still under way, so the standstill comes from the release and not from
    // the end of the combo.
    scene.run(0.35);
    EXPECT_EQ(e.object->position(), stopped);

    // Presses while the stick is held are ignored, not kept for later.
    scene.run(1.0);
    scene.joystick->drag({0, 50});
    e.player->Attacking();
    EXPECT_EQ(e.player->attackingCounter, 0);
    scene.joystick->release();
    PlayerScene::clearTrace();
    scene.run(1.0);
    EXPECT_TRUE(strikesSince(0).empty());
}

TEST(PlayerWeapons, TheSelectedWeaponShowsWhenOwnedAndDecidesTheDamage) {
    struct Case {
        int weapon;
        bool owned;
        bool attached;
        int damage;
        int strikeSound;
    };
    const Case cases[] = {
        {-1, false, false, 5, 5}, {0, true, true, 10, 3}, {1, true, true, 20, 3},
        {1, false, false, 20, 5},  // not owned: bare hands in the picture, the weapon's power in the hit
        {2, true, true, 50, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        PlayerScene scene;
        Explorer e = scene.explorer();
        scene.frames(1);
        // Weapon -1 means bare hands and has no slot in the array, so it must not be used as an
        // index.
        if (c.weapon >= 0) GameConstants::unlockedWeapons[static_cast<size_t>(c.weapon)] = c.owned;
        // Set after the first frame, because the explorer's start puts the current weapon back to
        // -1.
        GameConstants::currentWeapon = c.weapon;
        e.weapons[0]->setActive(true);  // whatever was shown before goes away
        e.player->ChangeWeapon();
        scene.run(0.3);
        EXPECT_EQ(shownClip(*e.animation), "Weapon_Switch");
        scene.run(0.32);
        EXPECT_EQ(e.player->isWeaponAttached, c.attached);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(e.weapons[i]->activeSelf(), c.attached && i == c.weapon) << i;
        const auto all = PlayerScene::sounds();
        EXPECT_EQ(std::count(all.begin(), all.end(), 29), c.attached ? 1 : 0);

        // One strike with the fist swung into an enemy standing right in front.
        Object& enemy = scene.enemy("Mook", 100, {0, 0, 1.0f});
        scene.frames(2);
        PlayerScene::clearTrace();
        e.player->Attacking();
        // One second covers a one-press combo both ways, 0.783 s unarmed and 0.992 s armed. The
        // exact health also shows that one swing counts once: weapon 1, not owned, leaves 80 of
        // 100.
        scene.run(1.0);
        EXPECT_EQ(enemy.getComponent<EnemyAI>()->enemyHealth, 100 - c.damage);
        ASSERT_FALSE(strikesSince(0).empty());
        EXPECT_EQ(strikesSince(0).front().sound, c.strikeSound);
    }
}

TEST(PlayerDamage, AHitMakesTheExplorerImmuneForItsReaction) {
    PlayerScene scene;
    scene.frameTime = 0.001;
    Explorer e = scene.explorer();
    scene.frames(1);
    PlayerScene::clearTrace();
    const double t0 = scene.now();
    e.player->GotHitting(10);
    EXPECT_EQ(e.player->mPlayerHealth, 90);
    EXPECT_EQ(PlayerScene::sounds(), std::vector<int>{8});
    scene.run(1.0);
    e.player->GotHitting(10);  // within the reaction: ignored
    EXPECT_EQ(e.player->mPlayerHealth, 90);
    // The reaction lasts about 1.417 s, so it still holds at 1.41 s and is over at 1.43 s. The hit
    // at 1.0 s did not prolong it.
    scene.run(0.41);
    EXPECT_TRUE(e.player->isGotHitting);
    EXPECT_TRUE(PlayerScene::voices().empty());
    scene.run(0.02);
    EXPECT_FALSE(e.player->isGotHitting);
    ASSERT_EQ(PlayerScene::voices(), std::vector<int>{2});
    EXPECT_NEAR(platform::engine().trace().events().back().time - t0, 1.417, 0.003);
    e.player->GotHitting(10);
    EXPECT_EQ(e.player->mPlayerHealth, 80);

    GameConstants::currentPlayer = 1;
    // The hit just before started a new reaction. Without waiting it out, the next hit would be
    // ignored and no sound recorded.
    scene.run(1.5);
    PlayerScene::clearTrace();
    e.player->GotHitting(10);
    EXPECT_EQ(PlayerScene::sounds(), std::vector<int>{7});
}

TEST(PlayerDamage, AFatalHitFailsTheLevelAndSendsTheEnemiesHome) {
    for (int explorer : {0, 1}) {
        SCOPED_TRACE(explorer);
        PlayerScene scene;
        GameConstants::currentPlayer = explorer;
        Explorer e = scene.explorer();
        Object& mook = scene.enemy("Mook");
        scene.frames(1);
        e.player->mPlayerHealth = 5;
        PlayerScene::clearTrace();
        e.player->GotHitting(10);

        // Health is not clamped at zero: 5 - 10 stays -5.
        EXPECT_EQ(e.player->mPlayerHealth, -5);
        EXPECT_TRUE(e.player->isDeath);
        EXPECT_FALSE(e.player->isGotHitting);
        EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Failed);
        EXPECT_TRUE(mook.getComponent<EnemyAI>()->isPlayerDied);
        EXPECT_EQ(PlayerScene::sounds(), (std::vector<int>{explorer == 1 ? 7 : 8, explorer == 1 ? 10 : 9}));
        EXPECT_EQ(PlayerScene::count("ShowLevelFailedDialog"), 1);
        EXPECT_EQ(PlayerScene::music(), std::vector<int>{3});
        scene.run(0.5);
        EXPECT_EQ(shownClip(*e.animation), "Keth_Death");
        scene.run(1.0);
        EXPECT_EQ(PlayerScene::voices(), std::vector<int>{2});  // the hurt line still ends the reaction
        EXPECT_FALSE(scene.hud->mLevelFailMenu->activeSelf());  // the dialog follows 2 s after the death
        // This makes 2.1 s since the death, just past the 2 s delay of the dialog; the check
        // before it was at 1.5 s.
        scene.run(0.6);
        EXPECT_TRUE(scene.hud->mLevelFailMenu->activeSelf());
        EXPECT_FALSE(scene.hud->mHUDMenu->activeSelf());

        // Dead is final: nothing moves the explorer, strikes or hurts it any more.
        const Vec3 at = e.object->position();
        scene.joystick->drag({0, 150});
        e.player->Attacking();
        e.player->Jumping();
        e.player->GotHitting(10);
        e.player->Death();
        scene.run(1.0);
        EXPECT_EQ(e.object->position(), at);
        EXPECT_FALSE(e.player->isPlayerWalking());
        EXPECT_FALSE(e.player->isComboAttack);
        EXPECT_FALSE(e.player->isJumping);
        EXPECT_EQ(e.player->mPlayerHealth, -5);
        // The trace was last cleared before the fatal hit, so a count of 1 shows that the second
        // Death call reported nothing.
        EXPECT_EQ(PlayerScene::count("ShowLevelFailedDialog"), 1);
        EXPECT_EQ(shownClip(*e.animation), "Keth_Death");
    }
}

TEST(PlayerDamage, NeitherAComboNorAJumpUnderWayTakesTheDeathPoseAway) {
    PlayerScene scene;
    Explorer e = scene.explorer();
    scene.frames(1);
    e.player->Attacking();
    e.player->Attacking();
    e.player->Jumping();
    scene.run(0.3);
    // Strike A has sounded by now and the second press is still queued for 0.783 s. Clearing here
    // means that a strike found later could come only from that queue.
    PlayerScene::clearTrace();
    e.player->GotHitting(1000);
    scene.run(2.0);
    EXPECT_TRUE(strikesSince(0).empty());
    EXPECT_FALSE(e.player->isComboAttack);
    EXPECT_FALSE(e.player->isJumping);
    EXPECT_EQ(shownClip(*e.animation), "Keth_Death");
}
