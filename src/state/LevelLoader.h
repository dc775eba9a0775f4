// The gameplay scene's level builder: as soon as it is created (when the scene goes live) it takes the
// template of the level being played, keeps only the chosen explorer active in it and copies it into
// the scene at the origin. The explorer's own components then start the level in the scene's first
// frame, before the level interface if the scene builds the loader first: the interface's paused state
// is the one that holds while the objectives are read. Build it inactive, fill levelsArray, activate.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class LevelLoader : public platform::ComponentOf<LevelLoader> {
  public:
    // Entry i is the template of level i; each holds the male explorer as child 0 and the female
    // explorer as child 1, both named "Player".
    std::vector<platform::ObjectRef> levelsArray;

    void onCreate() override;

    void visitRefs(platform::RefVisitor& visitor) override {
        for (platform::ObjectRef& level : levelsArray) visitor(level);
    }
};
