/*
 * Turns changes in health and in the pick-up counts into sprays, a flash, a bar and a red screen
 * edge. Each watcher keeps the figure it saw last frame and compares it in lateUpdate, so a change
 * is noticed without the game reporting it. The two attach functions add the renderers and sprays,
 * then the component that later finds them again by type and order, so the order of adding must
 * match the order of finding. HurtGlow has nothing attached: it looks up the explorer each frame
 * and writes to the camera on its own object.
 */
#include "hud/HitFeedback.h"

#include <algorithm>
#include <cmath>

#include "actors/EnemyAI.h"
#include "actors/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelMesh.h"
#include "platform/render/ParticleBurst.h"
#include "state/GameConstants.h"

using platform::Color;
using platform::ModelRenderer;
using platform::Vec3;

namespace {
// The bar: a dark frame and a red fill that shrinks towards its left end, both facing the camera.
platform::ModelMeshRef barMesh(bool fill) {
    // Both meshes are built once and shared by the bars of all enemies, so a bar's length is set
    // through its renderer's scale and not by changing the mesh.
    static const platform::ModelMeshRef back = [] {
        platform::ModelBuilder b(4);
        b.paint(Color{0.05f, 0.03f, 0.03f, 1}, 0.4f)
            .box(Vec3(0, 0, 0.01f), Vec3(EnemyHitFeedback::kBarWidth + 0.06f, 0.16f, 0.01f));
        return b.build();
    }();
    static const platform::ModelMeshRef front = [] {
        platform::ModelBuilder b(4);
        b.paint(Color{0.95f, 0.2f, 0.12f, 1}, 2.5f)
            .box(Vec3(EnemyHitFeedback::kBarWidth / 2, 0, 0), Vec3(EnemyHitFeedback::kBarWidth, 0.1f, 0.01f));
        return b.build();
    }();
    return fill ? front : back;
}

// A glowing spray that waits to be played: sparks of a blow, glints of a pick-up.
void spray(platform::Object& o, int count, float lifetime, platform::Vec2 speed, float spread, float size,
           Color from, Color to, float gravity) {
    auto& b = o.addComponent<platform::ParticleBurst>();
    b.playOnEnable = false;
    b.count = count;
    b.lifetime = lifetime;
    b.speedMin = speed.x;
    b.speedMax = speed.y;
    b.spreadDegrees = spread;
    b.sizeStart = size;
    b.sizeEnd = size * 0.2f;
    b.colorStart = from;
    b.colorEnd = to;
    b.gravity = gravity;
    b.glow = true;
    b.stop();  // an object already in the scene started it as it was added
}

constexpr Color kFlash{1.f, 0.92f, 0.85f, 0};
constexpr float kFlashStrength = 0.8f;
}  // namespace

EnemyHitFeedback& EnemyHitFeedback::attach(platform::Object& enemy, float barHeight,
                                           platform::Object& sparksAt) {
    // The frame goes first because find() takes the first camera-facing renderer as the frame and
    // the next as the fill. The fill is shifted left by half the width, 0.4, to make up for its
    // mesh starting at x = 0.
    for (bool fill : {false, true}) {
        auto& bar = enemy.addComponent<ModelRenderer>(barMesh(fill));
        bar.facesCamera = true;
        bar.offset = Vec3(fill ? -kBarWidth / 2 : 0, barHeight, 0);
        bar.setEnabled(false);
    }
    spray(sparksAt, 18, 0.35f, {2.5f, 5.f}, 80.f, 0.2f, Color{1.f, 0.85f, 0.4f, 1}, Color{1.f, 0.3f, 0.1f, 0},
          -6.f);
    return enemy.addComponent<EnemyHitFeedback>();
}

void EnemyHitFeedback::find() {
    found_ = true;
    ai_ = platform::Ref<EnemyAI>(getComponent<EnemyAI>());
    std::vector<ModelRenderer*> all;
    object().getComponentsInChildren(all);
    for (ModelRenderer* r : all) {
        // Facing the camera is what tells the bar from the body. Blended renderers are left out,
        // so they never flash.
        if (r->facesCamera)
            (barBack_.get() ? barFill_ : barBack_) = platform::Ref<ModelRenderer>(r);
        else if (!r->blended)
            body_.emplace_back(r);
    }
    sparks_ =
        platform::Ref<platform::ParticleBurst>(object().getComponentInChildren<platform::ParticleBurst>());
    if (EnemyAI* ai = ai_.get()) full_ = last_ = ai->enemyHealth;
}

void EnemyHitFeedback::start() {
    find();
}

