// The component of the loading screen "Loading": every transition but the first comes through here. It
// asks for the next interstitial, plays the loading sound and loads the scene named in
// GameConstants::Current_Scene asynchronously, showing the load's progress on its slider.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

namespace platform {
class Image;
class Slider;
}  // namespace platform

class Loading : public platform::ComponentOf<Loading> {
  public:
    // Only the slider is the code's; the torch fire and the picture are the screen's decoration.
    platform::ObjectRef mFire;
    platform::Ref<platform::Slider> mSlider;
    platform::Ref<platform::Image> mImage;
    int currentIndex = 0;

    void start() override;
    // Loads `levelName`, letting it replace this scene as soon as it is ready; until then the slider
    // follows the load's progress, once a frame.
    platform::Sequence LevelSequence(std::string levelName);

    void visitRefs(platform::RefVisitor& visitor) override {
        visitor(mFire);
        visitor(mSlider);
        visitor(mImage);
    }
};
