// A player that plays the level in the gameplay scene from the objectives dialog to the level-complete
// dialog with the on-screen joystick and the buttons only, as a person does: it reads the scene (the
// explorer, the enemies, the coffins, the pick-ups, the chest) and the navigation grid to decide, and
// never moves or changes anything itself. It is driven from outside, once after every frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Engine;
class Object;
}  // namespace platform

class PlayerController;

class LevelBot {
  public:
    enum class Outcome { Playing, Complete, Failed, GaveUp };

    // The explorer strikes an enemy this far beyond the enemy's own stopping distance, pressing attack
    // this often: back-to-back combos.
    static constexpr float kStrikeMargin = 0.2f;
    // An enemy that does not fight back yet (a patrol) is struck from kStrikeReach, less the way it
    // walks off in kStrikeLead seconds, but not from nearer than kClosestStrike.
    static constexpr float kStrikeReach = 1.2f;
    static constexpr float kStrikeLead = 0.5f;
    static constexpr float kClosestStrike = 0.85f;
    // ...nor from nearer than its body lets the explorer come, with this much to spare.
    static constexpr float kTouchMargin = 0.05f;
    static constexpr double kPressEvery = 0.25;
    // Dialogs are read this long before they are closed.
    static constexpr double kReadDialogFor = 0.5;
    // Health and fuel below these parts of the full amount send the explorer to a potion or a torch
    // within kRefillDetour metres of walking.
    static constexpr float kLowHealth = 0.45f;
    static constexpr float kLowFuel = 0.4f;
    static constexpr float kRefillDetour = 25.f;
    // Loose coins, gems and refills this close along the way are picked up on the way past; a torch
    // only while the fuel is below this part of the full amount.
    static constexpr float kPassingDetour = 2.5f;
    static constexpr float kTopUpFuel = 0.8f;
    // A pursuing enemy this near the explorer is fought before anything else.
    static constexpr float kDefendWithin = 2.2f;
    // The goal is chosen again this often (and at once when it is gone).
    static constexpr double kChooseEvery = 0.4;
    // A goal counts as reachable when the way along the grid ends this near it; a coffin's when it ends
    // within its touch and this much more.
    static constexpr float kGoalReach = 1.5f;
    static constexpr float kCoffinReach = 1.f;
    // The goal held wins over another unless that one is this many metres nearer.
    static constexpr float kHoldGoal = 1.5f;
    // Further than any way in a level: a goal taken however far it is, a distance not yet known.
    static constexpr float kFarAway = 1e9f;
    // With nothing won (a kill, a pick-up, a coffin opened, a step nearer the goal) for this long, the
    // bot gives up; so it does when the level has not started this long after the bot did.
    static constexpr double kGiveUpAfter = 40;

    // How the bot plays. The expert (every field at its default) sees at once, strikes from just the
    // right distance and plans its refills; the novice sees late, misjudges distances and angles,
    // presses attack unevenly, drifts off the straight way, stops now and then to look round, and
    // takes a potion or a torch only when it passes one. Both use the stick and the buttons only.
    struct Skill {
        std::string name = "expert";
        // A new goal (an enemy closing in, the next pick-up) is taken up this long after it is seen, up
        // to twice as long or half, drawn each time; an enemy in reach is first struck as late.
        double reaction = 0;
        // Attack is pressed every pressEvery seconds, plus up to pressSpread more.
        double pressEvery = kPressEvery;
        double pressSpread = 0;
        // The explorer strikes when it faces the enemy within this many degrees...
        float aimWithin = 12.f;
        // ...from a distance misjudged by up to this many metres either way, drawn per approach.
        float reachSpread = 0;
        // The way drifts off the straight line by up to this many degrees either way.
        float wander = 0;
        // About this often it stands still for a moment (seconds, drawn each time; 0: never).
        double pauseEvery = 0;
        double pauseFor = 0;
        // A pursuing enemy this near is fought first.
        float defendWithin = kDefendWithin;
        // Goes out of its way for a potion or a torch when health or fuel runs low.
        bool plansRefills = true;

        static Skill expert();
        static Skill novice();
        // "expert" or "novice"; nothing for another name.
        static std::optional<Skill> named(const std::string& name);
    };

    // `seed` makes a novice's misjudgements the same run for run; the expert draws nothing.
    explicit LevelBot(platform::Engine& engine, const Skill& skill = Skill::expert(), uint64_t seed = 0);
    const Skill& skill() const { return skill_; }

    // Reads the scene after a frame and gives the joystick and button steps for the next one. False
    // once the level is over (complete or failed) or the bot has given up.
    bool betweenFrames();

