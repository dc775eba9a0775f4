// A player for the level play-throughs. It walks a level along a scripted route with the joystick and
// the attack button only, the way a person watching the screen does: run towards a point, step round
// what is in the way, turn to an enemy and press attack until it falls, wait, sweep up what lies on
// the floor. Nothing is warped. Every joystick and button step it gives is kept as a scenario step
// (the format of content/scenarios/*.json, played the way LevelStage::play plays it), so a route can
// be written out as a scenario and replayed step for step. It needs only the engine and the joystick
// on screen: a LevelStage, or a gameplay scene built the game's way.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "actors/EnemyAI.h"
#include "e2e/LevelStage.h"
#include "frontends/headless/HeadlessRunner.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameplayScene.h"
#include "scenes/HomeScene.h"
#include "scenes/LevelStart.h"
#include "scenes/LoadingScene.h"
#include "scenes/StartupScene.h"
#include "state/GameTags.h"
#include "state/SavedProgress.h"

namespace e2e {

struct RoutePoint {
    float x = 0, z = 0;
};

class LevelRoute {
  public:
    // The explorer strikes an enemy this close (a little past its stopping distance of 1 m), pressing
    // attack this often: back-to-back combos.
    static constexpr float kStrikeReach = 1.2f;
    static constexpr double kPressEvery = 0.25;

    // `rimScale`: how far past the rim a rim drag holds the stick, as the harness that will replay the
    // steps does it (LevelStage::play 1.5 movement ranges, the scenario runner 2); the knob stops at
    // the rim either way, but a replay is only step for step when the numbers are the same.
    explicit LevelRoute(Engine& engine, float rimScale = kStageRimScale)
        : engine_(engine), rimScale_(rimScale) {}
    explicit LevelRoute(LevelStage& stage) : LevelRoute(stage.engine) {}
    static constexpr float kStageRimScale = 1.5f;
    static constexpr float kRunnerRimScale = 2.f;

    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    std::string failure;  // the first leg that did not get through, and why
    std::string log;      // one line per leg: when it ended, where, and how the explorer stood

    double now() const { return engine_.time().time(); }
    Object* explorer() const { return engine_.find("Player"); }
    PlayerController* player() const { return componentOf<PlayerController>(explorer()); }
    RoutePoint at() const {
        const Vec3 p = explorer()->position();
        return {p.x, p.z};
    }
    static bool completed() { return LevelStage::gameEvents("ShowLevelCompleteDialog") > 0; }
    static bool failed() { return LevelStage::gameEvents("ShowLevelFailedDialog") > 0; }

    // Runs through the points in order with the stick at the rim and stops on the last one.
    bool runThrough(const std::vector<RoutePoint>& points, const std::string& leg, double timeout = 40) {
        const double until = now() + timeout;
        for (size_t i = 0; i < points.size(); ++i) {
            const float within = i + 1 == points.size() ? 0.25f : 0.6f;
            while (distanceTo(points[i]) > within) {
                if (!going(leg, until)) return false;
                steer(clear(toward(points[i])), true);
                frame();
            }
        }
        stop();
        return note(leg);
    }

    // Waits for the enemy to be about (one in a coffin comes out when the coffin opens), closes in on
    // it, turns to it and presses attack until it falls.
    bool defeat(const std::string& name, double timeout = 40) {
        const std::string leg = "defeat " + name;
        const double until = now() + timeout;
        bool seen = false;
        for (;;) {
            if (!going(leg, until)) return false;
            Object* enemy = engine_.find(name);
            EnemyAI* ai = enemy ? enemy->getComponent<EnemyAI>() : nullptr;
            if (!ai && seen) break;  // its body is gone already
            if (ai && ai->isDied) break;
            if (!ai) {
                stop();
                frame();
                continue;
            }
            seen = true;
            const Vec3 e = enemy->position();
            const RoutePoint target{e.x, e.z};
            const RoutePoint d = toward(target);
            const Vec3 facing = explorer()->forward();
            if (player()->isComboAttack) {
                // A strike is under way: let it land.
            } else if (distanceTo(target) > kStrikeReach) {
                steer(clear(d), true);
            } else if (held_) {
                stop();
            } else if (angleBetween({facing.x, facing.z}, d) > 12.f) {
                turnTo(d);
            } else if (now() >= nextPress_) {
                press("PlayerAttacking");
                nextPress_ = now() + kPressEvery;
            }
            frame();
        }
        stop();
        return note(leg);
    }

