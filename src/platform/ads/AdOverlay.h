// Puts the simulated ad networks' screen on the interface: a full-screen "Advertisement" panel with its
// countdown and close button, and a banner strip at the top centre. A window run adds it once (it
// survives scene loads); the close buttons are bound to "CloseAdvertisement" and "CloseBanner".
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
};

}  // namespace platform
