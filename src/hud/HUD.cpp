#include "hud/HUD.h"

HUD::HUD() { setTicks(platform::tick::kUpdate | platform::tick::kLateUpdate); }

void HUD::ShowLevelCompleteDialog() {}
void HUD::ShowLevelFailedDialog() {}
void HUD::ShowStoreDialog(platform::ObjectRef) {}
void HUD::HideStore() {}
void HUD::SetPlayerSettings() {}
void HUD::showAds() {}
platform::Sequence HUD::showLevelComplete() { co_return; }
platform::Sequence HUD::showLevelFailed() { co_return; }
platform::Sequence HUD::ShowMerchantInGame(platform::ObjectRef) { co_return; }
void HUD::update() {}
void HUD::lateUpdate() {}
void HUD::visitRefs(platform::RefVisitor&) {}