    // Stands still until the condition holds.
    bool waitUntil(const std::function<bool()>& condition, const std::string& leg, double timeout = 30) {
        stop();
        const double until = now() + timeout;
        while (!condition()) {
            if (!going(leg, until)) return false;
            frame();
        }
        return note(leg);
    }
    // Until the chest has spilled everything and gone: its coins and gems lie free on the floor.
    bool waitForChest(double timeout = 30) {
        return waitUntil(
            [this] { return LevelStage::gameEvents("ChestOpening") > 0 && !engine_.findTagged(tags::Chest); },
            "wait for the chest", timeout);
    }

    // Picks up everything with one of the tags that lies within `radius` of `around`, nearest first.
    bool collect(const std::vector<std::string>& tags, RoutePoint around, float radius,
                 const std::string& leg, double timeout = 40) {
        const double until = now() + timeout;
        for (;;) {
            if (!going(leg, until)) return false;
            Object* nearest = nullptr;
            float best = 1e9f;
            for (const std::string& tag : tags)
                for (Object* o : engine_.findAllTagged(tags::named(engine_, tag))) {
                    const Vec3 p = o->position();
                    if (std::hypot(p.x - around.x, p.z - around.z) > radius) continue;
                    const float d = distanceTo({p.x, p.z});
                    if (d < best) best = d, nearest = o;
                }
            if (!nearest) break;
            const Vec3 p = nearest->position();
            steer(clear(toward({p.x, p.z})), true);
            frame();
        }
        stop();
        return note(leg);
    }

    // Waits for a shown button bound to `operation`, gives the player `readFor` seconds to read what it
    // closes, and presses it.
    bool pressWhenShown(const std::string& operation, double readFor, double timeout = 10) {
        const std::string leg = "press " + operation;
        const double until = now() + timeout;
        while (!engine_.ui().findShownButton(operation)) {
            if (now() > until) return fail(leg, "no shown button is bound to it");
            frame();
        }
        for (const double end = now() + readFor; now() < end;) frame();
        press(operation);
        return note(leg);
    }

    // Stands still until the level reports itself complete or failed (or the torch burns out).
    void waitForTheEnd(double timeout = 300) {
        stop();
        const double until = now() + timeout;
        while (!completed() && !failed() && !player()->isDeath && now() < until) frame();
    }

  private:
    Engine& engine_;
    float rimScale_;
    bool held_ = false;
    RoutePoint heldDirection_{0, 0};
    double nextPress_ = 0;
    RoutePoint stuckPlace_{1e9f, 1e9f};
    double stuckSince_ = 0;
    RoutePoint progressPlace_{1e9f, 1e9f};
    double progressAt_ = 0;
    RoutePoint sidestep_{0, 0};
    double sidestepUntil_ = -1;
    bool sidestepLeft_ = true;

    static float angleBetween(RoutePoint a, RoutePoint b) {
        const float la = std::hypot(a.x, a.z), lb = std::hypot(b.x, b.z);
        if (la < 1e-6f || lb < 1e-6f) return 180.f;
        const float c = std::clamp((a.x * b.x + a.z * b.z) / (la * lb), -1.f, 1.f);
        return glm::degrees(std::acos(c));
    }
    float distanceTo(RoutePoint p) const {
        const RoutePoint a = at();
        return std::hypot(p.x - a.x, p.z - a.z);
    }
    RoutePoint toward(RoutePoint p) const {
        const RoutePoint a = at();
        const float d = std::max(1e-6f, std::hypot(p.x - a.x, p.z - a.z));
        return {(p.x - a.x) / d, (p.z - a.z) / d};
    }

