#include "app/GameSnapshot.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "player/PlayerController.h"
#include "state/GameConstants.h"

namespace app {

using nlohmann::json;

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
    if (!p) return nullptr;
    // Which child of its level the explorer is: 0 the male, 1 the female explorer.
    json explorer = nullptr;
    if (platform::Object* level = object->parent())
        for (size_t i = 0; i < level->childCount(); ++i)
            if (level->child(i) == object) explorer = i;
    const platform::Vec3 at = object->position();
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
