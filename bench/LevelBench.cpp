// One frame of a busy level: a 40 x 40 m hall with pillars, 30 enemies of all four kinds pursuing the
// explorer (and attacking it when they reach it), 150 pick-ups, 4 closed coffins and the chest, with
// the explorer running in circles under the joystick: its full logic, every enemy's movement and
// attack cycle, the agents, the collision steps, the animation of every character and the tweens.
// Headless, no drawing. Target: 0.25 ms a frame on one core.
#include <benchmark/benchmark.h>

#include <cmath>

#include "actors/EnemyAI.h"
#include "actors/PlayerController.h"
#include "actors/PlayerJoystickLink.h"
#include "audio/SoundManager.h"
#include "hud/HUD.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"
#include "presentation/SeeThroughWalls.h"
#include "presentation/ShakeCamera.h"
#include "presentation/SmoothFollowAdv.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "state/GameConstants.h"
#include "state/GameTags.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60;

LevelDescription busyHall() {
    LevelDescription d;
    d.name = "Busy hall";
    d.floors.push_back({Vec3(0, -0.1f, 0), Vec3(40, 0.2f, 40)});
    const float h = 3, y = 1.5f;
    d.walls.push_back({Vec3(0, y, 20.25f), Vec3(41, h, 0.5f)});
    d.walls.push_back({Vec3(0, y, -20.25f), Vec3(41, h, 0.5f)});
    d.walls.push_back({Vec3(20.25f, y, 0), Vec3(0.5f, h, 40)});
    d.walls.push_back({Vec3(-20.25f, y, 0), Vec3(0.5f, h, 40)});
    for (float x : {-10.f, 10.f})
        for (float z : {-10.f, 10.f}) d.walls.push_back({Vec3(x, y, z), Vec3(2, h, 2)});
    d.start.position = Vec3(0, 0, 0);

    // Thirty enemies in a ring round the middle, all pursuing the explorer.
    for (int i = 0; i < 30; ++i) {
        LevelEnemy e;
        e.kind = static_cast<EnemyKind>(i % 4);
        e.name = "Enemy-" + std::to_string(i);
        const float a = 6.2831853f * static_cast<float>(i) / 30.f;
        e.at.position = Vec3(15 * std::cos(a), 0, 15 * std::sin(a));
        e.health = 1000000;
        e.hittingPower = 1;
        e.tracking = true;
        LevelWaypoint w{"Post-" + std::to_string(i), e.at.position};
        e.waypoints.push_back(static_cast<int>(d.waypoints.size()));
        d.waypoints.push_back(w);
        d.enemies.push_back(e);
    }
    // Four closed coffins in the corners, each with an enemy waiting inside.
    const Vec3 corners[] = {{-17, 0, -17}, {17, 0, -17}, {-17, 0, 17}, {17, 0, 17}};
    for (int i = 0; i < 4; ++i) {
        LevelCoffin c;
        c.name = "Coffin-" + std::to_string(i);
        c.at.position = corners[i];
        c.upright = i % 2 == 0;
        c.enemies.push_back(static_cast<int>(d.enemies.size()));
        LevelEnemy e;
        e.kind = EnemyKind::Mummy;
        e.name = "Sleeper-" + std::to_string(i);
        e.at = c.at;
        e.health = 20;
        e.coffin = i;
        d.enemies.push_back(e);
        d.coffins.push_back(c);
    }
    d.chest.at.position = Vec3(0, 0, 18);
    d.chest.coins = 10;
    d.chest.gems = 2;
    // 150 pick-ups on a grid over the outer hall, off the explorer's circle.
    const char* tags[] = {"Coin",          "Coin", "Gem",  "Potion", "TorchPickUp",
                          "BerserkerDoll", "Key",  "Mask", "Scroll", "TreasureChest"};
    for (int i = 0; i < 150; ++i) {
        LevelPickUp p;
        p.tag = tags[i % 10];
        p.name =
            p.tag == "Potion" || p.tag == "TorchPickUp" || p.tag == "BerserkerDoll" ? p.tag + "-025" : p.tag;
        const float x = -18.f + 2.4f * static_cast<float>(i % 15);
        const float z = (i / 15) % 2 == 0 ? -18.f + 1.3f * static_cast<float>(i / 30)
                                          : 12.f + 1.3f * static_cast<float>(i / 30);
        p.position = Vec3(x, 0, z);
        d.pickUps.push_back(p);
    }
    return d;
}

