// Character content: each strike clip carries the explorer's fist or weapon into an enemy standing at
// its stopping distance and back (one entry per strike, none at rest or on the move), each enemy's
// attack clip carries its claw into the explorer while the clip plays and ends before the kind's next
// attack, death clips hold their last pose, and every clip the rules name is on its model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/EnemyAI.h"
#include "actors/PlayerController.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "scenes/CharacterClips.h"
#include "scenes/CharacterModels.h"
#include "state/GameConstants.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60;

class Contacts : public ComponentOf<Contacts> {
  public:
    std::vector<std::string> from;  // the objects whose colliders entered, by name
    std::vector<bool> during;       // whether `watched` was playing at that moment
    std::vector<double> when;
    Ref<AnimationPlayer> watch;
    std::string watched;
    void onEnterTrigger(Collider& other) override {
        from.push_back(other.object().name());
        during.push_back(watch && watch->isPlaying(watched));
        when.push_back(engine().time().time());
    }
    // Entries from `name`, counting those less than 0.3 s apart as one: an armed hand brings its fist
    // and its blade in together, and the enemy's hit reaction (1.1 s) takes only the first.
    size_t strikes(const std::string& name) const {
        size_t n = 0;
        double last = -1e9;
        for (size_t i = 0; i < from.size(); ++i) {
            if (from[i] != name) continue;
            if (when[i] - last > 0.3) ++n;
            last = when[i];
        }
        return n;
    }
    size_t count(const std::string& name) const {
        size_t n = 0;
        for (const auto& f : from) n += f == name;
        return n;
    }
};

struct Stage {
    Engine engine;
    Stage() {
        Log::setQuiet(true);
        GameConstants::restoreStartValues();
    }
    ~Stage() { GameConstants::restoreStartValues(); }

    Object& explorer(Vec3 at, float facing, bool female = false) {
        Object& t = engine.createTemplate("ExplorerTemplate");
        CharacterModels::explorer(engine, &t, female);
        Object& copy =
            engine.instantiate(*t.child(0), at, glm::angleAxis(glm::radians(facing), Vec3(0, 1, 0)));
        copy.addComponent<Contacts>();
        return copy;
    }
    Object& enemy(EnemyKind kind, Vec3 at, float facing) {
        Object& t = engine.createTemplate("EnemyTemplate");
        CharacterModels::enemy(engine, &t, kind, "Foe");
        Object& copy =
            engine.instantiate(*t.child(0), at, glm::angleAxis(glm::radians(facing), Vec3(0, 1, 0)));
        copy.addComponent<Contacts>();
        return copy;
    }
    void run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) engine.frame(kFrame);
    }
};

AnimationPlayer& modelPlayer(Object& character) {
    return *character.child(0)->getComponent<AnimationPlayer>();
}

struct StrikeCase {
    const char* clip;
    int weapon;      // -1 bare hands
    size_t entries;  // strikes that land
};

class Strike : public testing::TestWithParam<StrikeCase> {};

TEST_P(Strike, ReachesAnEnemyAtItsStoppingDistanceOncePerStrike) {
    const StrikeCase& c = GetParam();
    Stage s;
    Object& player = s.explorer(Vec3(0), 0);
    // The enemy stands where its agent stops: its stopping distance in front of the explorer.
    Object& foe =
        s.enemy(EnemyKind::Mummy, Vec3(0, 0, CharacterModels::enemyStoppingDistance(EnemyKind::Mummy)), 180);
    if (c.weapon >= 0)
        player.getComponent<PlayerController>()->mWeapons[static_cast<size_t>(c.weapon)]->setActive(true);
    s.run(2.5);  // the enemy has come out of its (coffin) start-up and stands idle
    auto& contacts = *player.getComponent<Contacts>();
    contacts.from.clear();
    contacts.when.clear();

    AnimationPlayer& animation = modelPlayer(player);
    const float length = animation.state(c.clip)->clip().length();
    animation.crossFade(c.clip);
    s.run(length + 0.1);
    EXPECT_EQ(contacts.strikes(foe.name()), c.entries) << c.clip;
    // And the same again: the fist or weapon came back out of the enemy.
    animation.crossFade("Keth_Idle");
    s.run(0.4);
    animation.crossFade(c.clip);
    s.run(length + 0.1);
    EXPECT_EQ(contacts.strikes(foe.name()), 2 * c.entries) << c.clip << " a second time";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Clips, Strike, testing::Values(
    StrikeCase{"Unarmed_Attack_A", -1, 1}, StrikeCase{"Unarmed_Attack_B", -1, 1}, StrikeCase{"Unarmed_Attack_C", -1, 1},
    StrikeCase{"Armed_Attack_A", 0, 1}, StrikeCase{"Armed_Attack_B", 1, 1}, StrikeCase{"Armed_Attack_C", 2, 1},
    // Standing, walking and running in place, or drawing a weapon, touches nothing.
    StrikeCase{"Keth_Idle", 1, 0}, StrikeCase{"Keth_Idle_Long", -1, 0}, StrikeCase{"Keth_Walk", 1, 0},
    StrikeCase{"Keth_Run", 2, 0}, StrikeCase{"Weapon_Switch", 1, 0}, StrikeCase{"Keth_GotHit", -1, 0}));
// clang-format on

