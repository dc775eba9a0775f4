/*
 * Reads the live game into JSON for snapshots, inspect steps and the page's questions. inspect()
 * writes into a view its caller owns, building characters and things from the small helpers above
 * it, while sharedState() and player() return fresh values. Objects are looked up by name or tag
 * on every call and no pointer to them is kept between calls. What is not there becomes null or an
 * empty array, so a reader finds the same top-level keys whether or not a level is running.
 */
#include "app/GameSnapshot.h"

#include <utility>

#include "actors/EnemyAI.h"
#include "actors/PlayerController.h"
#include "hud/HUD.h"
#include "menu/MainMenu.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/SphereCollider.h"
#include "state/GameConstants.h"
#include "state/GameTags.h"

namespace app {

using nlohmann::json;
using platform::Object;

namespace {

// Three bare numbers in braces make a JSON array: a thing at (1.5, 0, -2) gives [1.5, 0.0, -2.0].
// The braces in thing() make an object instead, because each element there is a pair led by a
// string.
json position(const Object& o) {
    const platform::Vec3 at = o.position();
    return {at.x, at.y, at.z};
}

// The clip the object's model plays ("" for none): its own player, else its model's.
std::string clipOf(const Object& o) {
    const auto* player = o.getComponentInChildren<platform::AnimationPlayer>();
    return player ? player->currentClip() : std::string();
}

// The part that the explorer, enemies, coffins, chest and merchants have in common; inspect() adds
// further keys to the returned object where a kind has more to show.
json thing(const Object& o) {
    return {{"name", o.name()}, {"position", position(o)}, {"clip", clipOf(o)}};
}

// The fields of a host that hold dialogs and panels, by name, as far as they are shown.
json shownDialogs(std::initializer_list<std::pair<const char*, const platform::ObjectRef*>> fields) {
    // Made an array from the start, since a default json is null and would stay null when no
    // dialog is shown.
    json shown = json::array();
    // A reference that resolves to no object is passed over just as a hidden dialog is, so the
    // result does not tell the two apart. Entries keep the order of the list given.
    for (const auto& [field, ref] : fields)
        if (const Object* o = ref->get(); o && o->activeInHierarchy())
            shown.push_back({{"field", field}, {"object", o->name()}});
    return shown;
}

// The level interface goes first: the home menu is looked for only when no HUD is found under its
// tag.
json dialogsOf(platform::Engine& engine) {
    if (Object* root = engine.findTagged(tags::HUD))
        if (const HUD* h = root->getComponent<HUD>())
            return shownDialogs({{"mObjectiveMenu", &h->mObjectiveMenu},
                                 {"mHUDMenu", &h->mHUDMenu},
                                 {"mMap", &h->mMap},
                                 {"mPauseMenu", &h->mPauseMenu},
                                 {"mLevelCompleteMenu", &h->mLevelCompleteMenu},
                                 {"mLevelFailMenu", &h->mLevelFailMenu},
                                 {"mRateUsMenu", &h->mRateUsMenu},
                                 {"mStoreMenu", &h->mStoreMenu},
                                 {"mWeaponsMenu", &h->mWeaponsMenu},
                                 {"mVisiblePowerMenu", &h->mVisiblePowerMenu},
                                 {"mFuelMenu", &h->mFuelMenu},
                                 {"mHealthMenu", &h->mHealthMenu},
                                 {"mConvertGemsIntoCoinsMenu", &h->mConvertGemsIntoCoinsMenu},
                                 {"mNeedToBuyCoinsAndGemsDialog", &h->mNeedToBuyCoinsAndGemsDialog},
                                 {"spinMenu", &h->spinMenu}});
    // The home menu is searched for below each root, and the first one found answers alone.
    for (Object* root : engine.roots())
        if (const MainMenu* m = root->getComponentInChildren<MainMenu>(false))
            return shownDialogs({{"mMainMenu", &m->mMainMenu},
                                 {"mProfileMenu", &m->mProfileMenu},
                                 {"mLevelSelectionMenu", &m->mLevelSelectionMenu},
                                 {"mStoreMenu", &m->mStoreMenu},
                                 {"mWeaponsMenu", &m->mWeaponsMenu},
                                 {"mVisiblePowerMenu", &m->mVisiblePowerMenu},
                                 {"mConvertGemsIntoCoinsMenu", &m->mConvertGemsIntoCoinsMenu},
                                 {"mNeedToBuyCoinsAndGemsDialog", &m->mNeedToBuyCoinsAndGemsDialog},
                                 {"spinMenu", &m->spinMenu}});
    // Neither host exists, so the view still gets an array, an empty one.
    return json::array();
}

}  // namespace

// Keys already in the view stay unless they are named here, as indexing creates "interface" and
// "world" only where they are missing.
void GameSnapshot::inspect(platform::Engine& engine, json& view) {
    view["interface"]["dialogs"] = dialogsOf(engine);
    // A reference into the view, so the assignments below land in the caller's object.
    json& world = view["world"];

    // Set before the search, so that the key is there as null both without a "Player" and with one
    // that has no PlayerController.
    world["explorer"] = nullptr;
    if (Object* o = engine.find("Player"))
        if (const PlayerController* p = o->getComponent<PlayerController>()) {
            json explorer = thing(*o);
            explorer["health"] = p->mPlayerHealth;
            explorer["fuel"] = p->mPlayerTorchFuel;
            world["explorer"] = std::move(explorer);
        }
    json enemies = json::array();
    // Tagged objects without an EnemyAI are left out. A dead enemy stays listed, with "died" true,
    // for as long as its object is still found by the tag.
    for (Object* o : engine.findAllTagged(tags::Enemy))
        if (const EnemyAI* ai = o->getComponent<EnemyAI>()) {
            json enemy = thing(*o);
            enemy["enemyKind"] = ai->enemyType;
            enemy["health"] = ai->enemyHealth;
            enemy["died"] = ai->isDied;
            enemies.push_back(std::move(enemy));
        }
    world["enemies"] = std::move(enemies);
    json coffins = json::array();
    for (Object* o : engine.findAllTagged(tags::Coffin)) {
        json coffin = thing(*o);
        // A coffin is closed while its touch still opens it.
        const auto* touch = o->getComponent<platform::SphereCollider>();
        // A coffin without a sphere collider reads as open, the same as one whose collider is
        // disabled.
        coffin["closed"] = touch && touch->enabled();
        coffins.push_back(std::move(coffin));
    }
    world["coffins"] = std::move(coffins);
    // One chest at most is reported, as an object or null, not as an array like the other things.
    const Object* chest = engine.findTagged(tags::Chest);
    world["chest"] = chest ? thing(*chest) : json(nullptr);
    json pickUps = json::array();
    // Pick-ups come grouped by tag, in the order of kPickUps, and carry that tag in place of a
    // clip.
    for (platform::Tag tag : tags::kPickUps)
        for (Object* o : engine.findAllTagged(tag))
            pickUps.push_back({{"tag", tag.name()}, {"name", o->name()}, {"position", position(*o)}});
    world["pickUps"] = std::move(pickUps);
    json merchants = json::array();
    for (Object* o : engine.findAllTagged(tags::Merchant)) merchants.push_back(thing(*o));
    world["merchants"] = std::move(merchants);
}

// Needs no engine, as the fields are static. The list is kept by hand: a field added to
// GameConstants appears in snapshots only once it is added here too.
json GameSnapshot::sharedState() {
    using G = GameConstants;
    return {{"isShowLevelSelection", G::isShowLevelSelection},
            {"totalEnemiesKilledInCurrentLevel", G::totalEnemiesKilledInCurrentLevel},
            {"isGamePlayed", G::isGamePlayed},
            {"collectCoinsInLevel", G::collectCoinsInLevel},
            {"collectGemsInLevel", G::collectGemsInLevel},
            {"currentPlayer", G::currentPlayer},
            {"currentGameState", G::currentGameState},
            {"currentLevel", G::currentLevel},
            {"unlockedLevel", G::unlockedLevel},
            {"currentWeapon", G::currentWeapon},
            {"currentCoinsInHand", G::currentCoinsInHand},
            {"currentGemInHand", G::currentGemInHand},
            {"paidVisiblePowerTime", G::paidVisiblePowerTime},
            {"isPlayerUseInvisiblePower", G::isPlayerUseInvisiblePower},
            {"unlockedWeapons", G::unlockedWeapons},
            {"Current_Scene", G::Current_Scene}};
}

json GameSnapshot::player(platform::Engine& engine) {
    platform::Object* object = engine.find("Player");
    PlayerController* p = object ? object->getComponent<PlayerController>() : nullptr;
    // One null covers both cases: no such object, or one without the controller.
    if (!p) return nullptr;
    // Which child of its level the explorer is: 0 the male, 1 the female explorer.
    json explorer = nullptr;
    // The index is found by comparing pointers: a "Player" that is its level's second child gives
    // 1. Without a parent it stays null.
    if (platform::Object* level = object->parent())
        for (size_t i = 0; i < level->childCount(); ++i)
            if (level->child(i) == object) explorer = i;
    const platform::Vec3 at = object->position();
    // Keys are the controller's own field names, so the figure that inspect() calls "health" is
    // "mPlayerHealth" here.
    return {{"explorer", explorer},
            {"position", {at.x, at.y, at.z}},
            {"mPlayerHealth", p->mPlayerHealth},
            {"mPlayerTorchFuel", p->mPlayerTorchFuel},
            {"mVisibilityCounter", p->mVisibilityCounter},
            {"speed", p->speed},
            {"isWalking", p->isWalking},
            {"isRunning", p->isRunning},
            {"isDeath", p->isDeath},
            {"isJumping", p->isJumping},
            {"isGotHitting", p->isGotHitting},
            {"isWeaponAttached", p->isWeaponAttached},
            {"attackingCounter", p->attackingCounter},
            {"isComboAttack", p->isComboAttack},
            {"mExtraItemsCount", p->mExtraItemsCount},
            {"isTorchLightDown", p->isTorchLightDown},
            {"isLevelCompleted", p->isLevelCompleted},
            {"isShowLevelCompleteDialog", p->isShowLevelCompleteDialog},
            {"isMerchantAppear", p->isMerchantAppear}};
}

}  // namespace app