    // Blocked by something in the way (a body, the corner of a pillar): step off to one side for half a
    // second, to the other side the next time.
    RoutePoint clear(RoutePoint d) {
        const RoutePoint a = at();
        if (now() < sidestepUntil_) return sidestep_;
        if (!held_ || std::hypot(a.x - progressPlace_.x, a.z - progressPlace_.z) > 0.15f) {
            progressPlace_ = a;
            progressAt_ = now();
            return d;
        }
        if (now() - progressAt_ < 0.3) return d;
        const float turn = glm::radians(sidestepLeft_ ? 75.f : -75.f);
        sidestepLeft_ = !sidestepLeft_;
        sidestep_ = {d.x * std::cos(turn) - d.z * std::sin(turn),
                     d.x * std::sin(turn) + d.z * std::cos(turn)};
        sidestepUntil_ = now() + 0.5;
        progressAt_ = sidestepUntil_;
        return sidestep_;
    }

    // Whether the leg goes on: not once the level is won (the route is over), not when the explorer
    // has died, run out of time or got nowhere for four seconds, side steps and all.
    bool going(const std::string& leg, double until) {
        if (completed()) {
            stop();
            return false;
        }
        if (player()->isDeath) return fail(leg, "the explorer died");
        if (now() > until) return fail(leg, "ran out of time");
        const RoutePoint a = at();
        if (!held_ || std::hypot(a.x - stuckPlace_.x, a.z - stuckPlace_.z) > 0.5f) {
            stuckPlace_ = a;
            stuckSince_ = now();
        } else if (now() - stuckSince_ > 4.0) {
            char where[64];
            std::snprintf(where, sizeof where, "stuck at (%.1f, %.1f)", a.x, a.z);
            return fail(leg, where);
        }
        return true;
    }
    bool fail(const std::string& leg, const std::string& why) {
        if (failure.empty()) {
            char when[32];
            std::snprintf(when, sizeof when, " at %.2f s", now());
            failure = leg + ": " + why + when;
            note(leg + " (failed)");
            failure += "\n" + log;
        }
        stop();
        return false;
    }
    bool note(const std::string& leg) {
        const RoutePoint a = at();
        char line[160];
        std::snprintf(line, sizeof line, "%7.2f s  (%6.1f, %6.1f)  health %4d  fuel %4d  kills %d  ", now(),
                      a.x, a.z, player()->mPlayerHealth, player()->mPlayerTorchFuel,
                      GameConstants::totalEnemiesKilledInCurrentLevel);
        log += line + leg + "\n";
        return true;
    }

    void frame() { engine_.frame(kFrame); }

    // The stick position that sends the explorer along the world direction d: the stick's axes are the
    // follow camera's right and up, laid flat on the floor. Rounded to what a scenario file holds.
    struct Stick {
        double h = 0, v = 0;
    };
    Stick stickFor(RoutePoint d) const {
        Camera* camera = engine_.mainCamera();
        const Vec3 right = camera ? camera->object().transformDirection(Vec3(1, 0, 0)) : Vec3(1, 0, 0);
        const Vec3 up = camera ? camera->object().transformDirection(Vec3(0, 1, 0)) : Vec3(0, 0, 1);
        const double det = double(right.x) * up.z - double(right.z) * up.x;
        const double h = (d.x * double(up.z) - d.z * double(up.x)) / det;
        const double v = (double(right.x) * d.z - double(right.z) * d.x) / det;
        const double l = std::max(1e-9, std::hypot(h, v));
        return {std::round(h / l * 1000.0) / 1000.0, std::round(v / l * 1000.0) / 1000.0};
    }

    // Steps are given between frames, as the scenario runner gives them; the time kept is the clock
    // rounded down to the millisecond, so a replay gives each step after the same frame.
    void record(const nlohmann::ordered_json& fields) {
        nlohmann::ordered_json step;
        step["at"] = std::floor(now() * 1000.0) / 1000.0;
        for (auto it = fields.begin(); it != fields.end(); ++it) step[it.key()] = it.value();
        steps.push_back(std::move(step));
    }

