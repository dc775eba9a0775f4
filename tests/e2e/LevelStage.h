// The gameplay setting the level tests play in, built the way the gameplay scene will build it: the
// sound manager, a main camera that follows the explorer, the level interface tagged "HUD" with its
// joystick and an attack button bound to "PlayerAttacking", and a level template copied in at the
// origin with the chosen explorer. A scenario's steps (content/scenarios/*.json) can be played on it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "actors/PlayerController.h"
#include "actors/PlayerJoystickLink.h"
#include "audio/SoundManager.h"
#include "hud/HUD.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectAccess.h"
#include "platform/core/Trace.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"
#include "presentation/ShakeCamera.h"
#include "presentation/SmoothFollowAdv.h"
#include "scenes/LevelBuilder.h"
#include "state/GameConstants.h"
#include "state/GameTags.h"

namespace e2e {

using namespace platform;

inline const std::string kSourceDir = TT_SOURCE_DIR;
constexpr double kFrame = 1.0 / 60;

class LevelStage {
  public:
    Engine engine;
    Object* level = nullptr;
    Joystick* joystick = nullptr;

    // Loads `levelFile` (relative to the source tree) and plays it as game level `index` with the
    // male (0) or female (1) explorer.
    LevelStage(const std::string& levelFile, int index, int explorer) {
        Log::setQuiet(true);
        GameConstants::restoreStartValues();
        GameConstants::currentLevel = index;
        GameConstants::currentPlayer = explorer;
        engine.trace().setKeepInMemory(true);
        engine.createObject("SoundManager").addComponent<SoundManager>();

        Object& camera = engine.createObject("Main Camera");
        camera.setTag(platform::kMainCameraTag);
        camera.addComponent<Camera>();
        camera.addComponent<SmoothFollowAdv>();
        camera.addComponent<ShakeCamera>();

        LevelProblem problem;
        Object* t = LevelBuilder::load(engine, kSourceDir + "/" + levelFile, &problem);
        EXPECT_TRUE(t) << problem.message();
        if (t) {
            // As the gameplay scene's loader does, ahead of the interface: the chosen explorer on the
            // template, then one copy.
            t->child(LevelBuilder::kMale)->setActive(explorer == 0);
            t->child(LevelBuilder::kFemale)->setActive(explorer == 1);
            level = &engine.instantiate(*t, Vec3(0), identityRotation());
        }
        buildInterface();
    }
    ~LevelStage() { GameConstants::restoreStartValues(); }

    // The first frame, and the objectives closed at once: play from then on.
    void startPlay() {
        engine.frame(kFrame);
        UiResult closed = engine.ui().press("HideObjectiveDialog");
        EXPECT_TRUE(closed) << closed.reason;
    }

    PlayerController* player() const { return componentOf<PlayerController>(engine.find("Player")); }

    void run(double seconds) {
        const double until = engine.time().time() + seconds - 1e-9;
        while (engine.time().time() < until) engine.frame(kFrame);
    }

    // Plays the steps of a scenario file as the scenario runner does: each step is carried out between
    // frames once the clock has reached its time; the run ends at the time limit.
    void play(const std::string& scenarioFile) {
        std::ifstream in(kSourceDir + "/" + scenarioFile);
        ASSERT_TRUE(in) << scenarioFile;
        const nlohmann::json scenario = nlohmann::json::parse(in);
        struct Due {
            double at;
            nlohmann::json step;
        };
        std::vector<Due> due;
        double cursor = 0;
        for (const auto& s : scenario["steps"]) {
            if (s.contains("at")) cursor = s["at"].get<double>();
            if (s["do"] == "wait")
                cursor += s["seconds"].get<double>();
            else
                due.push_back({cursor, s});
        }
        const double limit = scenario["timeLimit"].get<double>();
        size_t next = 0;
        while (engine.time().time() < limit) {
            engine.frame(kFrame);
            while (next < due.size() && engine.time().time() >= due[next].at - 1e-9)
                carryOut(due[next++].step);
        }
    }

