#include "scenes/GameplayScene.h"

#include <string>
#include <utility>

#include "actors/PlayerController.h"
#include "actors/PlayerJoystickLink.h"
#include "hud/HUD.h"
#include "hud/HitFeedback.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"
#include "presentation/SeeThroughWalls.h"
#include "presentation/ShakeCamera.h"
#include "presentation/SmoothFollowAdv.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelInterface.h"
#include "state/GameConstants.h"
#include "state/LevelLoader.h"

using platform::Object;

namespace {

// Level i is built from its file, content/levels/level-NN.json. A missing or faulty file gets one log
// line from the loader, and the level scene stands empty (the LevelLoader finds no template).
platform::Object* levelFromFile(platform::Engine& engine, int level) {
    return LevelBuilder::load(engine, LevelBuilder::levelPath(level), nullptr, level);
}

GameplayScene::LevelSource& levelSource() {
    static GameplayScene::LevelSource source = &levelFromFile;
    return source;
}

}  // namespace

void GameplayScene::setLevelSource(LevelSource source) {
    levelSource() = std::move(source);
}

void GameplayScene::useLevelFiles() {
    levelSource() = &levelFromFile;
}

void GameplayScene::useLevelFile(std::string path) {
    levelSource() = [path = std::move(path)](platform::Engine& engine, int level) {
        return LevelBuilder::load(engine, path, nullptr, level);
    };
}

Object& GameplayScene::buildLevelInterface(platform::Engine& engine) {
    return LevelInterface::build(engine);
}

void GameplayScene::build(platform::SceneBuild& build) {
    platform::Engine& engine = build.engine();

    // A rig that follows the explorer, with the camera under it so that a shake shows.
    Object& rig = engine.createObject("CameraRig");
    rig.setPosition({0, 12, -14});
    rig.addComponent<SmoothFollowAdv>();
    Object& camera = engine.createObject("MainCamera", &rig);
    camera.setTag(platform::kMainCameraTag);
    // The rig hangs about 18 m from the explorer; a narrow lens keeps the explorer and the enemies
    // around it large enough to read on a phone. The explorer stands below the screen's centre, so
    // the room ahead, where the enemies come from, fills the picture rather than the floor behind.
    auto& lens = camera.addComponent<platform::Camera>();
    lens.fieldOfView = 34.f;
    lens.centreDrop = 0.3f;
    camera.addComponent<ShakeCamera>();
    camera.addComponent<SeeThroughWalls>();
    camera.addComponent<HurtGlow>();

    // The tomb is dark; the explorer's torch is the light that matters.
    engine.createObject("Ambient").addComponent<platform::Light>(
        platform::Light::Kind::Ambient, platform::Color{0.55f, 0.5f, 0.45f, 1}, 0.25f);
    // A faint light from high above the south-east, so that the tops of the walls stand apart from
    // their faces and the plan of the rooms reads beyond the torch's reach.
    Object& shaft = engine.createObject("ShaftLight");
    shaft.setRotation(platform::eulerDegrees(60, -30, 0));
    shaft.addComponent<platform::Light>(platform::Light::Kind::Directional,
                                        platform::Color{0.75f, 0.8f, 1.f, 1}, 0.35f);

    // The loader copies the level in as the scene goes live, ahead of the interface: the explorer's
    // start (play state 0) then comes before the interface's (state 1, the objectives).
    Object& loaderObject = engine.createObject("LevelLoader");
    LevelLoader& loader = loaderObject.addComponent<LevelLoader>();
    loader.levelsArray.resize(GameConstants::Total_Levels_In_Game + 1);
    platform::Ref<LevelEvents> listener(buildLevelInterface(engine).getComponent<HUD>());

    // The level itself is the heavy part: a step of its own, so an asynchronous load shows progress.
    // Only the level being played is built; the other entries stay empty. Its explorers report to the
    // level interface.
    platform::Ref<LevelLoader> loaderRef(loader);
    build.step([loaderRef, listener, &engine] {
        LevelLoader* levels = loaderRef.get();
        const int level = GameConstants::currentLevel;
        if (!levels || level < 0 || level >= static_cast<int>(levels->levelsArray.size())) return;
        if (Object* levelTemplate = levelSource()(engine, level)) {
            if (LevelEvents* events = listener.get())
                PlayerController::reportLevelEventsTo(*levelTemplate, *events);
            levels->levelsArray[static_cast<size_t>(level)] = levelTemplate;
        }
    });
}

void GameplayScene::registerWith(platform::SceneManager& scenes) {
    scenes.registerScene(GameConstants::Game_Play_Screen, &GameplayScene::build);
}
