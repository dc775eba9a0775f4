/*
 * Lists the enabled players in no set order and advances each; a player stores its own slot, so
 * adding twice does nothing and removal needs no search.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/AnimationPlayer.h"

namespace platform {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {}

void AnimationSystem::add(AnimationPlayer& player) {
    if (player.systemSlot_ >= 0) return;
    player.systemSlot_ = static_cast<int>(players_.size());
    players_.push_back(&player);
}

void AnimationSystem::remove(AnimationPlayer& player) {
    if (player.systemSlot_ < 0) return;
    const size_t slot = static_cast<size_t>(player.systemSlot_);
    // If the removed player is itself last, it gets its own slot again, which is cleared below.
    players_[slot] = players_.back();
    players_[slot]->systemSlot_ = static_cast<int>(slot);
    players_.pop_back();
    player.systemSlot_ = -1;
}

void AnimationSystem::advance(float dt) {
    // Posing runs no hooks, so the list cannot change while it is walked.
    for (AnimationPlayer* p : players_) p->advance(dt);
}

}  // namespace platform