struct BusyLevel {
    Engine engine;
    Joystick* joystick = nullptr;
    PlayerController* player = nullptr;

    BusyLevel() {
        Log::setQuiet(true);
        GameConstants::restoreStartValues();
        engine.createObject("SoundManager").addComponent<SoundManager>();
        Object& camera = engine.createObject("Main Camera");
        camera.setTag(platform::kMainCameraTag);
        camera.addComponent<Camera>();
        camera.addComponent<SmoothFollowAdv>();
        camera.addComponent<ShakeCamera>();
        camera.addComponent<SeeThroughWalls>();
        Object& hud = engine.ui().createElement("HUD", nullptr, false);
        hud.setTag(tags::HUD);
        hud.addComponent<Canvas>();
        HUD& controller = hud.addComponent<HUD>();
        Object& stick = engine.ui().createElement("JoyStick", &hud);
        stick.getComponent<UiRect>()->place({0.15f, 0.25f}, {200, 200});
        controller.mJoyStick = &stick;
        joystick = &stick.addComponent<Joystick>();
        stick.addComponent<PlayerJoystickLink>();
        hud.setActive(true);

        Object& level = LevelBuilder::build(engine, busyHall());
        PlayerController::reportLevelEventsTo(level, controller);
        engine.instantiate(level, Vec3(0), identityRotation());
        engine.frame(kFrame);
        player = engine.find("Player")->getComponent<PlayerController>();
        // The explorer lives through the benchmark: the enemies' blows and the torch never end it.
        player->mPlayerHealth = 1 << 30;
        player->setPlayerTorchFuel(1 << 30);
    }

    // Runs in a circle of about 3 m: the stick held at the rim, turning a little every frame.
    void frame() {
        angle_ += 0.03f;
        joystick->drag(Vec2(std::cos(angle_), std::sin(angle_)) * joystick->movementRange * 1.5f);
        engine.frame(kFrame);
    }

  private:
    float angle_ = 0;
};

void BM_LevelFrame(benchmark::State& state) {
    BusyLevel level;
    // Past the start-up: everyone has reached the explorer and the attack cycles are running.
    for (int i = 0; i < 600; ++i) level.frame();
    const int health = level.player->mPlayerHealth;
    for (auto _ : state) level.frame();
    // What the frames did: blows the explorer took, and how many enemies are at its heels.
    state.counters["blows"] = health - level.player->mPlayerHealth;
    int near = 0;
    for (Object* e : level.engine.findAllTagged(tags::Enemy))
        near += glm::length(e->position() - level.player->object().position()) < 3.f;
    state.counters["near"] = near;
    state.counters["enemies"] = static_cast<double>(level.engine.findAllTagged(tags::Enemy).size());
    state.counters["pickUps"] = static_cast<double>(
        level.engine.findAllTagged(tags::Coin).size() + level.engine.findAllTagged(tags::Gem).size() +
        level.engine.findAllTagged(tags::Potion).size() +
        level.engine.findAllTagged(tags::TorchPickUp).size() +
        level.engine.findAllTagged(tags::BerserkerDoll).size() +
        level.engine.findAllTagged(tags::Key).size() + level.engine.findAllTagged(tags::Mask).size() +
        level.engine.findAllTagged(tags::Scroll).size() +
        level.engine.findAllTagged(tags::TreasureChest).size());
    state.counters["alive"] = level.player->isDeath ? 0 : 1;
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond);

// Reading and building a level template from its file, and copying it into the scene.
void BM_LevelLoad(benchmark::State& state) {
    Log::setQuiet(true);
    Engine engine;
    const std::string path = GameContent::file("levels/level-test.json");
    for (auto _ : state) {
        Object* t = LevelBuilder::load(engine, path);
        Object& copy = engine.instantiate(*t, Vec3(0), identityRotation());
        engine.destroy(copy);
        engine.destroy(*t);
        engine.frame(kFrame);
    }
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace
