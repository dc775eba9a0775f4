/*
 * Assembles each character or level object as a tree: a root with its tag, colliders and game
 * component, then child nodes holding the drawn parts. The public builders share the small helpers
 * below, which make a node, hang a shape on it or lay out a whole standing figure. Node names come
 * from the part constants, because the clips find what they move by name, and positions come from
 * the same HumanoidRig the clips use. Children are created in a fixed order, since game components
 * reach some of them by index. Drops, missiles and vanishing effects come from SharedTemplates.
 */
#include "scenes/CharacterModels.h"

#include <algorithm>

#include "actors/Chest.h"
#include "actors/EnemyAI.h"
#include "actors/PlayerController.h"
#include "actors/StoneCoffin.h"
#include "hud/HitFeedback.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/CharacterRig.h"
#include "platform/render/Light.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "scenes/CharacterBodies.h"
#include "scenes/Meshes.h"
#include "scenes/Palette.h"
#include "scenes/SharedTemplates.h"
#include "state/ClipNames.h"
#include "state/GameTags.h"

using platform::AnimationPlayer;
using platform::Color;
using platform::Engine;
using platform::Light;
using platform::Object;
using platform::Vec3;

namespace {

// The position is relative to the parent, so a part moves with whatever it hangs from. Pass active
// = false for a part that stays hidden until the game switches it on.
Object& node(Engine& e, Object* parent, const char* name, Vec3 at, bool active = true) {
    Object& o = e.createObject(name, parent, active);
    o.setLocalPosition(at);
    return o;
}

// The offset shifts the drawing and leaves the node's pivot alone. That is how a limb can turn at
// its top end, and how one node can carry several shapes that move as one.
void mesh(Object& o, Form form, Vec3 size, const char* material, Vec3 offset = Vec3(0)) {
    Meshes::add(o, form, size, material, offset);
}

platform::Quat pitch(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(1, 0, 0));
}

// Expects the model node that the figure will be built under, and an idle name that is among the
// clips of this kind.
AnimationPlayer& animate(Object& model, CharacterKind kind, const char* idle) {
    auto& player = model.addComponent<AnimationPlayer>();
    CharacterClips::addTo(player, kind);
    player.playOnEnable = idle;
    // The drawn sway of the hips and the head on top of the clips (which swing the limbs); heavy
    // bodies sway less.
    CharacterClips::assignBodyPoses();
    auto& rig = model.addComponent<platform::CharacterRig>();
    // These must be the names figure() and shapeFigure() give their nodes, or the sway finds
    // nothing to move.
    rig.partNames = {"", part::kBody, part::kHead, "", "", "", ""};
    rig.swing = kind == CharacterKind::Golem ? 0.5f : kind == CharacterKind::Mummy ? 0.7f : 1.f;
    return player;
}

// Pointers into the tree just built, for hanging fists, weapons or extra shapes on it. Legs are
// left out because the builders attach nothing to them.
struct Limbs {
    Object* body;
    Object* head;
    Object* armLeft;
    Object* armRight;
};

// The standing figure every character shares: a Body at the hips with the torso, the head, two arms
// hanging from the shoulders and two legs, in the rig's proportions, each part drawn by its own mesh
// (CharacterBodies). `material` lends the parts its translucency (the explorer's invisibility).
using Bodies = CharacterBodies;

void dress(Object& part, CharacterKind kind, Bodies::Piece piece, const platform::MaterialRef& material) {
    auto& r = part.addComponent<platform::ModelRenderer>(Bodies::piece(kind, piece, 0),
                                                         Bodies::piece(kind, piece, 1));
    r.material = material;
}

