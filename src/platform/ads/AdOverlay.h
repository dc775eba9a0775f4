// Puts the simulated ad networks' screen on the interface: a full-screen "Advertisement" panel with its
// countdown and close button, and a banner strip at the top centre. A window run adds it once (it
// survives scene loads); the close buttons are bound to "CloseAdvertisement" and "CloseBanner".
// While the panel covers the screen the game stands still, as a phone's game does behind a full-screen
// ad: its clock's scale is held at 0 and given back when the panel closes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class Engine;
class Text;
class Button;

class AdOverlay : public ComponentOf<AdOverlay> {
  public:
    AdOverlay() { setTicks(tick::kLateUpdate); }

    // Builds the overlay on its own top-most canvas, kept across scene loads, and makes shown ads wait
    // for the player to close them.
    static AdOverlay& create(Engine& engine);

    void lateUpdate() override;
    void visitRefs(RefVisitor& v) override;

  private:
    ObjectRef panel_;
    ObjectRef banner_;
    Ref<Text> title_;
    Ref<Text> detail_;
    Ref<Text> countdown_;
    Ref<Button> close_;
    bool holdingTime_ = false;
    float timeScaleAfterAd_ = 1;  // the scale the game wants once the panel has gone
};

}  // namespace platform
