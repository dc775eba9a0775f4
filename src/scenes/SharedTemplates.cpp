/*
 * Builds the pick-ups, the magic ball and the effects in code and keeps at most one live template
 * of each per engine. A getter looks in the engine's cache, returns the object if its handle still
 * finds one, and otherwise builds it, stores the handle and returns it, so the first request pays
 * for the building. buildPickUp is the common recipe: the tag picks the meshes, and the parent
 * decides whether the result is a child object or a new template. The cache is a static map
 * without a lock, so calls must not overlap on different threads.
 */
#include "scenes/SharedTemplates.h"

#include <array>
#include <unordered_map>

#include "actors/FireGreenBall.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/core/Engine.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "scenes/CharacterBodies.h"
#include "scenes/CharacterClips.h"
#include "scenes/EffectLifetime.h"
#include "scenes/Meshes.h"
#include "scenes/SettleOnFloor.h"
#include "state/ClipNames.h"
#include "state/GameTags.h"

using platform::Color;
using platform::Engine;
using platform::Object;
using platform::ObjectRef;
using platform::Vec3;

namespace {

void mesh(Object& o, Form form, Vec3 size, const char* material, Vec3 offset = Vec3(0)) {
    Meshes::add(o, form, size, material, offset);
}

// The shared templates of one engine. The handles go empty when their engine's objects are gone (a
// test's engine, or a staged scene that was thrown away), and the templates are built again.
struct Cache {
    ObjectRef coin, gem, ball;
    // Slot i belongs to tags::kTreasures[i], and the effects below are indexed by enumerator
    // value. Both arrays take their size from their source, so a new tag or effect gets a slot
    // without a change here.
    std::array<ObjectRef, std::size(tags::kTreasures)> treasure;
    std::array<ObjectRef, static_cast<size_t>(Effect::Count)> effects;
};

Cache& cacheOf(Engine& engine) {
    // The engine's address is only a key and is not dereferenced. The first lookup for an engine
    // inserts an empty Cache, and an unordered_map keeps references to its elements valid as it
    // grows, so a caller may hold a slot while it builds the template.
    static std::unordered_map<const Engine*, Cache> caches;
    return caches[&engine];
}

void treasureModel(Engine& e, Object& item, platform::Tag tag) {
    // Has to stay the first child made under the item, because users of the template look for the
    // model at child 0.
    Object& model = e.createObject("Model", &item);
    auto& player = model.addComponent<platform::AnimationPlayer>();
    CharacterClips::addTo(player, CharacterKind::TreasureItem);
    player.playOnEnable = clips::treasure::Hover;
    Object& spin = e.createObject(part::kItem, &model);
    // The mesh offsets below are relative to this raised part: the key's bit, at -0.13, ends up
    // 0.32 above the pick-up's origin.
    spin.setLocalPosition(Vec3(0, 0.45f, 0));
    if (tag == tags::Key) {
        mesh(spin, Form::Box, Vec3(0.05f, 0.32f, 0.05f), "Gold");
        mesh(spin, Form::Cylinder, Vec3(0.16f, 0.04f, 0.16f), "Gold", Vec3(0, 0.2f, 0));
        mesh(spin, Form::Box, Vec3(0.1f, 0.05f, 0.04f), "Gold", Vec3(0.05f, -0.13f, 0));
    } else if (tag == tags::Mask) {
        mesh(spin, Form::Sphere, Vec3(0.3f, 0.36f, 0.12f), "Gold");
        mesh(spin, Form::Box, Vec3(0.32f, 0.04f, 0.13f), "Turquoise", Vec3(0, 0.05f, 0));
        mesh(spin, Form::Box, Vec3(0.26f, 0.04f, 0.13f), "Turquoise", Vec3(0, -0.08f, 0));
    } else if (tag == tags::Scroll) {
        mesh(spin, Form::Cylinder, Vec3(0.12f, 0.36f, 0.12f), "Papyrus");
        for (float y : {-0.19f, 0.19f})
            mesh(spin, Form::Cylinder, Vec3(0.05f, 0.04f, 0.05f), "Leather", Vec3(0, y, 0));
    } else {
        // The chest is the fallback: whatever tag matched no branch here or in buildPickUp gets
        // this model.
        mesh(spin, Form::Box, Vec3(0.36f, 0.22f, 0.26f), "ChestWood");
        mesh(spin, Form::Box, Vec3(0.37f, 0.06f, 0.27f), "Gold", Vec3(0, 0.13f, 0));
    }
}

// Sets the values each effect has to choose and returns the component, so the caller can go on
// with speed, spread, gravity and size. What the caller leaves alone keeps the ParticleBurst
// default, such as CoffinBreak's gravity. The callers pass an end colour with alpha 0, so the
// particles fade out.
platform::ParticleBurst& burst(Object& o, int count, float lifetime, Color from, Color to) {
    auto& b = o.addComponent<platform::ParticleBurst>();
    b.count = count;
    b.lifetime = lifetime;
    b.colorStart = from;
    b.colorEnd = to;
    return b;
}

}  // namespace