// The Body must be the first child of the model: enemy() fetches it as child 0. Everything else
// hangs from the Body, so heights here count from the hips, not from the floor.
Limbs figure(Engine& e, Object& model, const HumanoidRig& r, CharacterKind kind,
             const platform::MaterialRef& material = nullptr) {
    Limbs l{};
    l.body = &node(e, &model, part::kBody, Vec3(0, r.hip, 0));
    // Made before the other parts, so that a search for a renderer below the Body meets the torso
    // first; explorer() uses this for its focus.
    Object& chest = node(e, l.body, "Torso", Vec3(0));
    dress(chest, kind, Bodies::Body, material);
    l.head = &node(e, l.body, part::kHead, Vec3(0, r.shoulderY + 0.28f, 0));
    dress(*l.head, kind, Bodies::Head, material);
    // Side -1 is the left and +1 the right. With shoulderX at 0.25, for example, the arms would
    // sit at x = -0.25 and x = 0.25.
    for (int side : {-1, 1}) {
        Object& arm = node(e, l.body, side < 0 ? part::kArmLeft : part::kArmRight,
                           Vec3(static_cast<float>(side) * r.shoulderX, r.shoulderY, 0));
        dress(arm, kind, side < 0 ? Bodies::ArmLeft : Bodies::ArmRight, material);
        (side < 0 ? l.armLeft : l.armRight) = &arm;
        Object& leg = node(e, l.body, side < 0 ? part::kLegLeft : part::kLegRight,
                           Vec3(static_cast<float>(side) * r.legX, 0, 0));
        dress(leg, kind, side < 0 ? Bodies::LegLeft : Bodies::LegRight, material);
    }
    return l;
}

// The merchant's figure, still made of shapes: a Body at the hips with torso, head, two arms hanging
// from the shoulders and two legs, in the rig's proportions.
Limbs shapeFigure(Engine& e, Object& model, const HumanoidRig& r, const char* torso, const char* skin,
                  const char* legs, Vec3 torsoSize, float headSize) {
    Limbs l{};
    // For the merchant's torso, 0.44 / 0.4 gives 1.1, so the arms come out 0.11 m thick and the
    // legs 0.154 m.
    const float girth = torsoSize.x / 0.4f;  // limbs as stout as the torso
    l.body = &node(e, &model, part::kBody, Vec3(0, r.hip, 0));
    Object& chest = node(e, l.body, "Torso", Vec3(0));
    // Raised by 0.42 of its height rather than half, so the capsule dips a little below the hips
    // and closes the gap to the legs. At 0.72 m tall it runs from about -0.06 to 0.66.
    mesh(chest, Form::Capsule, torsoSize, torso, Vec3(0, torsoSize.y * 0.42f, 0));
    l.head = &node(e, l.body, part::kHead, Vec3(0, r.shoulderY + 0.28f, 0));
    mesh(*l.head, Form::Sphere, Vec3(headSize, headSize * 1.08f, headSize), skin);
    for (int side : {-1, 1}) {
        Object& arm = node(e, l.body, side < 0 ? part::kArmLeft : part::kArmRight,
                           Vec3(static_cast<float>(side) * r.shoulderX, r.shoulderY, 0));
        // Caps the drawn arm at 0.7 m, whatever the rig says. The shape is then centred half its
        // length below the shoulder, so its top stays at the pivot.
        const float reach = std::min(r.arm, 0.7f);
        mesh(arm, Form::Capsule, Vec3(0.1f * girth, reach, 0.1f * girth), torso, Vec3(0, -reach / 2, 0));
        (side < 0 ? l.armLeft : l.armRight) = &arm;
        Object& leg = node(e, l.body, side < 0 ? part::kLegLeft : part::kLegRight,
                           Vec3(static_cast<float>(side) * r.legX, 0, 0));
        // As long as the hips are high and centred halfway down, so the leg ends at the floor.
        mesh(leg, Form::Capsule, Vec3(0.14f * girth, r.hip, 0.14f * girth), legs, Vec3(0, -r.hip / 2, 0));
    }
    return l;
}

// A soft shadow on the floor under a character, drawn by the character's own object (its children and
// their order are the game's).
void shadowUnder(Object& character, float radius) {
    auto& r = character.addComponent<platform::ModelRenderer>(Bodies::shadow(radius));
    // Lifted 1.5 cm off the floor, because two surfaces at the same height would flicker.
    r.offset = Vec3(0, 0.015f, 0);
    r.blended = true;
}