    Outcome outcome() const { return outcome_; }
    bool over() const { return outcome_ != Outcome::Playing; }
    // Why the level was failed or given up: what the bot was doing, where, and when.
    const std::string& failure() const { return failure_; }
    // What the bot is doing now ("fight Mummy-Alcove", "open Coffin-West", "pick up Coin" ...).
    const std::string& doing() const { return doing_; }
    // Game time of the level's first frame of play and of its end; the explorer's figures at the end.
    double startedAt() const { return startedAt_; }
    double endedAt() const { return endedAt_; }
    int fuelLeft() const { return fuelLeft_; }
    int healthLeft() const { return healthLeft_; }
    // One line: "level 3 complete in 123.4 s of play: 40 of 170 fuel and 100 of 170 health left".
    std::string summary() const;

  private:
    struct Goal {
        enum class Kind { None, Fight, Open, Collect, Approach } kind = Kind::None;
        platform::ObjectRef object;
        std::string what;
        platform::Vec3 at{0};
    };

    platform::Engine& engine_;
    Skill skill_;
    uint64_t random_;
    Outcome outcome_ = Outcome::Playing;
    std::string failure_, doing_;
    double startedAt_ = -1, endedAt_ = 0, botStart_ = -1;
    int fuelLeft_ = 0, healthLeft_ = 0;

    // Dialogs.
    std::string dialogShown_;
    double dialogSince_ = 0;

    // The goal and the way to it.
    Goal goal_;
    double nextChoice_ = 0;
    std::vector<platform::Vec3> path_;
    size_t corner_ = 0;
    double nextPlan_ = 0;
    platform::Vec3 plannedFor_{kFarAway};

    // The enemy fought, and how it moves.
    platform::ObjectRef fightTarget_;
    platform::Vec3 lastSeen_{0}, enemyVelocity_{0};
    double lastSeenAt_ = 0;

    // The stick.
    bool held_ = false;
    bool rim_ = false;
    bool releaseNext_ = false;
    platform::Vec3 heldDirection_{0};
    double nextPress_ = 0;

    // Blocked by something that is not on the grid (a body, the chest): a side step.
    platform::Vec3 progressPlace_{kFarAway};
    double progressAt_ = 0;
    platform::Vec3 sidestep_{0};
    double sidestepUntil_ = -1;
    bool sidestepLeft_ = true;

    // The chest's hold, read while it stands (it is gone once it has spilled).
    bool chestKnown_ = false;
    bool chestItems_ = false;
    int chestCoins_ = 0, chestGems_ = 0;
    platform::Vec3 chestAt_{0};

    // The novice's lateness and looseness: the goal seen but not yet taken up, the distance it strikes
    // from, since when the enemy has stood in reach, the drift of its way, its pauses.
    Goal seen_;
    double seenAt_ = -1, seenDelay_ = 0;
    float reachError_ = 0;
    platform::ObjectRef inReach_;
    double inReachSince_ = 0, inReachDelay_ = 0;
    float drift_ = 0;
    double nextDrift_ = 0, nextPause_ = -1, pauseUntil_ = -1;

    // Progress, for giving up.
    double lastProgress_ = 0;
    float bestDistance_ = kFarAway;
    int lastScore_ = -1;

    double draw();            // the novice's next random number, 0 up to 1
    double spread(double d);  // d drawn between half and twice itself
    double now() const;       // the unscaled clock: dialogs and the store stop the game's
    PlayerController* player() const;
    platform::Vec3 at() const;

    bool handleDialogs();
    void finish(Outcome outcome, const std::string& why);

    // The choice of the next goal, decision by decision: what the scene holds, then each kind of goal
    // in its turn while none is found.
    struct Choice {
        platform::Vec3 me{0};
        std::vector<platform::Object*> enemies;  // those that can be struck
        int dying = 0;                           // fallen, not yet counted
        std::vector<platform::Object*> coffins;  // closed, with enemies inside
        int rising = 0;                          // still inside coffins that have opened
        Goal best;
        float bestCost = kFarAway;
    };
    void choose(PlayerController& player);
    Choice survey() const;
    void consider(Choice& choice, platform::Object* o, Goal::Kind kind, const std::string& what, float limit);
    void defend(Choice& choice);
    void refill(Choice& choice, const PlayerController& player);
    void pickUpOnTheWay(Choice& choice, const PlayerController& player);
    void hunt(Choice& choice, int needed);
    void goForTheChest(Choice& choice, const PlayerController& player);
    void act(PlayerController& player);
    bool fight(PlayerController& player, platform::Object& enemy);
    void pressAttack();
    void walkTo(platform::Vec3 target, bool replanNow);
    float pathLength(platform::Vec3 to, float& missBy);
    platform::Vec3 clear(platform::Vec3 direction);
    platform::Vec3 avoidCoffins(platform::Vec3 direction) const;
    void steer(platform::Vec3 direction, bool rim);
    void release();
    void checkProgress(PlayerController& player);
    int progressScore(const PlayerController& player) const;
};