TEST(Strike, TheFemaleExplorerReachesAsFar) {
    Stage s;
    Object& player = s.explorer(Vec3(0), 0, true);
    Object& foe =
        s.enemy(EnemyKind::Golem, Vec3(0, 0, CharacterModels::enemyStoppingDistance(EnemyKind::Golem)), 180);
    s.run(2.5);
    auto& contacts = *player.getComponent<Contacts>();
    contacts.from.clear();
    for (const char* clip : {"Unarmed_Attack_A", "Unarmed_Attack_B", "Unarmed_Attack_C"}) {
        modelPlayer(player).crossFade(clip);
        s.run(0.6);
    }
    EXPECT_EQ(contacts.count(foe.name()), 3u);
}

struct AttackCase {
    EnemyKind kind;
    double period;  // the kind's attack cycle
};

class Attack : public testing::TestWithParam<AttackCase> {};

TEST_P(Attack, TheClawEntersTheExplorerWhileTheClipPlaysAndEndsBeforeTheNextCycle) {
    const AttackCase& c = GetParam();
    Stage s;
    Object& foe = s.enemy(c.kind, Vec3(0), 0);
    Object& player = s.explorer(Vec3(0, 0, CharacterModels::enemyStoppingDistance(c.kind)), 180);
    s.run(2.5);
    auto& contacts = *foe.getComponent<Contacts>();
    contacts.from.clear();
    AnimationPlayer& animation = modelPlayer(foe);
    contacts.watch = animation;
    contacts.watched = "Mook_Attack";

    animation.crossFade("Mook_Attack");
    const float length = animation.state("Mook_Attack")->clip().length();
    EXPECT_LT(length, c.period);
    s.run(length + 0.1);
    ASSERT_EQ(contacts.count(player.name()), 1u);
    EXPECT_TRUE(contacts.during[0]) << "the claw must land while the attack clip plays";
    EXPECT_FALSE(animation.isPlaying("Mook_Attack"));

    // Running up and standing next to the explorer touch nothing.
    for (const char* clip : {"Mook_Run", "Mook_Idle"}) {
        animation.crossFade(clip);
        s.run(2.0);
    }
    EXPECT_EQ(contacts.count(player.name()), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Attack,
                         testing::Values(AttackCase{EnemyKind::Mummy, 2.625},
                                         AttackCase{EnemyKind::Witch, 2.292},
                                         AttackCase{EnemyKind::Jackal, 1.875},
                                         AttackCase{EnemyKind::Golem, 5.167}));

TEST(CharacterClips, DeathClipsHoldTheirLastPoseAndStrikesEnd) {
    Stage s;
    Object& foe = s.enemy(EnemyKind::Witch, Vec3(0), 0);
    Object& player = s.explorer(Vec3(3, 0, 0), 0);
    s.run(2.5);
    for (Object* who : {&foe, &player}) {
        AnimationPlayer& animation = modelPlayer(*who);
        const char* death = who == &foe ? "Mook_Death_2" : "Keth_Death";
        const char* strike = who == &foe ? "Mook_Attack" : "Unarmed_Attack_A";
        animation.crossFade(strike);
        s.run(1.5);
        EXPECT_FALSE(animation.isPlaying(strike)) << strike;
        animation.crossFade(death);
        s.run(4.0);
        EXPECT_TRUE(animation.isPlaying(death)) << death;
        // Lying: the body's up axis is level with the floor.
        Object* body = who->child(0)->findChild(part::kBody);
        ASSERT_NE(body, nullptr);
        EXPECT_NEAR((body->localRotation() * Vec3(0, 1, 0)).y, 0.f, 1e-3f) << death;
    }
}

TEST(CharacterClips, EveryClipTheRulesNameIsOnItsModel) {
    const std::vector<std::string> explorer{
        "Keth_Walk",        "Keth_Run",         "Keth_Idle",        "Keth_Idle_Long", "Player_Jump",
        "Unarmed_Attack_A", "Unarmed_Attack_B", "Unarmed_Attack_C", "Armed_Attack_A", "Armed_Attack_B",
        "Armed_Attack_C",   "Weapon_Switch",    "Keth_GotHit",      "Keth_Death"};
    Stage s;
    Object& male = s.explorer(Vec3(0), 0);
    Object& female = s.explorer(Vec3(3, 0, 0), 0, true);
    for (Object* who : {&male, &female})
        for (const auto& clip : explorer) EXPECT_TRUE(modelPlayer(*who).hasClip(clip)) << clip;
    for (EnemyKind kind : {EnemyKind::Mummy, EnemyKind::Witch, EnemyKind::Jackal, EnemyKind::Golem}) {
        Object& foe = s.enemy(kind, Vec3(0, 0, 6), 0);
        const EnemyAI& ai = *foe.getComponent<EnemyAI>();
        for (const std::string* clip :
             {&ai.mIdleAnimationName, &ai.mRunAnimationName, &ai.mWalkAnimationName, &ai.mAttackAnimationName,
              &ai.mDeath01AnimationName, &ai.mDeath02AnimationName, &ai.mBreakAnimationName,
              &ai.mRiseAnimationName, &ai.mPlayerGotHitAnimationName})
            EXPECT_TRUE(modelPlayer(foe).hasClip(*clip)) << *clip << " of kind " << static_cast<int>(kind);
    }
    EXPECT_TRUE(CharacterClips::find(CharacterKind::Merchant, "Interact"));
    EXPECT_TRUE(CharacterClips::find(CharacterKind::Chest, "Activate"));
    EXPECT_TRUE(CharacterClips::find(CharacterKind::TreasureItem, "Activate"));
    EXPECT_EQ(CharacterClips::find(CharacterKind::UprightCoffin, "Take 001")->length(), 2.125f);
    EXPECT_EQ(CharacterClips::find(CharacterKind::LyingCoffin, "Take 001")->length(), 4.417f);
}

}  // namespace