// A strike trigger at the end of an arm.
Object& fist(Engine& e, Object& arm, const char* name, const HumanoidRig& r, const char* material,
             float size) {
    // Placed at the rig's full arm length, the point the strike clips are made to carry to the
    // target. A null material leaves the trigger undrawn, and size is then not read.
    Object& f = node(e, &arm, name, Vec3(0, -r.arm, 0));
    if (material) mesh(f, Form::Sphere, Vec3(size), material);
    f.addComponent<platform::SphereCollider>(r.strikeRadius, true);
    return f;
}

// A weapon in the right fist, pointing along the arm; hidden until chosen. Its trigger is the blade.
Object& weapon(Engine& e, Object& hand, const char* name, float blade, bool axe) {
    // The weapon's origin is the centre of the fist and its length runs down -y, the way the arm
    // hangs, so it follows each swing with no clip of its own.
    Object& w = node(e, &hand, name, Vec3(0), false);
    if (axe) {
        mesh(w, Form::Cylinder, Vec3(0.05f, blade, 0.05f), "Leather", Vec3(0, -blade / 2, 0));
        mesh(w, Form::Box, Vec3(0.3f, 0.22f, 0.04f), "Steel", Vec3(0.1f, -blade + 0.1f, 0));
    } else {
        mesh(w, Form::Box, Vec3(0.06f, blade, 0.02f), "Steel", Vec3(0, -blade / 2 - 0.06f, 0));
        mesh(w, Form::Box, Vec3(0.18f, 0.03f, 0.05f), "Bronze", Vec3(0, -0.05f, 0));
    }
    auto& edge = w.addComponent<platform::BoxCollider>(Vec3(axe ? 0.35f : 0.12f, blade, 0.12f), true);
    // Covers the same stretch as the drawn blade. A 0.68 m sword is centred at -0.40 and runs from
    // -0.06 to -0.74. The trigger is 0.12 m thick against 0.02 m of steel, which makes a fast
    // swing less likely to pass a target between two physics steps.
    edge.center = Vec3(axe ? 0.05f : 0, -blade / 2 - 0.06f, 0);
    return w;
}

// Links the game's enemy kinds to the kinds that have clips, rigs and bodies. The default takes
// the mummy and also a kind added later without a case here.
CharacterKind characterOf(EnemyKind kind) {
    switch (kind) {
        case EnemyKind::Witch:
            return CharacterKind::Witch;
        case EnemyKind::Jackal:
            return CharacterKind::Jackal;
        case EnemyKind::Golem:
            return CharacterKind::Golem;
        default:
            return CharacterKind::Mummy;
    }
}

}  // namespace

// Must leave room for both bodies. Face on, a golem's half width of 0.45 plus the explorer's
// contact radius of 0.45 makes 0.9, under 1.3; the others need 0.3 + 0.45 = 0.75, under 1.0.
// Change it together with the body size and the reach of the strike clips.
float CharacterModels::enemyStoppingDistance(EnemyKind kind) {
    return kind == EnemyKind::Golem ? 1.3f : 1.0f;
}

// Full width, height and depth in metres. enemy() raises the box by half its height so that it
// stands on the floor: a golem's centre is at 1.2.
Vec3 CharacterModels::enemyBodySize(EnemyKind kind) {
    return kind == EnemyKind::Golem ? Vec3(0.9f, 2.4f, 0.9f) : Vec3(0.6f, 1.8f, 0.6f);
}

// Both lists are filled on the first call, whichever explorer is asked for, so the palette must be
// ready by then. The order matters: explorer() takes entry 1, the shirt or top, as the material
// for the whole figure.
const std::vector<platform::MaterialRef>& CharacterModels::explorerBodyMaterials(bool female) {
    static const std::vector<platform::MaterialRef> male{Palette::get("MaleSkin"), Palette::get("MaleShirt"),
                                                         Palette::get("MaleTrousers"),
                                                         Palette::get("MaleHat")};
    static const std::vector<platform::MaterialRef> woman{
        Palette::get("FemaleSkin"), Palette::get("FemaleTop"), Palette::get("FemaleTrousers"),
        Palette::get("FemaleHair")};
    return female ? woman : male;
}

