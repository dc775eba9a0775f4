/*
 * Builds the loading screen from plain interface elements and hands the working parts to a Loading
 * component. The canvas carries the background, the torch with its glow, the title and the bar,
 * while the Loading component sits on a separate object. That component drives the bar once the
 * scene runs; the builder itself starts no load.
 */
#include "scenes/LoadingScene.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"
#include "scenes/Loading.h"
#include "scenes/TorchFlicker.h"
#include "state/GameConstants.h"

using platform::Object;
using platform::Vec2;

void LoadingScene::build(platform::SceneBuild& build) {
    platform::Engine& engine = build.engine();

    Object& canvas = engine.createObject("LoadingCanvas");
    canvas.addComponent<platform::Canvas>();

    Object& background = engine.ui().createElement("Background", &canvas);
    background.getComponent<platform::UiRect>()->stretch();
    // Kept as a reference because the Loading component is given this image at the end of the
    // build.
    auto& picture = background.addComponent<platform::Image>();
    picture.color = {0.09f, 0.06f, 0.04f, 1};

    // The torch: a wooden handle with its flame above it and the flame's glow around it, in the middle
    // of the screen. The flame is an upright oval of the round sprite; its core is paler.
    Object& glow = element(engine, "Glow", canvas, {0.5f, 0.5f}, {360, 360}, {0, 110});
    auto& glowImage = glow.addComponent<platform::Image>();
    glowImage.sprite = "circle";
    glowImage.color = {1.f, 0.45f, 0.1f, 0.08f};
    Object& torch = element(engine, "Torch", canvas, {0.5f, 0.5f}, {34, 160}, {0, -10});
    torch.addComponent<platform::Image>().color = {0.36f, 0.22f, 0.1f, 1};
    Object& head = element(engine, "TorchHead", torch, {0.5f, 1}, {54, 26}, {0, -6});
    head.addComponent<platform::Image>().color = {0.25f, 0.15f, 0.07f, 1};
    // The flame is a child of the torch, anchored to its top edge like the head, so moving or
    // resizing the handle carries both along.
    Object& fire = element(engine, "Fire", torch, {0.5f, 1}, {84, 130}, {0, 58});
    auto& flame = fire.addComponent<platform::Image>();
    flame.sprite = "circle";
    flame.color = {1.f, 0.5f, 0.1f, 1};
    fire.addComponent<TorchFlicker>();
    // Being a child of the fire, the core is placed relative to the flame and not to the screen.
    Object& core = element(engine, "FireCore", fire, {0.5f, 0.5f}, {44, 74}, {0, -14});
    auto& coreImage = core.addComponent<platform::Image>();
    coreImage.sprite = "circle";
    coreImage.color = {1.f, 0.86f, 0.42f, 1};

    Object& title = element(engine, "Title", canvas, {0.5f, 0}, {600, 60}, {0, 170});
    auto& text = title.addComponent<platform::Text>();
    text.text = "Loading...";
    text.fontSize = 34;
    text.color = {0.95f, 0.85f, 0.6f, 1};

    Object& bar = element(engine, "LoadingSlider", canvas, {0.5f, 0}, {760, 28}, {0, 110});
    auto& slider = bar.addComponent<platform::Slider>();
    // The bar only reports progress, so the player must not be able to drag it.
    slider.interactable = false;

    Object& screen = engine.createObject("Loading");
    auto& loading = screen.addComponent<Loading>();
    loading.mFire = fire;
    // Loading::start and its sequence skip a missing slider without complaint, so leaving out this
    // link would show as a bar that never moves.
    loading.mSlider = slider;
    loading.mImage = picture;
}

void LoadingScene::registerWith(platform::SceneManager& scenes) {
    scenes.registerScene(GameConstants::Loading_Screen, &LoadingScene::build);
}