Object& SharedTemplates::buildPickUp(Engine& e, Object* parent, platform::Tag tag, const std::string& name) {
    // A null parent asks for a free-standing template, as the cached getters do; otherwise the
    // pick-up becomes an ordinary child of the given object.
    Object& o = parent ? e.createObject(name, parent) : e.createTemplate(name, nullptr, true);
    o.setTag(tag);
    auto& touch = o.addComponent<platform::SphereCollider>(0.35f, true);
    // The centre is as high as the radius, 0.35, so the sphere's lowest point lies at the object's
    // origin.
    touch.center = Vec3(0, 0.35f, 0);
    // Stays true for coins, gems and treasure items; the potion, the doll and the torch switch it
    // off in their branches.
    bool settles = true;
    if (tag == tags::Coin) {
        mesh(o, Form::Cylinder, Vec3(0.32f, 0.05f, 0.32f), "Gold", Vec3(0, 0.25f, 0));
    } else if (tag == tags::Gem) {
        mesh(o, Form::Octahedron, Vec3(0.22f, 0.32f, 0.22f), "Gem", Vec3(0, 0.3f, 0));
    } else if (tag == tags::Potion) {
        mesh(o, Form::Sphere, Vec3(0.24f), "Potion", Vec3(0, 0.18f, 0));
        mesh(o, Form::Cylinder, Vec3(0.07f, 0.14f, 0.07f), "Glass", Vec3(0, 0.36f, 0));
        mesh(o, Form::Cylinder, Vec3(0.05f, 0.05f, 0.05f), "Leather", Vec3(0, 0.45f, 0));
        settles = false;
    } else if (tag == tags::BerserkerDoll) {
        mesh(o, Form::Capsule, Vec3(0.16f, 0.32f, 0.16f), "DollCloth", Vec3(0, 0.2f, 0));
        mesh(o, Form::Sphere, Vec3(0.13f), "Papyrus", Vec3(0, 0.43f, 0));
        settles = false;
    } else if (tag == tags::TorchPickUp) {
        mesh(o, Form::Cylinder, Vec3(0.06f, 0.5f, 0.06f), "TorchWood", Vec3(0, 0.25f, 0));
        mesh(o, Form::Cone, Vec3(0.12f, 0.2f, 0.12f), "Flame", Vec3(0, 0.58f, 0));
        settles = false;
    } else {
        treasureModel(e, o, tag);
    }
    if (settles) o.addComponent<SettleOnFloor>();
    // A soft shadow on the floor under it, drawn by its own object.
    auto& shadow = o.addComponent<platform::ModelRenderer>(CharacterBodies::shadow(0.3f));
    // Lifted a little so that the shadow does not lie in the same plane as the floor, where the
    // two would flicker.
    shadow.offset = Vec3(0, 0.012f, 0);
    shadow.blended = true;
    return o;
}

Object& SharedTemplates::coin(Engine& e) {
    Cache& c = cacheOf(e);
    if (Object* o = c.coin.get()) return *o;
    Object& made = buildPickUp(e, nullptr, tags::Coin, "Coin");
    c.coin = made;
    return made;
}