    // Trace reading.
    static int count(const std::string& kind, const std::string& field, const std::string& value) {
        int n = 0;
        for (const TraceEvent& e : platform::engine().trace().events())
            if (e.kind == kind && e.data.value(field, "") == value) ++n;
        return n;
    }
    static int gameEvents(const std::string& event) { return count("game", "event", event); }
    static double firstTime(const std::string& kind, const std::string& field, const std::string& value) {
        for (const TraceEvent& e : platform::engine().trace().events())
            if (e.kind == kind && e.data.value(field, "") == value) return e.time;
        return -1;
    }

  private:
    void carryOut(const nlohmann::json& s) {
        const std::string kind = s["do"];
        if (kind == "drag") {
            Vec2 d(s["direction"][0].get<float>(), s["direction"][1].get<float>());
            if (s.value("rim", false)) d = glm::normalize(d) * 1.5f;
            joystick->drag(d * joystick->movementRange);
        } else if (kind == "release") {
            joystick->release();
        } else if (kind == "press") {
            UiResult result = engine.ui().press(s["operation"].get<std::string>());
            EXPECT_TRUE(result) << result.reason;
        } else {
            ADD_FAILURE() << "step kind " << kind << " is not played here";
        }
    }

    // The level interface as far as the level's rules reach it, plus the joystick and attack button.
    void buildInterface() {
        Object& root = engine.ui().createElement("HUD", nullptr, false);
        root.setTag(tags::HUD);
        root.addComponent<Canvas>();
        HUD& hud = root.addComponent<HUD>();
        if (level) PlayerController::reportLevelEventsTo(*level, hud);
        // Dialogs and bars stand in a column at the left edge, clear of the controls.
        float row = 0;
        auto panel = [&](const char* name, bool shown) {
            Object& o = engine.ui().createElement(name, &root);
            o.getComponent<UiRect>()->place({0.f, 1.f}, {40, 20}, {30, -30 - 25 * row++});
            o.setActive(shown);
            return &o;
        };
        // The panel is not handed to the HUD: its start-up would hide it until the objectives, which
        // this stand-in has none of, are closed.
        Object* menu = panel("HUDMenu", true);
        menu->getComponent<UiRect>()->stretch();
        hud.mMap = panel("Map", true);
        hud.mLevelCompleteMenu = panel("LevelCompleteMenu", false);
        hud.mLevelFailMenu = panel("LevelFailMenu", false);
        hud.mStoreMenu = panel("StoreMenu", false);
        hud.mNextLevelBtn = panel("NextLevelBtn", true);
        hud.mRateUsMenu = panel("RateUsMenu", false);
        hud.mPlayerHealthBar = panel("HealthBar", true);
        hud.mPlayerHealthBar->addComponent<Slider>();
        hud.mPlayerTorch = panel("TorchBar", true);
        hud.mPlayerTorch->addComponent<Slider>();
        hud.mPlayerVisibilityCounter = panel("VisibilityBar", false);
        hud.mPlayerVisibilityCounter->addComponent<Slider>();

        Object& stick = engine.ui().createElement("JoyStick", menu);
        stick.getComponent<UiRect>()->place({0.15f, 0.25f}, {200, 200});
        hud.mJoyStick = &stick;
        joystick = &stick.addComponent<Joystick>();
        stick.addComponent<PlayerJoystickLink>();

        // The attack button forwards to the explorer, as the level interface's attack control will.
        Object& hit = engine.ui().createElement("HitBtn", menu);
        hit.getComponent<UiRect>()->place({0.85f, 0.25f}, {160, 160});
        hud.mHitBtn = &hit;
        hit.addComponent<Button>().bind("PlayerAttacking", [this] {
            if (PlayerController* p = player()) p->Attacking();
        });
        // The level stands paused until the objectives are closed; this stand-in has no dialog, only
        // the close control, which starts play as the real one does.
        Object& close = engine.ui().createElement("ObjectivesCloseBtn", menu);
        close.getComponent<UiRect>()->place({0.5f, 0.9f}, {80, 40});
        close.addComponent<Button>().bind("HideObjectiveDialog", hud, &HUD::HideObjectiveDialog);
        root.setActive(true);
    }
};

}  // namespace e2e
