// The gameplay scene as the game builds it, around one small walled room: the whole level interface,
// the camera, the LevelLoader and the level copied in with the chosen explorer, plus the sound and ads
// services of the start-up scene and an empty loading scene for the ways out. Buttons are pressed by
// the operation they are bound to, and the back key goes down for one frame, as a player does it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/PlayerController.h"
#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "hud/HUD.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "scenes/GameplayScene.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelDescription.h"
#include "state/GameConstants.h"
#include "state/GameTags.h"
#include "support/GameTestScene.h"

namespace hud_test {

using namespace platform;

using test_support::kFrame;

// A room 20 x 16 with four walls, the explorers' start in the south and the chest in the north.
inline LevelDescription room() {
    LevelDescription level;
    level.name = "Room";
    level.floors = {{{0, -0.1f, 0}, {20, 0.2f, 16}}};
    level.walls = {{{0, 1.5f, 8.25f}, {21, 3, 0.5f}},
                   {{0, 1.5f, -8.25f}, {21, 3, 0.5f}},
                   {{10.25f, 1.5f, 0}, {0.5f, 3, 16}},
                   {{-10.25f, 1.5f, 0}, {0.5f, 3, 16}}};
    level.start.position = {0, 0, -5};
    level.chest.at.position = {0, 0, 6};
    level.chest.coins = 5;
    return level;
}

class LevelScene : public test_support::GameTestScene {
  public:
    // Level `level` with explorer `explorer`; the scene is in place, its first frame not yet run.
    explicit LevelScene(int level = 0, int explorer = 0) : GameTestScene({.frameTime = kFrame}) {
        addSoundManager();
        ads = &engine.createObject("AdsManager").addComponent<AdsManager>();
        GameConstants::currentLevel = level;
        GameConstants::currentPlayer = explorer;
        GameplayScene::setLevelSource([](Engine& e, int) { return &LevelBuilder::build(e, room()); });
        GameplayScene::registerWith(engine.scenes());
        engine.scenes().registerScene(GameConstants::Loading_Screen, [](SceneBuild&) {});
        engine.scenes().loadScene(GameConstants::Game_Play_Screen);
        engine.scenes().endOfFrame();
    }
    ~LevelScene() { GameplayScene::useLevelFiles(); }

    HUD& hud() {
        Object* root = engine.findTagged(tags::HUD);
        EXPECT_NE(root, nullptr);
        return *root->getComponent<HUD>();
    }
    PlayerController* player() { return componentOf<PlayerController>(engine.find("Player")); }

    // From the start to play: the objectives shown after 1 s and closed with their button.
    void play() {
        run(1.1);
        ASSERT_TRUE(press("HideObjectiveDialog"));
        frames(1);
    }
    UiResult press(std::string_view operation) { return engine.ui().press(operation); }
    // One frame with the back key going down.
    void back() { key(Key::Escape); }
    void key(Key k) {
        engine.input().keyDown(k);
        frames(1);
        engine.input().keyUp(k);
    }

    static std::string textOf(const ObjectRef& o) { return o->getComponent<Text>()->text; }

    // The scene loads in the trace, as "scene mode".
    static std::vector<std::string> sceneLoads() {
        std::vector<std::string> out;
        for (const TraceEvent& e : platform::engine().trace().events())
            if (e.kind == "scene_load")
                out.push_back(e.data.value("scene", "") + " " + e.data.value("mode", ""));
        return out;
    }

    AdsManager* ads = nullptr;
};

}  // namespace hud_test