Object& CharacterModels::explorer(Engine& e, Object* parent, bool female) {
    const CharacterKind kind = female ? CharacterKind::FemaleExplorer : CharacterKind::MaleExplorer;
    const HumanoidRig& r = CharacterClips::rig(kind);

    Object& player = e.createObject("Player", parent);
    player.setTag(tags::Player);
    auto& mover = player.addComponent<platform::CharacterController>();
    mover.radius = kExplorerRadius;
    mover.height = kExplorerHeight;
    mover.center = Vec3(0, kExplorerHeight / 2, 0);
    // The controller decides where the explorer goes; the body only reports it to the physics.
    auto& body = player.addComponent<platform::Rigidbody>();
    body.kinematic = true;
    body.gravity = false;
    // Reaches 0.1 m beyond the movement controller (0.45 against 0.35), so it already overlaps a
    // solid thing when the controller is stopped by it. With equal radii the contact rules could
    // miss such a touch.
    auto& contact =
        player.addComponent<platform::CapsuleCollider>(kExplorerContactRadius, kExplorerHeight, true);
    contact.center = Vec3(0, kExplorerHeight / 2, 0);
    auto& controller = player.addComponent<PlayerController>();

    // Created before the marker, because the order of creation decides which is child 0 and which
    // is child 1.
    Object& model = node(e, &player, "Model", Vec3(0));
    animate(model, kind, clips::explorer::Idle);
    // One material serves every part and the torch, so a fade set on it shows on the whole figure
    // at once.
    const platform::MaterialRef& look = explorerBodyMaterials(female)[1];
    Limbs l = figure(e, model, r, kind, look);
    Object& left = fist(e, *l.armLeft, part::kFistLeft, r, nullptr, 0);
    Object& right = fist(e, *l.armRight, part::kFistRight, r, nullptr, 0);

    // The torch in the left hand: its child 0 carries the light, and all its children are the flame.
    Object& torch = node(e, &left, "Torch", Vec3(0, 0, 0.05f));
    auto& handle = torch.addComponent<platform::ModelRenderer>(Bodies::torch(0), Bodies::torch(1));
    handle.material = look;
    Object& flame = node(e, &torch, "TorchLight", Vec3(0, 0.5f, 0));
    // The intensity is the controller's own constant, so the torch starts at the brightness the
    // controller reckons with.
    flame.addComponent<Light>(Light::Kind::Point, Color{1.f, 0.62f, 0.3f, 1.f},
                              PlayerController::kTorchLightIntensity, 9.f);
    mesh(flame, Form::Cone, Vec3(0.14f, 0.26f, 0.14f), "Flame");
    Object& core = node(e, &torch, "FlameCore", Vec3(0, 0.47f, 0));
    mesh(core, Form::Octahedron, Vec3(0.08f, 0.14f, 0.08f), "FlameCore");

    // Weapons 0..2 (powers 10, 20, 50) in the right hand.
    Object& dagger = weapon(e, right, "Dagger", 0.4f, false);
    Object& sword = weapon(e, right, "Sword", 0.68f, false);
    Object& axe = weapon(e, right, "Axe", 0.62f, true);

    // Child 1: the map marker, a flat diamond at the feet that the pulse scales in its own x and y.
    Object& marker = node(e, &player, "MapArrow_green", Vec3(0, 0.03f, 0));
    // Turned a quarter about x, the diamond's thin z side points up and its local y lies along the
    // floor. Scaling x and y therefore spreads it flat instead of raising it.
    marker.setLocalRotation(pitch(90));
    mesh(marker, Form::Octahedron, Vec3(0.3f, 0.3f, 0.02f), "MapMarker");

    controller.mPlayerBodyParts = explorerBodyMaterials(female);
    // The place in this list is the weapon's number, so the order must stay dagger, sword, axe.
    controller.mWeapons = {platform::ObjectRef(dagger), platform::ObjectRef(sword), platform::ObjectRef(axe)};
    controller.mTorch = torch;
    // The Body has no renderer of its own, so this picks the torso, the first part figure() makes
    // under it.
    l.body->getComponentInChildren<platform::ModelRenderer>()->focus = true;
    shadowUnder(player, 0.55f);
    PickUpPop::attach(player);
    return player;
}