void EnemyHitFeedback::lateUpdate() {
    // Covers a lateUpdate that comes before start().
    if (!found_) find();
    EnemyAI* ai = ai_.get();
    if (!ai) return;
    const double now = engine().time().time();
    const int health = ai->enemyHealth;
    // Health above the known maximum raises the maximum, so the share stays within 1.
    full_ = std::max(full_, health);
    if (health < last_) {
        struckAt_ = now;
        if (platform::ParticleBurst* s = sparks_.get()) s->play();
    }
    last_ = health;
    // A negative time means no blow yet. The flash fades linearly: 0.03 s after a blow it is 1 -
    // 0.03 / 0.12 = 0.75, giving a tint alpha of 0.6.
    flash_ =
        struckAt_ < 0 ? 0.f : std::clamp(1.f - static_cast<float>(now - struckAt_) / kFlashSeconds, 0.f, 1.f);
    Color tint = kFlash;
    tint.a = flash_ * kFlashStrength;
    for (auto& piece : body_)
        if (ModelRenderer* r = piece.get()) r->flash = tint;

    // With 30 of 40 health the share is 0.75, and the fill spans 0.6 of its 0.8 width.
    share_ = full_ > 0 ? std::clamp(static_cast<float>(health) / static_cast<float>(full_), 0.f, 1.f) : 1.f;
    barShown_ = health > 0 && health < full_ && !ai->isDied;
    if (ModelRenderer* back = barBack_.get()) back->setEnabled(barShown_);
    if (ModelRenderer* fill = barFill_.get()) {
        fill->setEnabled(barShown_);
        // The floor keeps the scale from reaching zero when no health is left.
        fill->scale = Vec3(std::max(share_, 0.001f), 1, 1);
    }
}

PickUpPop& PickUpPop::attach(platform::Object& explorer) {
    // Gold must come before green, since start() takes the first spray for coins and the second
    // for gems.
    for (Color c : {Color{1.f, 0.85f, 0.3f, 1}, Color{0.35f, 1.f, 0.6f, 1}})
        spray(explorer, 12, 0.5f, {1.f, 2.5f}, 30.f, 0.14f, c, Color{c.r, c.g, c.b, 0}, -2.f);
    return explorer.addComponent<PickUpPop>();
}

void PickUpPop::start() {
    std::vector<platform::ParticleBurst*> sprays;
    for (const auto& c : object().components())
        if (auto* b = dynamic_cast<platform::ParticleBurst*>(c.get())) sprays.push_back(b);
    if (sprays.size() >= 2) {
        coins_ = platform::Ref<platform::ParticleBurst>(sprays[0]);
        gems_ = platform::Ref<platform::ParticleBurst>(sprays[1]);
    }
    // Starting from the current counts keeps earlier pick-ups from setting off a spray.
    coinsSeen_ = GameConstants::collectCoinsInLevel;
    gemsSeen_ = GameConstants::collectGemsInLevel;
    started_ = true;
}

void PickUpPop::lateUpdate() {
    if (!started_) return;
    // A new level starts its counts again from nothing.
    if (GameConstants::collectCoinsInLevel > coinsSeen_)
        if (platform::ParticleBurst* b = coins_.get()) b->play();
    if (GameConstants::collectGemsInLevel > gemsSeen_)
        if (platform::ParticleBurst* b = gems_.get()) b->play();
    // Stored even when the count fell: after a drop from 12 to 0, the next coin still counts as a
    // rise.
    coinsSeen_ = GameConstants::collectCoinsInLevel;
    gemsSeen_ = GameConstants::collectGemsInLevel;
}

void HurtGlow::lateUpdate() {
    platform::Camera* camera = getComponent<platform::Camera>();
    if (!camera) return;
    const double now = engine().time().time();
    const platform::Object* explorer = engine().find("Player");
    const PlayerController* player = explorer ? explorer->getComponent<PlayerController>() : nullptr;
    if (!player) {
        // Marks that there is no earlier reading, so the next explorer found sets a fresh maximum
        // and its first health is not taken for a loss.
        last_ = -1;
        glow_ = 0;
        camera->edgeGlow.a = 0;
        return;
    }
    const int health = player->getPlayerHealth();
    if (last_ < 0 || health > full_) full_ = health;
    if (last_ >= 0 && health < last_) hurtAt_ = now;
    last_ = health;
    const float hurt =
        hurtAt_ < 0 ? 0.f : std::clamp(1.f - static_cast<float>(now - hurtAt_) / kFadeSeconds, 0.f, 1.f);
    float low = 0;
    // With a maximum of 100 the pulse begins below 30 and swings between 0.10 and 0.40; at zero
    // health it stops.
    if (full_ > 0 && health > 0 && static_cast<float>(health) < kLowShare * static_cast<float>(full_))
        low = 0.25f + 0.15f * static_cast<float>(std::sin(now * 5.0));
    // The stronger of the two wins, so a fresh blow at 0.75 shows over the pulse.
    glow_ = std::max(hurt * 0.75f, low);
    camera->edgeGlow = Color{0.75f, 0.02f, 0.0f, glow_};
}
