#include "bot/LevelBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actors/Chest.h"
#include "actors/EnemyAI.h"
#include "actors/PlayerController.h"
#include "actors/StoneCoffin.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Ui.h"
#include "scenes/CharacterModels.h"
#include "state/GameConstants.h"
#include "state/GameTags.h"

using platform::Object;
using platform::Vec3;

namespace {

constexpr float kCoffinClearance = 0.7f;    // kept between the explorer's contact and a coffin's touch
constexpr float kMerchantClearance = 1.6f;  // from a merchant, so his store stays shut
constexpr int kCoinCounts = 100;            // a coin picked up adds this to the level's coins

Vec3 flat(Vec3 v) {
    return Vec3(v.x, 0, v.z);
}
float flatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
Vec3 unit(Vec3 v) {
    v.y = 0;
    const float l = std::hypot(v.x, v.z);
    return l > 1e-6f ? v / l : Vec3(0);
}
float angleBetween(Vec3 a, Vec3 b) {
    a = unit(a);
    b = unit(b);
    if (glm::dot(a, a) < 0.5f || glm::dot(b, b) < 0.5f) return 180.f;
    return glm::degrees(std::acos(std::clamp(a.x * b.x + a.z * b.z, -1.f, 1.f)));
}
Vec3 turned(Vec3 d, float degrees) {
    const float r = glm::radians(degrees);
    return Vec3(d.x * std::cos(r) - d.z * std::sin(r), 0, d.x * std::sin(r) + d.z * std::cos(r));
}

// An enemy that can still be struck and counted: out, alive, and with a body to strike (a witch that
// has vanished too often loses hers).
EnemyAI* strikable(Object* o) {
    if (!o || !o->activeInHierarchy()) return nullptr;
    EnemyAI* ai = o->getComponent<EnemyAI>();
    if (!ai || ai->isDied) return nullptr;
    const platform::BoxCollider* body = o->getComponent<platform::BoxCollider>();
    if (body && !body->enabled()) return nullptr;
    return ai;
}

// A coffin that has not been touched yet: its touch sphere is still on.
bool closed(const Object& coffin) {
    const platform::SphereCollider* touch = coffin.getComponent<platform::SphereCollider>();
    return touch && touch->enabled();
}
float touchRadius(const Object& coffin) {
    const platform::SphereCollider* touch = coffin.getComponent<platform::SphereCollider>();
    return touch ? touch->radius : 1.f;
}

// Enemies waiting inside the coffin (inactive until it opens).
int waitingInside(const Object& coffin) {
    const StoneCoffin* c = coffin.getComponent<StoneCoffin>();
    if (!c) return 0;
    int n = 0;
    for (const platform::ObjectRef& e : c->mEnemies)
        if (e && !e->activeInHierarchy()) ++n;
    return n;
}

}  // namespace

LevelBot::Skill LevelBot::Skill::expert() {
    return Skill{};
}

// A first-time player: a few tenths of a second late to see what changed, strikes from a guessed
// distance and a rough angle at an uneven rhythm, drifts off the straight way and stops now and then,
// notices an enemy only when it is close, and does not plan refills.
LevelBot::Skill LevelBot::Skill::novice() {
    Skill s;
    s.name = "novice";
    s.reaction = 0.5;
    s.pressEvery = 0.4;
    s.pressSpread = 0.5;
    s.aimWithin = 30.f;
    s.reachSpread = 0.45f;
    s.wander = 25.f;
    s.pauseEvery = 7;
    s.pauseFor = 1.0;
    s.defendWithin = 1.4f;
    s.plansRefills = false;
    return s;
}

std::optional<LevelBot::Skill> LevelBot::Skill::named(const std::string& name) {
    if (name == "expert") return expert();
    if (name == "novice") return novice();
    return std::nullopt;
}

LevelBot::LevelBot(platform::Engine& engine, const Skill& skill, uint64_t seed)
    : engine_(engine), skill_(skill), random_(seed) {}

