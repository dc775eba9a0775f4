// Builds the characters and level objects from shapes: the two explorers, the four enemy kinds, the
// merchant, the chest and the coffins, each with its colliders, its animation player and clips
// (CharacterClips) and the game component that drives it, wired to its own parts. Build them under a
// template (a level template or a shared one): no hook runs until a copy enters the scene.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "scenes/CharacterClips.h"
#include "scenes/LevelDescription.h"

namespace platform {
class Engine;
class Object;
}  // namespace platform

class CharacterModels {
  public:
    CharacterModels() = delete;

    // Sizes the enemies' agents stop at and the explorer's contact capsule; the strike clips are made
    // to reach across them.
    static constexpr float kExplorerRadius = 0.35f;         // character controller
    static constexpr float kExplorerContactRadius = 0.45f;  // trigger capsule of the contact rules
    static constexpr float kExplorerHeight = 1.8f;
    static float enemyStoppingDistance(EnemyKind kind);
    static platform::Vec3 enemyBodySize(EnemyKind kind);

    // The explorer named "Player", tagged "Player": child 0 the model with its AnimationPlayer, child 1
    // the map marker "MapArrow_green"; a PlayerController wired to the body materials, the three weapon
    // models and the torch.
    static platform::Object& explorer(platform::Engine& engine, platform::Object* parent, bool female);
    // The body materials of an explorer (shared assets: the invisibility switch changes them for all).
    static const std::vector<platform::MaterialRef>& explorerBodyMaterials(bool female);

    // An enemy tagged "Enemy" with its NavAgent, solid box collider and EnemyAI (kind, clip names and
    // the shared templates it drops and throws set); child 0 the model, whose "Claw" carries the attack
    // trigger. Witches and jackals carry "GreenBallPoint", the jackal's with a light.
    static platform::Object& enemy(platform::Engine& engine, platform::Object* parent, EnemyKind kind,
                                   const std::string& name);
    // A merchant tagged "Merchant"; its model (child 0) plays "Interact" when the store opens.
    static platform::Object& merchant(platform::Engine& engine, platform::Object* parent,
                                      const std::string& name);
    // The treasure chest tagged "Chest" with its Chest component: child 0 the model with "Activate",
    // child 1 the treasure glow shown when it opens (inactive until then).
    static platform::Object& chest(platform::Engine& engine, platform::Object* parent);
    // A coffin tagged "Coffin": StoneCoffin, its own AnimationPlayer with "Take 001", a solid box and a
    // touch sphere, a NavAgent; children 0 and 1 the two pieces that break, child 2 the plinth left.
    static platform::Object& coffin(platform::Engine& engine, platform::Object* parent, bool upright,
                                    const std::string& name);
};