// Sets up the root's components first, then the figure by kind, and last the steps that need the
// finished figure: missile wiring, show-through and hit feedback.
Object& CharacterModels::enemy(Engine& e, Object* parent, EnemyKind kind, const std::string& name) {
    const CharacterKind character = characterOf(kind);
    const HumanoidRig& r = CharacterClips::rig(character);

    Object& enemy = e.createObject(name, parent);
    enemy.setTag(tags::Enemy);
    // The agent first: it is enabled before EnemyAI's creation warps it.
    auto& agent = enemy.addComponent<platform::NavAgent>();
    agent.stoppingDistance = enemyStoppingDistance(kind);
    agent.angularSpeed = 720.f;
    const Vec3 size = enemyBodySize(kind);
    auto& box = enemy.addComponent<platform::BoxCollider>(size, false);
    box.center = Vec3(0, size.y / 2, 0);
    auto& ai = enemy.addComponent<EnemyAI>();
    ai.enemyType = static_cast<int>(kind);
    ai.coin = SharedTemplates::coin(e);
    ai.gem = SharedTemplates::gem(e);
    ai.endingParticals = SharedTemplates::effect(e, Effect::EnemyVanish);

    Object& model = node(e, &enemy, "Model", Vec3(0));
    animate(model, character, clips::enemy::Idle);
    // Stays null for mummies and golems, which throw nothing; their missile fields are then left
    // untouched.
    Object* launch = nullptr;
    // A new kind needs its own case here. Without one the model would have no figure, and the
    // child(0) taken below for the hit feedback would not be there.
    switch (kind) {
        case EnemyKind::Mummy: {
            Limbs l = figure(e, model, r, character);
            fist(e, *l.armRight, part::kClaw, r, nullptr, 0);
            break;
        }
        case EnemyKind::Witch: {
            Limbs l = figure(e, model, r, character);
            Object& tip = fist(e, *l.armRight, part::kClaw, r, nullptr, 0);
            // Hung from the claw at the staff's tip, so the ball's starting point follows the
            // casting arm.
            launch = &node(e, &tip, "GreenBallPoint", Vec3(0));
            mesh(*launch, Form::Sphere, Vec3(0.14f), "GreenMagic");
            break;
        }
        case EnemyKind::Jackal: {
            Limbs l = figure(e, model, r, character);
            fist(e, *l.armRight, part::kClaw, r, nullptr, 0);
            // The glow before a throw lights up at the jaws.
            launch = &node(e, l.head, "GreenBallPoint", Vec3(0, -0.03f, 0.32f));
            // A range of 0.22 m keeps the glow about the jaws and off the walls and floor.
            launch->addComponent<Light>(Light::Kind::Point, Color{0.3f, 1.f, 0.35f, 1.f}, 1.f, 0.22f);
            mesh(*launch, Form::Sphere, Vec3(0.07f), "GreenMagic");
            break;
        }
        case EnemyKind::Golem: {
            Limbs l = figure(e, model, r, character);
            fist(e, *l.armRight, part::kClaw, r, nullptr, 0);
            break;
        }
    }
    if (launch) {
        ai.mGreenBallPosition = *launch;
        ai.mGreenBallTrf = SharedTemplates::magicBall(e);
    }
    // An enemy behind the explorer shows through it.
    std::vector<platform::ModelRenderer*> pieces;
    // Must come after the switch, so that the missile glow is gathered with the body. The search
    // starts at the model, so the shadow on the root is not among the pieces.
    model.getComponentsInChildren(pieces);
    for (platform::ModelRenderer* piece : pieces) piece->showThrough = true;
    shadowUnder(enemy, kind == EnemyKind::Golem ? 0.85f : 0.55f);
    // Child 0 of the model is the Body, the first node figure() creates.
    EnemyHitFeedback::attach(enemy, kind == EnemyKind::Golem ? 3.0f : 2.2f, *model.child(0));
    return enemy;
}