    // Holds the stick towards d, past the rim (running) or half-way out (walking); re-aimed only when
    // the way has turned by more than a few degrees.
    void steer(RoutePoint d, bool rim) {
        if (held_ && rim && angleBetween(heldDirection_, d) < 6.f) return;
        const Stick unit = stickFor(d);
        const double h = rim ? unit.h : std::round(unit.h * 500.0) / 1000.0;
        const double v = rim ? unit.v : std::round(unit.v * 500.0) / 1000.0;
        nlohmann::ordered_json step = {{"do", "drag"}, {"direction", {h, v}}};
        if (rim) step["rim"] = true;
        record(step);
        // Exactly what the replay does with the step: the shown joystick, dragged that far.
        Vec2 given(static_cast<float>(h), static_cast<float>(v));
        if (rim) given = glm::normalize(given) * rimScale_;
        Joystick* stick = engine_.ui().shownJoystick();
        ASSERT_TRUE(stick) << "no joystick is shown";
        stick->drag(given * stick->movementRange);
        held_ = true;
        heldDirection_ = d;
    }
    void stop() {
        if (!held_) return;
        record(nlohmann::ordered_json{{"do", "release"}});
        held_ = false;
        Joystick* stick = engine_.ui().shownJoystick();
        ASSERT_TRUE(stick) << "no joystick is shown";
        stick->release();
    }
    // A touch of the stick turns the explorer to face d (it moves a few centimetres).
    void turnTo(RoutePoint d) {
        steer(d, false);
        frame();
        stop();
    }
    void press(const std::string& operation) {
        record(nlohmann::ordered_json{{"do", "press"}, {"operation", operation}});
        UiResult pressed = engine_.ui().press(operation);
        EXPECT_TRUE(pressed) << pressed.reason;
    }
};

// A level played in the game's own scenes, started by the very call the scenario runner and the
// program's --level make (a start-up scene "LevelStart" with the two services and the level button's
// choice, live before the first frame; the loading screen; then the gameplay scene with the whole level
// interface), on the runner's headless front end with a scenario's default seed and its preferences in
// memory. A route recorded here replays in the game program step for step, and the bot ends the same.
class GameStage {
  public:
    Engine engine;
    headless::HeadlessRunner runner{engine, kFrame};

