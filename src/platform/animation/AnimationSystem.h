// Keeps the enabled animation players of the scene and advances them at frame step 7, after the
// tweens, with the scaled frame time: their clips pose the models' parts before the late updates.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

class Engine;
class AnimationPlayer;

class AnimationSystem {
  public:
    explicit AnimationSystem(Engine& engine);
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void advance(float dt);
    size_t count() const { return players_.size(); }

    // Players register while they are enabled (AnimationPlayer's enable and disable hooks).
    void add(AnimationPlayer& player);
    void remove(AnimationPlayer& player);

  private:
    [[maybe_unused]] Engine& engine_;
    std::vector<AnimationPlayer*> players_;
};

}  // namespace platform