// Has a trigger and no solid collider of its own. The figure comes from shapeFigure(), and the
// shapes added after it turn the plain body into a robed trader.
Object& CharacterModels::merchant(Engine& e, Object* parent, const std::string& name) {
    const HumanoidRig& r = CharacterClips::rig(CharacterKind::Merchant);
    Object& merchant = e.createObject(name, parent);
    merchant.setTag(tags::Merchant);
    auto& contact = merchant.addComponent<platform::CapsuleCollider>(0.5f, kExplorerHeight, true);
    contact.center = Vec3(0, kExplorerHeight / 2, 0);
    Object& model = node(e, &merchant, "Model", Vec3(0));
    animate(model, CharacterKind::Merchant, clips::merchant::Idle);
    Limbs l = shapeFigure(e, model, r, "MerchantRobe", "MerchantSkin", "MerchantRobe",
                          Vec3(0.44f, 0.72f, 0.3f), 0.24f);
    // Hung from the hips, the cone runs from about 0.96 m below them to 0.40 m above, wrapping the
    // legs.
    mesh(*l.body, Form::Cone, Vec3(0.8f, 1.35f, 0.8f), "MerchantRobe", Vec3(0, -0.28f, 0));
    mesh(*l.head, Form::Sphere, Vec3(0.3f, 0.2f, 0.3f), "MerchantTurban", Vec3(0, 0.1f, 0));
    // Characters face +z, so a negative z puts the pack on the back.
    mesh(*l.body, Form::Box, Vec3(0.4f, 0.45f, 0.22f), "Leather", Vec3(0, 0.35f, -0.25f));
    // shapeFigure() draws no hands, so they are added at the end of the rig's arm.
    for (Object* arm : {l.armLeft, l.armRight})
        mesh(*arm, Form::Sphere, Vec3(0.12f), "MerchantSkin", Vec3(0, -r.arm, 0));
    return merchant;
}

Object& CharacterModels::chest(Engine& e, Object* parent) {
    Object& chest = e.createObject("Chest", parent);
    chest.setTag(tags::Chest);
    auto& c = chest.addComponent<Chest>();
    c.coin = SharedTemplates::coin(e);
    c.gem = SharedTemplates::gem(e);
    // 0.64 m is the 0.5 m case plus the 0.14 m lid, so the solid box matches the closed chest.
    auto& box =
        chest.addComponent<platform::BoxCollider>(Vec3(1.0f, 0.64f, CharacterClips::kChestDepth), false);
    box.center = Vec3(0, 0.32f, 0);

    const float hinge = CharacterClips::kChestHingeHeight, depth = CharacterClips::kChestDepth;
    Object& model = node(e, &chest, "Model", Vec3(0));
    // animate() is not used here: a chest has no hips or head to sway and no idle to start, so the
    // lid rests until a clip is played.
    auto& player = model.addComponent<AnimationPlayer>();
    CharacterClips::addTo(player, CharacterKind::Chest);
    mesh(model, Form::Box, Vec3(1.0f, hinge, depth), "ChestWood", Vec3(0, hinge / 2, 0));
    // The bands are 1 cm larger than the case and stand 5 mm proud of it, since faces in the same
    // plane would flicker.
    for (float x : {-0.35f, 0.35f})
        mesh(model, Form::Box, Vec3(0.06f, hinge + 0.01f, depth + 0.01f), "Gold", Vec3(x, hinge / 2, 0));
    // The lid turns about its back edge.
    Object& lid = node(e, &model, part::kLid, Vec3(0, hinge, -depth / 2));
    // The pivot is at z = -0.3 and the shape is pushed 0.3 forward, so the closed lid lies centred
    // over the case.
    mesh(lid, Form::Box, Vec3(1.0f, 0.14f, depth), "ChestWood", Vec3(0, 0.07f, depth / 2));
    mesh(lid, Form::Box, Vec3(0.12f, 0.12f, 0.04f), "Gold", Vec3(0, 0.02f, depth));

    // Child 1: the treasure that shines once the chest is open.
    Object& treasure = node(e, &chest, "Treasure", Vec3(0, hinge + 0.05f, 0), false);
    treasure.addComponent<Light>(Light::Kind::Point, Color{1.f, 0.8f, 0.3f, 1.f}, 2.5f, 5.f);
    mesh(treasure, Form::Octahedron, Vec3(0.45f, 0.3f, 0.35f), "Gold");
    auto& glow = treasure.addComponent<platform::ParticleBurst>();
    glow.count = 24;
    glow.lifetime = 1.2f;
    glow.spreadDegrees = 35.f;
    glow.gravity = -2.f;
    glow.colorStart = Color{1.f, 0.85f, 0.35f, 1.f};
    // The alpha runs from 1 to 0, so the sparks fade out instead of vanishing at once.
    glow.colorEnd = Color{1.f, 0.7f, 0.2f, 0.f};
    glow.glow = true;
    return chest;
}