    GameStage(int level, int explorer) {
        Log::setQuiet(true);
        GameConstants::restoreStartValues();
        Trace& trace = engine.trace();
        trace.clear();
        trace.setKeepInMemory(true);
        trace.setClock(engine.time().time(), engine.frameCount());
        StartupScene::registerWith(engine.scenes());
        HomeScene::registerWith(engine.scenes());
        LoadingScene::registerWith(engine.scenes());
        GameplayScene::registerWith(engine.scenes());
        GameplayScene::useLevelFiles();
        LevelStart::enter(engine, level, explorer);
    }
    ~GameStage() { GameConstants::restoreStartValues(); }
};

// What a play-through came to: whether and when the level reported itself complete, and the
// explorer's torch fuel and health at the end.
struct RouteOutcome {
    bool complete = false;
    bool failed = false;
    double completeAt = -1;
    double endedAt = 0;
    int fuelLeft = 0;
    int healthLeft = 0;
    int torchesTaken = 0;
    int kills = 0;
    std::string failure;
    nlohmann::ordered_json steps;  // the route's joystick and button steps
};

// What the route came to, read once the level has reported itself complete or failed.
inline RouteOutcome outcomeOf(const LevelRoute& route) {
    RouteOutcome out;
    const PlayerController* player = route.player();
    out.complete = LevelRoute::completed();
    out.failed = LevelRoute::failed();
    out.completeAt = out.complete ? LevelStage::firstTime("game", "event", "ShowLevelCompleteDialog") : -1;
    out.endedAt = route.now();
    out.fuelLeft = player ? player->mPlayerTorchFuel : 0;
    out.healthLeft = player ? player->mPlayerHealth : 0;
    out.torchesTaken = LevelStage::count("game", "tag", "TorchPickUp");
    out.kills = GameConstants::totalEnemiesKilledInCurrentLevel;
    out.failure = route.failure;
    out.steps = route.steps;
    return out;
}

// Stages `levelFile` as game level `index` with the explorer (0 the man, 1 the woman), optionally
// takes the torch pick-ups away before the first frame, walks the route and stands on until the level
// reports itself complete or failed.
inline RouteOutcome playLevel(const std::string& levelFile, int index, int explorer, bool withoutTorches,
                              const std::function<void(LevelRoute&)>& walk) {
    LevelStage stage(levelFile, index, explorer);
    if (!stage.level) return {};
    if (withoutTorches)
        for (Object* torch : stage.engine.findAllTagged(tags::TorchPickUp)) stage.engine.destroy(*torch);
    LevelRoute route(stage);
    // The objectives are closed after the first frame; the explorer takes the joystick from then on.
    stage.startPlay();
    walk(route);
    route.waitForTheEnd();
    return outcomeOf(route);
}

// Plays game level `index` in the game's own scenes (GameStage) as a scenario does: the objectives
// dialog is read for half a second and closed, then the route is walked. Its steps replay in the
// game program.
inline RouteOutcome playInTheGame(int index, int explorer, const std::function<void(LevelRoute&)>& walk) {
    GameStage game(index, explorer);
    LevelRoute route(game.engine, LevelRoute::kRunnerRimScale);
    if (route.pressWhenShown("HideObjectiveDialog", 0.5)) walk(route);
    if (route.player()) route.waitForTheEnd();
    return outcomeOf(route);
}

// One line of figures for the test log (and docs/levels-guide.md).
inline std::string figures(const char* what, const RouteOutcome& o, int fullFuel) {
    char line[200];
    if (o.complete)
        std::snprintf(line, sizeof line,
                      "%s: complete at %.1f s of %d s of torch; %d fuel and %d health left, %d torch "
                      "pick-ups, %d kills",
                      what, o.completeAt, fullFuel, o.fuelLeft, o.healthLeft, o.torchesTaken, o.kills);
    else
        std::snprintf(line, sizeof line, "%s: not complete, %s at %.1f s (%d torch pick-ups, %d kills)", what,
                      o.failed ? "failed" : "still playing", o.endedAt, o.torchesTaken, o.kills);
    return line;
}

// Plays a scenario file in the game program, headless, with its preferences in memory, and returns
// the trace it wrote (one JSON object per event) and the exit status.
struct ProgramRun {
    int status = -1;
    std::vector<nlohmann::json> events;

    static bool is(const nlohmann::json& e, const std::string& field, const std::string& value) {
        auto it = e.find(field);
        return it != e.end() && it->is_string() && *it == value;
    }
    int count(const std::string& kind, const std::string& field, const std::string& value) const {
        int n = 0;
        for (const nlohmann::json& e : events)
            if (is(e, "kind", kind) && is(e, field, value)) ++n;
        return n;
    }
    const nlohmann::json* last(const std::string& kind) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (is(*it, "kind", kind)) return &*it;
        return nullptr;
    }
};

// `scenarioPath` is absolute; runScenario takes one relative to the source tree.
inline ProgramRun runScenarioAt(const std::string& scenarioPath) {
    const std::string base = testing::TempDir() + "torchtomb_" + std::to_string(getpid()) + "_" +
                             scenarioPath.substr(scenarioPath.rfind('/') + 1);
    const std::string trace = base + ".jsonl";
    const std::string command = "env -u TORCHTOMB_SAVE_DIR '" + std::string(TT_TORCHTOMB_BINARY) +
                                "' --headless --scenario '" + scenarioPath + "' --trace '" + trace + "' >'" +
                                base + ".out' 2>&1";
    ProgramRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) run.events.push_back(nlohmann::json::parse(line));
    return run;
}

inline ProgramRun runScenario(const std::string& scenarioFile) {
    return runScenarioAt(kSourceDir + "/" + scenarioFile);
}

// TORCHTOMB_RECORD_ROUTES set in the environment asks the scenario tests to record their routes
// again and write the scenario files before they play them.
inline bool recordingRoutes() {
    return std::getenv("TORCHTOMB_RECORD_ROUTES") != nullptr;
}

