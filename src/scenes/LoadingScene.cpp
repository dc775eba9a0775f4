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
#include "scenes/TorchFlicker.h"
#include "state/GameConstants.h"
#include "state/Loading.h"

using platform::Object;
using platform::Vec2;

namespace {

Object& element(platform::Engine& engine, std::string name, Object& parent, Vec2 anchor, Vec2 size,
                Vec2 position) {
    Object& o = engine.ui().createElement(std::move(name), &parent);
    o.getComponent<platform::UiRect>()->place(anchor, size, position);
    return o;
}

}  // namespace

void LoadingScene::build(platform::SceneBuild& build) {
    platform::Engine& engine = build.engine();

    Object& canvas = engine.createObject("LoadingCanvas");
    canvas.addComponent<platform::Canvas>();

    Object& background = engine.ui().createElement("Background", &canvas);
    background.getComponent<platform::UiRect>()->stretch();
    auto& picture = background.addComponent<platform::Image>();
    picture.color = {0.09f, 0.06f, 0.04f, 1};

    // The torch: a wooden handle with its flame above it, in the middle of the screen.
    Object& torch = element(engine, "Torch", canvas, {0.5f, 0.5f}, {36, 150}, {0, 20});
    torch.addComponent<platform::Image>().color = {0.36f, 0.22f, 0.1f, 1};
    Object& fire = element(engine, "Fire", torch, {0.5f, 1}, {70, 110}, {0, 45});
    fire.addComponent<platform::Image>().color = {1.f, 0.55f, 0.12f, 1};
    fire.addComponent<TorchFlicker>();
    Object& core = element(engine, "FireCore", fire, {0.5f, 0.5f}, {34, 60}, {0, -12});
    core.addComponent<platform::Image>().color = {1.f, 0.88f, 0.45f, 1};

    Object& title = element(engine, "Title", canvas, {0.5f, 0}, {600, 60}, {0, 170});
    auto& text = title.addComponent<platform::Text>();
    text.text = "Loading...";
    text.fontSize = 34;
    text.color = {0.95f, 0.85f, 0.6f, 1};

    Object& bar = element(engine, "LoadingSlider", canvas, {0.5f, 0}, {760, 28}, {0, 110});
    auto& slider = bar.addComponent<platform::Slider>();
    slider.interactable = false;

    Object& screen = engine.createObject("Loading");
    auto& loading = screen.addComponent<Loading>();
    loading.mFire = fire;
    loading.mSlider = slider;
    loading.mImage = picture;
}

void LoadingScene::registerWith(platform::SceneManager& scenes) {
    scenes.registerScene(GameConstants::Loading_Screen, &LoadingScene::build);
}