// There is no model node in between: the pieces are direct children of the coffin, and so the
// animation player sits on the root. Both branches create the lid before the case, which keeps the
// child numbers the same for either coffin.
Object& CharacterModels::coffin(Engine& e, Object* parent, bool upright, const std::string& name) {
    Object& coffin = e.createObject(name, parent);
    coffin.setTag(tags::Coffin);
    auto& stone = coffin.addComponent<StoneCoffin>();
    stone.isStandingCoffin = upright;
    stone.endingParticals = SharedTemplates::effect(e, Effect::CoffinBreak);
    auto& player = coffin.addComponent<AnimationPlayer>();
    CharacterClips::addTo(player, upright ? CharacterKind::UprightCoffin : CharacterKind::LyingCoffin);
    const Vec3 size = upright ? Vec3(0.9f, 2.0f, 0.6f) : Vec3(0.8f, 0.72f, 2.1f);
    auto& box = coffin.addComponent<platform::BoxCollider>(size, false);
    box.center = Vec3(0, size.y / 2, 0);
    // The touch that opens it reaches further than the stone, so the explorer meets it before the wall.
    auto& touch = coffin.addComponent<platform::SphereCollider>(upright ? 1.0f : 1.4f, true);
    touch.center = upright ? Vec3(0, 1.0f, 0.2f) : Vec3(0, 0.4f, 0);
    auto& agent = coffin.addComponent<platform::NavAgent>();
    // Zero speed keeps the coffin in its place although it carries an agent.
    agent.speed = 0;

    // Children 0 and 1: the two pieces that break; child 2: the plinth left behind.
    if (upright) {
        Object& lid = node(e, &coffin, part::kLid, Vec3(0, 0, 0.22f));
        mesh(lid, Form::Box, Vec3(0.8f, 1.95f, 0.1f), "CoffinPaint", Vec3(0, 0.975f, 0.05f));
        mesh(lid, Form::Sphere, Vec3(0.28f, 0.34f, 0.1f), "Gold", Vec3(0, 1.65f, 0.11f));
        Object& shell = node(e, &coffin, "Case", Vec3(0));
        mesh(shell, Form::Box, Vec3(0.85f, 2.0f, 0.45f), "CoffinStone", Vec3(0, 1.0f, -0.03f));
    } else {
        // The lid rests on the 0.6 m case, and its 0.12 m brings the top to 0.72, the height of
        // the solid box.
        Object& lid = node(e, &coffin, part::kLid, Vec3(0, 0.6f, 0));
        mesh(lid, Form::Box, Vec3(0.8f, 0.12f, 2.05f), "CoffinPaint", Vec3(0, 0.06f, 0));
        mesh(lid, Form::Sphere, Vec3(0.3f, 0.1f, 0.36f), "Gold", Vec3(0, 0.14f, 0.72f));
        Object& shell = node(e, &coffin, "Case", Vec3(0));
        mesh(shell, Form::Box, Vec3(0.75f, 0.6f, 2.0f), "CoffinStone", Vec3(0, 0.3f, 0));
    }
    // Created last to be child 2, and wider than the coffin so that a rim shows around it.
    Object& plinth = node(e, &coffin, "Plinth", Vec3(0));
    mesh(plinth, Form::Box, upright ? Vec3(1.1f, 0.06f, 0.9f) : Vec3(1.0f, 0.06f, 2.3f), "Wall",
         Vec3(0, 0.03f, 0));
    return coffin;
}