// Writes the route out as the level's scenario (`scenarioFile` relative to the source tree), one step
// a line.
inline void writeScenario(const std::string& scenarioFile, const std::string& description, int level,
                          const char* explorer, const RouteOutcome& o) {
    std::ofstream out(kSourceDir + "/" + scenarioFile);
    ASSERT_TRUE(out) << scenarioFile;
    nlohmann::ordered_json head;
    head["description"] = description;
    head["level"] = level;
    head["explorer"] = explorer;
    // Time for the level interface to credit the rewards after the report.
    head["timeLimit"] = static_cast<int>(std::ceil(o.completeAt)) + 3;
    head["seed"] = 5489;
    head["strict"] = true;
    std::string text = head.dump(2);
    text.erase(text.rfind('}'));
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    text += ",\n  \"steps\": [\n";
    for (size_t i = 0; i < o.steps.size(); ++i)
        text += "    " + o.steps[i].dump() + (i + 1 < o.steps.size() ? ",\n" : "\n");
    text += "  ]\n}\n";
    out << text;
}

// Writes the route out as a scenario that comes to the level through the game's own scenes: the head
// (description, scene, preferences, timeLimit, seed, strict), the steps that lead into the level, the
// route's steps `laterFrames` frames later than they were recorded (the frames the way in takes longer
// than the start-up scene "LevelStart"), then the steps after the level; one step a line.
inline void writeScenarioThroughTheGame(const std::string& scenarioFile, const nlohmann::ordered_json& head,
                                        const std::vector<nlohmann::ordered_json>& before, int laterFrames,
                                        const RouteOutcome& o,
                                        const std::vector<nlohmann::ordered_json>& after) {
    std::vector<nlohmann::ordered_json> steps = before;
    for (nlohmann::ordered_json step : o.steps) {
        // The frame the step was carried out after, and its time written as the recorder writes one.
        const long frame = std::lround(std::ceil(step["at"].get<double>() / kFrame - 1e-6));
        step["at"] = std::floor(static_cast<double>(frame + laterFrames) * kFrame * 1000.0 - 1e-6) / 1000.0;
        steps.push_back(std::move(step));
    }
    steps.insert(steps.end(), after.begin(), after.end());
    std::ofstream out(kSourceDir + "/" + scenarioFile);
    ASSERT_TRUE(out) << scenarioFile;
    std::string text = head.dump(2);
    text.erase(text.rfind('}'));
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    text += ",\n  \"steps\": [\n";
    for (size_t i = 0; i < steps.size(); ++i)
        text += "    " + steps[i].dump() + (i + 1 < steps.size() ? ",\n" : "\n");
    text += "  ]\n}\n";
    out << text;
}

// A level's scenario played in the game program wins the level: every step carried out, the
// objectives closed, the level reported complete once and never failed, with fuel left, and the
// rewards credited and saved with the next level unlocked.
inline void expectTheScenarioWins(const ProgramRun& run, int index) {
    const char* again = " (record the scenario again with TORCHTOMB_RECORD_ROUTES=1)";
    EXPECT_EQ(run.status, 0) << again;
    EXPECT_EQ(run.count("game", "event", "HideObjectiveDialog"), 1);
    EXPECT_EQ(run.count("game", "event", "ShowLevelCompleteDialog"), 1) << again;
    EXPECT_EQ(run.count("game", "event", "ShowLevelFailedDialog"), 0) << again;
    EXPECT_EQ(run.count("game", "event", "LevelRewardsCredited"), 1) << again;
    const nlohmann::json* snapshot = run.last("snapshot");
    ASSERT_TRUE(snapshot) << "no snapshot in the trace";
    EXPECT_EQ((*snapshot)["failedSteps"], 0);
    EXPECT_EQ((*snapshot)["GameConstants"]["currentLevel"], index);
    EXPECT_GT((*snapshot)["player"]["mPlayerTorchFuel"].get<int>(), 0);
    EXPECT_EQ((*snapshot)["preferences"].value("unlockedLevel", -1), index + 1);
}

}  // namespace e2e