// splitmix64: the same numbers from the same seed on every platform.
double LevelBot::draw() {
    uint64_t z = (random_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

double LevelBot::spread(double d) {
    return d * std::exp2(draw() * 2 - 1);
}

double LevelBot::now() const {
    return engine_.time().realSeconds();
}

PlayerController* LevelBot::player() const {
    Object* o = engine_.find("Player");
    return o ? o->getComponent<PlayerController>() : nullptr;
}

Vec3 LevelBot::at() const {
    Object* o = engine_.find("Player");
    return o ? flat(o->position()) : Vec3(0);
}

std::string LevelBot::summary() const {
    const int level = GameConstants::currentLevel;
    char line[240];
    // A run cut short (a frame limit) reports where the level stands now.
    const bool playing = outcome_ == Outcome::Playing;
    const double until = playing ? engine_.time().time() : endedAt_;
    const double played = startedAt_ >= 0 ? until - startedAt_ : 0;
    int fuel = fuelLeft_, health = healthLeft_;
    if (const PlayerController* p = playing ? player() : nullptr) {
        fuel = p->mPlayerTorchFuel;
        health = p->mPlayerHealth;
    }
    const char* how = outcome_ == Outcome::Complete ? "complete in"
                      : outcome_ == Outcome::Failed ? "failed in"
                      : outcome_ == Outcome::GaveUp ? "given up in"
                                                    : "still playing after";
    std::snprintf(line, sizeof line, "level %d %s %.1f s of play: %d of %d fuel and %d of %d health left",
                  level, how, played, fuel, levelEntry(GameConstants::playerTorchInEachLevel), health,
                  levelEntry(GameConstants::playerHealthInEachLevel));
    std::string text = line;
    if (!failure_.empty()) text += " (" + failure_ + ")";
    return text;
}

void LevelBot::finish(Outcome outcome, const std::string& why) {
    release();
    outcome_ = outcome;
    endedAt_ = engine_.time().time();
    if (PlayerController* p = player()) {
        fuelLeft_ = p->mPlayerTorchFuel;
        healthLeft_ = p->mPlayerHealth;
    }
    if (!why.empty()) {
        const Vec3 a = at();
        char where[160];
        std::snprintf(where, sizeof where, " at %.1f s, explorer at (%.1f, %.1f)", engine_.time().time(), a.x,
                      a.z);
        failure_ = why + where;
        if (!doing_.empty()) failure_ += ", while: " + doing_;
    }
}

bool LevelBot::betweenFrames() {
    if (over()) return false;
    if (botStart_ < 0) botStart_ = lastProgress_ = now();
    if (handleDialogs()) return true;

    PlayerController* p = player();
    if (p && p->isShowLevelCompleteDialog) {
        finish(Outcome::Complete, "");
        return false;
    }
    if (p && (p->isDeath || GameConstants::currentGameState == GameConstants::Level_Failed)) {
        finish(Outcome::Failed, p->mPlayerTorchFuel <= 0 ? "the torch burnt out" : "the explorer died");
        return false;
    }
    if (!p || GameConstants::currentGameState != GameConstants::Level_Play || !engine_.ui().shownJoystick()) {
        if (startedAt_ < 0 && now() - botStart_ > kGiveUpAfter) {
            finish(Outcome::GaveUp, "the level never came into play");
            return false;
        }
        release();
        return true;
    }
    if (startedAt_ < 0) {
        startedAt_ = engine_.time().time();
        lastProgress_ = now();
    }
    checkProgress(*p);
    if (over()) return false;
    if (releaseNext_) {
        releaseNext_ = false;
        release();
        return true;
    }
    if (now() >= nextChoice_ || !goal_.object || !goal_.object->activeInHierarchy()) choose(*p);
    act(*p);
    return true;
}

// The dialogs a player closes: the objectives (after reading them), the weapon introduction and any
// other store dialog, and the merchant's store. Nothing is bought; the level is never paused.
bool LevelBot::handleDialogs() {
    static constexpr const char* kCloses[] = {"HideObjectiveDialog", "HideCurrentDialog", "HideStore"};
    PlayerController* p = player();
    if (p && (p->isShowLevelCompleteDialog || p->isDeath)) return false;
    for (const char* operation : kCloses) {
        if (!engine_.ui().findShownButton(operation)) continue;
        release();
        if (dialogShown_ != operation) {
            dialogShown_ = operation;
            dialogSince_ = now();
        }
        // Pressed until it goes (a dialog still sliding in may not take the press yet).
        if (now() - dialogSince_ >= kReadDialogFor) engine_.ui().press(operation);
        return true;
    }
    dialogShown_.clear();
    return false;
}

// The next goal, nearest along the grid first: an enemy that is on the explorer, a refill when health
// or fuel runs low, what lies right by the way, then the level's own order: enemies (and the coffins
// that hold them when those out are too few) until the quota is counted, then the chest's spill.
void LevelBot::choose(PlayerController& player) {
    nextChoice_ = now() + kChooseEvery;
    const int quota = levelEntry(GameConstants::totalEnemiesKillInEachLevel);
    const int kills = GameConstants::totalEnemiesKilledInCurrentLevel;
    Choice c = survey();
    defend(c);
    if (c.best.kind == Goal::Kind::None && skill_.plansRefills) refill(c, player);
    if (c.best.kind == Goal::Kind::None) pickUpOnTheWay(c, player);
    const int needed = quota - kills - c.dying;
    if (c.best.kind == Goal::Kind::None && needed > 0) hunt(c, needed);
    if (c.best.kind == Goal::Kind::None && needed <= 0) goForTheChest(c, player);
    const bool changed = c.best.object.get() != goal_.object.get() || c.best.kind != goal_.kind;
    if (changed && skill_.reaction > 0) {
        // Late: the new goal is taken up only once it has been seen for a moment; until then the old
        // one is followed (or, done, the explorer stands).
        if (seenAt_ < 0 || seen_.object.get() != c.best.object.get() || seen_.kind != c.best.kind) {
            seen_ = c.best;
            seenAt_ = now();
            seenDelay_ = spread(skill_.reaction);
        }
        if (now() - seenAt_ < seenDelay_) {
            nextChoice_ = seenAt_ + seenDelay_;
            if (goal_.object && !goal_.object->activeInHierarchy()) goal_ = Goal{};
            return;
        }
    }
    seenAt_ = -1;
    if (changed) {
        bestDistance_ = kFarAway;
        path_.clear();
        plannedFor_ = Vec3(kFarAway);
    }
    goal_ = c.best;
    doing_ = goal_.what;
}

// The enemies that can be struck, those falling, and the closed coffins with enemies inside.
LevelBot::Choice LevelBot::survey() const {
    Choice c;
    c.me = at();
    for (Object* o : engine_.findAllTagged(tags::Enemy)) {
        EnemyAI* ai = o->getComponent<EnemyAI>();
        if (!ai || !o->activeInHierarchy()) continue;
        if (ai->isDied)
            ++c.dying;
        else if (strikable(o))
            c.enemies.push_back(o);
    }
    for (Object* coffin : engine_.findAllTagged(tags::Coffin)) {
        const int inside = waitingInside(*coffin);
        if (closed(*coffin)) {
            if (inside > 0) c.coffins.push_back(coffin);
        } else {
            c.rising += inside;
        }
    }
    return c;
}

// `o` becomes the best goal yet if the explorer can reach it within `limit` metres of walking.
void LevelBot::consider(Choice& c, Object* o, Goal::Kind kind, const std::string& what, float limit) {
    float missBy = 0;
    const float length = pathLength(flat(o->position()), missBy);
    const float reach = kind == Goal::Kind::Open ? touchRadius(*o) + kCoffinReach : kGoalReach;
    if (missBy > reach) return;  // not reachable from here
    if (length > limit) return;
    // The goal held keeps its place unless another is clearly nearer: no dithering between two.
    const float hold = goal_.object.get() == o ? -kHoldGoal : 0.f;
    if (length + hold < c.bestCost) {
        c.bestCost = length + hold;
        c.best = {kind, o, what, flat(o->position())};
    }
}

// Self-defence: an enemy that pursues and is nearly on the explorer is fought first.
void LevelBot::defend(Choice& c) {
    for (Object* o : c.enemies) {
        EnemyAI* ai = o->getComponent<EnemyAI>();
        if (ai->isAlwaysTracking && flatDistance(o->position(), c.me) < skill_.defendWithin)
            consider(c, o, Goal::Kind::Fight, "fight " + o->name(), kFarAway);
    }
}

// Health or fuel running low: a potion or a torch within a detour.
void LevelBot::refill(Choice& c, const PlayerController& player) {
    const float fullHealth = static_cast<float>(levelEntry(GameConstants::playerHealthInEachLevel));
    const float fullFuel = static_cast<float>(levelEntry(GameConstants::playerTorchInEachLevel));
    if (player.mPlayerHealth < fullHealth * kLowHealth)
        for (Object* o : engine_.findAllTagged(tags::Potion))
            consider(c, o, Goal::Kind::Collect, "pick up " + o->name(), kRefillDetour);
    if (player.mPlayerTorchFuel < fullFuel * kLowFuel)
        for (Object* o : engine_.findAllTagged(tags::TorchPickUp))
            consider(c, o, Goal::Kind::Collect, "pick up " + o->name(), kRefillDetour);
}

// What lies right by the way: coins and gems always count, refills when they are not wasted.
void LevelBot::pickUpOnTheWay(Choice& c, const PlayerController& player) {
    for (platform::Tag tag : {tags::Coin, tags::Gem, tags::Key, tags::Mask, tags::Scroll, tags::TreasureChest,
                              tags::BerserkerDoll})
        for (Object* o : engine_.findAllTagged(tag))
            consider(c, o, Goal::Kind::Collect, "pick up " + std::string(tag.name()), kPassingDetour);
    if (player.mPlayerHealth < levelEntry(GameConstants::playerHealthInEachLevel))
        for (Object* o : engine_.findAllTagged(tags::Potion))
            consider(c, o, Goal::Kind::Collect, "pick up " + o->name(), kPassingDetour);
    if (player.mPlayerTorchFuel < levelEntry(GameConstants::playerTorchInEachLevel) * kTopUpFuel)
        for (Object* o : engine_.findAllTagged(tags::TorchPickUp))
            consider(c, o, Goal::Kind::Collect, "pick up " + o->name(), kPassingDetour);
}

// Kills still needed: the enemies that are out, and the coffins too when those are too few. With
// none in reach the bot says what it waits for.
void LevelBot::hunt(Choice& c, int needed) {
    for (Object* o : c.enemies) consider(c, o, Goal::Kind::Fight, "fight " + o->name(), kFarAway);
    if (static_cast<int>(c.enemies.size()) + c.rising < needed)
        for (Object* coffin : c.coffins)
            consider(c, coffin, Goal::Kind::Open, "open " + coffin->name(), kFarAway);
    if (c.best.kind == Goal::Kind::None) {
        char what[120];
        std::snprintf(what, sizeof what, "%s: %d more kill%s needed",
                      c.rising > 0 ? "wait for the coffins' enemies" : "no enemy or coffin within reach",
                      needed, needed == 1 ? "" : "s");
        c.best.what = what;
    }
}

// The quota is counted: to the chest, and once it has spilled, after what it held.
void LevelBot::goForTheChest(Choice& c, const PlayerController& player) {
    Object* chestObject = engine_.findTagged(tags::Chest);
    const Chest* chest = chestObject ? chestObject->getComponent<Chest>() : player.mChest.get();
    if (chest) {
        chestCoins_ = chest->coinsHold;
        chestGems_ = chest->gemsHold;
        chestItems_ = chest->isExtraItemsExist;
        chestAt_ = flat(chest->object().position());
        chestKnown_ = true;
    }
    if (player.isLevelCompleted) {
        if (chestItems_) {
            for (platform::Tag tag : tags::kTreasures)
                for (Object* o : engine_.findAllTagged(tag))
                    consider(c, o, Goal::Kind::Collect, "pick up " + std::string(tag.name()), kFarAway);
        } else {
            if (GameConstants::collectCoinsInLevel / kCoinCounts < chestCoins_)
                for (Object* o : engine_.findAllTagged(tags::Coin))
                    consider(c, o, Goal::Kind::Collect, "pick up Coin", kFarAway);
            if (GameConstants::collectGemsInLevel < chestGems_)
                for (Object* o : engine_.findAllTagged(tags::Gem))
                    consider(c, o, Goal::Kind::Collect, "pick up Gem", kFarAway);
        }
    }
    if (c.best.kind == Goal::Kind::None && chestKnown_) {
        c.best.kind = Goal::Kind::Approach;
        c.best.object = chestObject;
        c.best.at = chestAt_;
        c.best.what = player.isLevelCompleted ? "wait by the chest for its spill" : "go to the chest";
    }
}

void LevelBot::act(PlayerController& player) {
    if (skill_.pauseEvery > 0) {
        // Now and then the novice stops to look round.
        if (nextPause_ < 0) nextPause_ = now() + spread(skill_.pauseEvery);
        if (now() >= nextPause_) {
            pauseUntil_ = now() + spread(skill_.pauseFor);
            nextPause_ = pauseUntil_ + spread(skill_.pauseEvery);
        }
        if (now() < pauseUntil_) {
            release();
            return;
        }
    }
    Object* target = goal_.object.get();
    switch (goal_.kind) {
        case Goal::Kind::Fight:
            if (target && strikable(target)) {
                fight(player, *target);
                return;
            }
            break;
        case Goal::Kind::Open:
            if (target && closed(*target)) {
                walkTo(flat(target->position()), false);
                return;
            }
            break;
        case Goal::Kind::Collect:
            if (target && target->activeInHierarchy()) {
                walkTo(flat(target->position()), false);
                return;
            }
            break;
        case Goal::Kind::Approach:
            if (flatDistance(at(), goal_.at) > 2.6f) {
                walkTo(goal_.at, false);
                return;
            }
            release();
            return;
        case Goal::Kind::None:
            release();
            return;
    }
    // The goal is done (the enemy fell, the coffin opened, the item was picked up): choose again now.
    release();
    nextChoice_ = 0;
}

// Closes in on the enemy, turns to it with a touch of the stick and presses attack every quarter second
// while it stands within reach; a strike under way is left to land.
bool LevelBot::fight(PlayerController& player, Object& enemy) {
    const Vec3 e = flat(enemy.position());
    const Vec3 me = at();
    const float distance = flatDistance(e, me);
    const EnemyAI* ai = enemy.getComponent<EnemyAI>();
    // How fast it draws away: a strike takes a moment to reach out, so one that walks off is struck
    // from nearer. One that fights stands at its stopping distance and is struck from just beyond.
    if (fightTarget_.get() != &enemy) {
        fightTarget_ = &enemy;
        enemyVelocity_ = Vec3(0);
        if (skill_.reachSpread > 0) reachError_ = static_cast<float>(draw() * 2 - 1) * skill_.reachSpread;
    } else if (now() > lastSeenAt_) {
        const Vec3 v = (e - lastSeen_) / static_cast<float>(now() - lastSeenAt_);
        enemyVelocity_ = enemyVelocity_ * 0.7f + v * 0.3f;
    }
    lastSeen_ = e;
    lastSeenAt_ = now();
    const float receding = std::max(0.f, glm::dot(enemyVelocity_, unit(e - me)));
    const bool fighting = ai && ai->isAlwaysTracking;
    const float stopping =
        CharacterModels::enemyStoppingDistance(static_cast<EnemyKind>(ai ? ai->enemyType : 0));
    // Nearer than its body allows the explorer never gets: a golem's corners keep it further off than
    // a mummy's, and a patrol walked up to from behind would be followed for good.
    const Vec3 body = CharacterModels::enemyBodySize(static_cast<EnemyKind>(ai ? ai->enemyType : 0));
    const float touching = std::hypot(body.x, body.z) / 2 + CharacterModels::kExplorerRadius + kTouchMargin;
    float reach = fighting ? stopping + kStrikeMargin
                           : std::max({kClosestStrike, touching, kStrikeReach - receding * kStrikeLead});
    // A misjudged distance, but never nearer than the enemy's body lets the explorer come: there the
    // novice strikes too.
    if (skill_.reachSpread > 0) reach = std::max(touching, reach + reachError_);
    if (player.isComboAttack) {
        // A strike is under way: the stick is let go, and pressing on chains the combo's next strikes.
        release();
        if (distance <= reach + kStrikeMargin && now() >= nextPress_) pressAttack();
        return true;
    }
    if (distance > reach) {
        walkTo(e, false);
        return true;
    }
    if (held_) {
        release();
        return true;
    }
    const Vec3 toward = unit(e - me);
    if (angleBetween(player.object().forward(), toward) > skill_.aimWithin) {
        steer(toward, false);
        releaseNext_ = true;
        return true;
    }
    if (skill_.reaction > 0) {
        // Late to see the enemy has come into reach.
        if (inReach_.get() != &enemy) {
            inReach_ = &enemy;
            inReachSince_ = now();
            inReachDelay_ = spread(skill_.reaction);
        }
        if (now() - inReachSince_ < inReachDelay_) return true;
    }
    if (now() >= nextPress_) pressAttack();
    return true;
}

void LevelBot::pressAttack() {
    engine_.ui().press("PlayerAttacking");
    nextPress_ = now() + skill_.pressEvery + (skill_.pressSpread > 0 ? draw() * skill_.pressSpread : 0);
    // A new guess at the distance for the next strike.
    if (skill_.reachSpread > 0) reachError_ = static_cast<float>(draw() * 2 - 1) * skill_.reachSpread;
}

// The path's length to `to` along the grid; `missBy` is how far from `to` the path ends (a place the
// explorer cannot reach ends as near as it can).
float LevelBot::pathLength(Vec3 to, float& missBy) {
    const Vec3 from = at();
    std::vector<Vec3> corners;
    if (!engine_.navigation().findPath(from, to, corners) || corners.empty()) {
        missBy = flatDistance(from, to);
        return flatDistance(from, to);
    }
    float length = 0;
    Vec3 last = from;
    for (const Vec3& c : corners) {
        length += flatDistance(last, c);
        last = c;
    }
    missBy = flatDistance(last, to);
    return length + missBy;
}

void LevelBot::walkTo(Vec3 target, bool replanNow) {
    const Vec3 me = at();
    platform::Navigation& nav = engine_.navigation();
    Vec3 direction;
    if (nav.lineOfSight(me, target)) {
        direction = unit(target - me);
        path_.clear();
    } else {
        if (replanNow || path_.empty() || now() >= nextPlan_ || flatDistance(plannedFor_, target) > 0.5f) {
            path_.clear();
            corner_ = 0;
            nav.findPath(me, target, path_);
            nextPlan_ = now() + 1.0;
            plannedFor_ = target;
        }
        while (corner_ + 1 < path_.size() && flatDistance(path_[corner_], me) < 0.4f) ++corner_;
        // A later corner already in sight is taken straight away.
        while (corner_ + 1 < path_.size() && nav.lineOfSight(me, path_[corner_ + 1])) ++corner_;
        direction = corner_ < path_.size() ? unit(path_[corner_] - me) : unit(target - me);
    }
    if (glm::dot(direction, direction) < 0.5f) direction = unit(target - me);
    if (skill_.wander > 0) {
        // The novice's way drifts a little to one side, then the other; never near a goal.
        if (now() >= nextDrift_) {
            drift_ = static_cast<float>(draw() * 2 - 1) * skill_.wander;
            nextDrift_ = now() + spread(1.0);
        }
        if (flatDistance(me, target) > 2.f) direction = turned(direction, drift_);
    }
    steer(clear(avoidCoffins(direction)), true);
}

// Keeps off the coffins the explorer does not mean to open and off the merchants: a push away from
// each within reach of its touch, stronger the nearer it is.
Vec3 LevelBot::avoidCoffins(Vec3 direction) const {
    const Vec3 me = at();
    Vec3 d = direction;
    auto pushFrom = [&](const Object& o, float keep) {
        const Vec3 away = flat(me - o.position());
        const float distance = std::hypot(away.x, away.z);
        if (distance >= keep || distance < 1e-4f) return;
        const Vec3 a = away / distance;
        const float into = -(d.x * a.x + d.z * a.z);  // how much the way leads into it
        if (into <= 0) return;
        // Slide along it: the part of the way that leads in is turned into the way round.
        d += a * into * (1.f + (keep - distance) / keep);
    };
    Object* goal = goal_.object.get();
    for (Object* c : engine_.findAllTagged(tags::Coffin))
        if (c != goal && closed(*c))
            pushFrom(*c, touchRadius(*c) + CharacterModels::kExplorerContactRadius + kCoffinClearance);
    for (Object* m : engine_.findAllTagged(tags::Merchant))
        if (m != goal) pushFrom(*m, kMerchantClearance);
    const Vec3 u = unit(d);
    return glm::dot(u, u) > 0.5f ? u : direction;
}

// Blocked by something in the way (a body, the chest, the corner of a pillar): a side step for half a
// second, to the other side the next time.
Vec3 LevelBot::clear(Vec3 d) {
    const Vec3 a = at();
    if (now() < sidestepUntil_) return sidestep_;
    if (!held_ || flatDistance(a, progressPlace_) > 0.15f) {
        progressPlace_ = a;
        progressAt_ = now();
        return d;
    }
    if (now() - progressAt_ < 0.3) return d;
    sidestep_ = turned(d, sidestepLeft_ ? 75.f : -75.f);
    sidestepLeft_ = !sidestepLeft_;
    sidestepUntil_ = now() + 0.5;
    progressAt_ = sidestepUntil_;
    return sidestep_;
}

// Holds the stick towards the world direction d: the stick's axes are the follow camera's right and
// up laid flat on the floor. At the rim the explorer runs, half-way out it walks.
void LevelBot::steer(Vec3 d, bool rim) {
    platform::Joystick* stick = engine_.ui().shownJoystick();
    if (!stick) return;
    if (held_ && rim == rim_ && angleBetween(heldDirection_, d) < 6.f) return;
    platform::Camera* camera = engine_.mainCamera();
    const Vec3 right = camera ? camera->object().transformDirection(Vec3(1, 0, 0)) : Vec3(1, 0, 0);
    const Vec3 up = camera ? camera->object().transformDirection(Vec3(0, 1, 0)) : Vec3(0, 0, 1);
    const double det = double(right.x) * up.z - double(right.z) * up.x;
    if (std::abs(det) < 1e-9) return;
    const double h = (d.x * double(up.z) - d.z * double(up.x)) / det;
    const double v = (double(right.x) * d.z - double(right.z) * d.x) / det;
    const double l = std::max(1e-9, std::hypot(h, v));
    const float out = rim ? 1.5f : 0.5f;
    stick->drag(platform::Vec2(static_cast<float>(h / l), static_cast<float>(v / l)) * out *
                stick->movementRange);
    held_ = true;
    rim_ = rim;
    heldDirection_ = d;
}

void LevelBot::release() {
    if (!held_) return;
    held_ = false;
    if (platform::Joystick* stick = engine_.ui().shownJoystick()) stick->release();
}

int LevelBot::progressScore(const PlayerController& player) const {
    int opened = 0;
    for (Object* c : engine_.findAllTagged(tags::Coffin)) opened += closed(*c) ? 0 : 1;
    int fallen = 0;
    // Every blow that lands counts: a strong enemy takes many before it falls.
    int healthTaken = 0;
    for (Object* o : engine_.findAllTagged(tags::Enemy))
        if (EnemyAI* ai = o->getComponent<EnemyAI>()) {
            if (ai->isDied) ++fallen;
            healthTaken -= ai->enemyHealth;
        }
    return GameConstants::totalEnemiesKilledInCurrentLevel * 4 + fallen * 2 + opened + healthTaken +
           GameConstants::collectCoinsInLevel / kCoinCounts + GameConstants::collectGemsInLevel * 3 +
           (player.isLevelCompleted ? 1 : 0) - player.mExtraItemsCount;
}

// Something won (a kill, a blow landed, a pick-up, a coffin opened, a step nearer the goal) keeps the
// bot going; nothing for too long and it gives up. A wait the level imposes (a body vanishing, a
// coffin's enemies rising, the chest's spill) is short beside the limit.
void LevelBot::checkProgress(PlayerController& player) {
    const int score = progressScore(player);
    if (score != lastScore_) {
        lastScore_ = score;
        lastProgress_ = now();
    }
    if (goal_.kind != Goal::Kind::None) {
        const float d = flatDistance(at(), goal_.object ? flat(goal_.object->position()) : goal_.at);
        if (d < bestDistance_ - 0.5f || (goal_.kind == Goal::Kind::Approach && d < 2.7f)) {
            bestDistance_ = std::min(d, bestDistance_);
            lastProgress_ = now();
        }
    }
    if (now() - lastProgress_ > kGiveUpAfter) {
        char why[80];
        std::snprintf(why, sizeof why, "stuck: nothing gained for %.0f s", kGiveUpAfter);
        std::string text = why;
        if (goal_.kind != Goal::Kind::None) {
            const Vec3 g = goal_.object ? flat(goal_.object->position()) : goal_.at;
            char there[64];
            std::snprintf(there, sizeof there, " (goal at (%.1f, %.1f))", g.x, g.z);
            text += there;
        }
        finish(Outcome::GaveUp, text);
    }
}