Object& SharedTemplates::gem(Engine& e) {
    Cache& c = cacheOf(e);
    if (Object* o = c.gem.get()) return *o;
    Object& made = buildPickUp(e, nullptr, tags::Gem, "Gem");
    c.gem = made;
    return made;
}

Object* SharedTemplates::treasure(Engine& e, platform::Tag tag) {
    for (size_t i = 0; i < std::size(tags::kTreasures); ++i) {
        // The position in kTreasures is also the cache slot. A tag that is not in the list falls
        // out of the loop and gives null, with nothing built or cached.
        if (tag != tags::kTreasures[i]) continue;
        ObjectRef& slot = cacheOf(e).treasure[i];
        if (Object* o = slot.get()) return o;
        Object& made = buildPickUp(e, nullptr, tag, std::string(tag.name()));
        slot = made;
        return &made;
    }
    return nullptr;
}

Object& SharedTemplates::magicBall(Engine& e) {
    Cache& c = cacheOf(e);
    if (Object* o = c.ball.get()) return *o;
    Object& ball = e.createTemplate("MagicBall", nullptr, true);
    ball.setTag(tags::MagicBall);
    ball.addComponent<FireGreenBall>();
    ball.addComponent<platform::SphereCollider>(0.25f, true);
    mesh(ball, Form::Sphere, Vec3(0.3f), "GreenMagic");
    ball.addComponent<platform::Light>(platform::Light::Kind::Point, Color{0.3f, 1.f, 0.35f, 1.f}, 2.f, 3.f);
    c.ball = ball;
    return ball;
}

Object& SharedTemplates::effect(Engine& e, Effect which) {
    // `which` must be one of the real effects: Count is the size of this array and has no slot.
    ObjectRef& slot = cacheOf(e).effects[static_cast<size_t>(which)];
    if (Object* o = slot.get()) return *o;
    // In enumerator order, since the enum value is the index; a new effect needs its name at the
    // same place and a case in the switch.
    const char* names[] = {"EnemyVanish", "CoffinBreak", "MerchantVanish"};
    Object& fx = e.createTemplate(names[static_cast<size_t>(which)], nullptr, true);
    Object& puff = e.createObject("Burst", &fx);
    switch (which) {
        case Effect::EnemyVanish: {
            puff.setLocalPosition(Vec3(0, 0.6f, 0));
            auto& b = burst(puff, 28, 1.2f, Color{0.55f, 0.48f, 0.38f, 0.9f}, Color{0.45f, 0.4f, 0.3f, 0.f});
            b.speedMin = 0.4f, b.speedMax = 1.4f, b.spreadDegrees = 70.f, b.gravity = -1.f;
            b.sizeStart = 0.3f, b.sizeEnd = 0.08f;
            // The EffectLifetime is 0.3 longer than the particles' lifetime, 1.5 against 1.2; the
            // other effects keep the same margin with 1.3 against 1.0.
            fx.addComponent<EffectLifetime>(1.5f);
            break;
        }
        case Effect::CoffinBreak: {
            puff.setLocalPosition(Vec3(0, 1.0f, 0));
            auto& b = burst(puff, 36, 1.0f, Color{0.7f, 0.6f, 0.42f, 1.f}, Color{0.6f, 0.5f, 0.35f, 0.f});
            b.speedMin = 1.5f, b.speedMax = 4.f, b.spreadDegrees = 100.f;
            b.sizeStart = 0.16f, b.sizeEnd = 0.1f;
            fx.addComponent<EffectLifetime>(1.3f);
            break;
        }
        case Effect::MerchantVanish:
        case Effect::Count: {
            puff.setLocalPosition(Vec3(0, 0.9f, 0));
            auto& b = burst(puff, 30, 1.0f, Color{0.85f, 0.6f, 1.f, 1.f}, Color{0.6f, 0.3f, 1.f, 0.f});
            b.speedMin = 0.5f, b.speedMax = 2.f, b.gravity = 1.f, b.glow = true;
            fx.addComponent<EffectLifetime>(1.3f);
            break;
        }
    }
    slot = fx;
    return fx;
}
