// Feedback on blows, through the game's own objects: a struck enemy flashes for a moment and throws
// sparks, its bar shows its share of health once hurt and hides at full health and at death; the
// camera's edges glow when the explorer is hurt and fade, and pulse while its health is low.
#include <gtest/gtest.h>

#include <vector>

#include "actors/EnemyAI.h"
#include "actors/PlayerController.h"
#include "hud/HitFeedback.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "scenes/CharacterModels.h"
#include "support/GameTestScene.h"

using namespace platform;

namespace {

struct Fight : test_support::GameTestScene {
    Fight() : GameTestScene({.quietLog = true}) {}

    // The pieces of the body (not its shadow nor its bar) and the bar's two halves.
    static void parts(Object& enemy, std::vector<ModelRenderer*>& body, std::vector<ModelRenderer*>& bar) {
        std::vector<ModelRenderer*> all;
        enemy.getComponentsInChildren(all);
        for (ModelRenderer* r : all) (r->facesCamera ? bar : body).push_back(r);
        body.erase(std::remove_if(body.begin(), body.end(), [](ModelRenderer* r) { return r->blended; }),
                   body.end());
    }
};

}  // namespace

TEST(HitFeedback, AStruckEnemyFlashesThrowsSparksAndShowsItsBarUntilFullOrDead) {
    Fight f;
    Object& enemy = CharacterModels::enemy(f.engine, nullptr, EnemyKind::Mummy, "Mummy");
    EnemyAI& ai = *enemy.getComponent<EnemyAI>();
    ai.enemyHealth = 40;
    f.frames(2);
    auto& feedback = *enemy.getComponent<EnemyHitFeedback>();
    std::vector<ModelRenderer*> body, bar;
    Fight::parts(enemy, body, bar);
    ASSERT_EQ(bar.size(), 2u);
    ASSERT_FALSE(body.empty());
    EXPECT_FALSE(feedback.barShown());
    for (ModelRenderer* r : bar) EXPECT_FALSE(r->enabled());
    EXPECT_FALSE(enemy.getComponentInChildren<ParticleBurst>()->isPlaying());

    ai.enemyHealth = 30;  // a blow of 10
    f.frames(1);
    EXPECT_GT(feedback.flash(), 0.5f);
    for (ModelRenderer* r : body) EXPECT_GT(r->flash.a, 0.3f);
    EXPECT_TRUE(enemy.getComponentInChildren<ParticleBurst>()->isPlaying());
    EXPECT_TRUE(feedback.barShown());
    for (ModelRenderer* r : bar) EXPECT_TRUE(r->enabled());
    EXPECT_FLOAT_EQ(feedback.healthShare(), 0.75f);
    EXPECT_FLOAT_EQ(bar[1]->scale.x, 0.75f);

    f.seconds(EnemyHitFeedback::kFlashSeconds + 0.1);
    EXPECT_EQ(feedback.flash(), 0.f);
    for (ModelRenderer* r : body) EXPECT_EQ(r->flash.a, 0.f);
    EXPECT_TRUE(feedback.barShown());  // the bar stays while it is hurt

    const struct {
        int health;
        bool shown;
    } cases[] = {{40, false}, {10, true}, {0, false}};
    for (const auto& c : cases) {
        ai.enemyHealth = c.health;
        f.frames(1);
        EXPECT_EQ(feedback.barShown(), c.shown) << c.health;
        for (ModelRenderer* r : bar) EXPECT_EQ(r->enabled(), c.shown) << c.health;
    }
}

TEST(HitFeedback, TheScreensEdgesGlowWhenTheExplorerIsHurtAndPulseWhileHealthIsLow) {
    Fight f;
    Object& cameraObject = f.engine.createObject("MainCamera");
    cameraObject.setTag(kMainCameraTag);
    Camera& camera = cameraObject.addComponent<Camera>();
    auto& glow = cameraObject.addComponent<HurtGlow>();
    Object& explorer = CharacterModels::explorer(f.engine, nullptr, false);
    PlayerController& player = *explorer.getComponent<PlayerController>();
    player.setPlayerHealth(100);
    f.frames(2);
    EXPECT_EQ(camera.edgeGlow.a, 0.f);

    player.setPlayerHealth(90);
    f.frames(1);
    EXPECT_GT(camera.edgeGlow.a, 0.5f);
    EXPECT_GT(camera.edgeGlow.r, camera.edgeGlow.g);  // red
    const float first = glow.glow();
    f.seconds(HurtGlow::kFadeSeconds / 2);
    EXPECT_LT(glow.glow(), first);
    f.seconds(HurtGlow::kFadeSeconds);
    EXPECT_EQ(camera.edgeGlow.a, 0.f);

    player.setPlayerHealth(20);  // below a third of the 100 it started with
    f.seconds(HurtGlow::kFadeSeconds + 0.1);
    EXPECT_GT(camera.edgeGlow.a, 0.05f);
    EXPECT_LT(camera.edgeGlow.a, 0.5f);
}

TEST(HitFeedback, TakingACoinOrAGemSendsUpGlintsOfItsColour) {
    Fight f;
    Object& explorer = CharacterModels::explorer(f.engine, nullptr, true);
    f.frames(2);
    std::vector<ParticleBurst*> sprays;
    for (const auto& c : explorer.components())
        if (auto* b = dynamic_cast<ParticleBurst*>(c.get())) sprays.push_back(b);
    ASSERT_EQ(sprays.size(), 2u);
    EXPECT_FALSE(sprays[0]->isPlaying());
    GameConstants::collectCoinsInLevel += 100;
    f.frames(1);
    EXPECT_TRUE(sprays[0]->isPlaying());
    EXPECT_FALSE(sprays[1]->isPlaying());
    GameConstants::collectGemsInLevel += 1;
    f.frames(1);
    EXPECT_TRUE(sprays[1]->isPlaying());
    EXPECT_GT(sprays[1]->colorStart.g, sprays[1]->colorStart.r);  // green for a gem
}
