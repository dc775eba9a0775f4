/*
 * Plays a list of timed steps against an engine and records what came of them in the engine's
 * trace. start() checks the scenario, resets the trace, applies preferences and ad settings, then
 * brings up a level or a scene. betweenFrames() carries out the due steps, gives a running bot its
 * move and decides whether the run is over; finish() takes the snapshot and closes the trace. They
 * must be called in that order, with one engine frame between two betweenFrames() calls. A problem
 * with a step travels as text, an empty string meaning success.
 */
#include "frontends/headless/ScenarioRunner.h"

#include "platform/ads/AdNetworks.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"
#include "platform/input/Input.h"
#include "platform/nav/NavAgent.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSnapshot.h"

namespace headless {

using nlohmann::json;
using platform::Trace;

namespace {

// The start of a step's trace event: its number, its kind and just the fields that kind uses.
// perform() may add to it, and betweenFrames() then adds the outcome. A new StepKind needs a case
// here as well as in perform().
json describe(const ScenarioStep& s) {
    json d = {{"step", s.number}, {"do", stepKindName(s.kind)}};
    switch (s.kind) {
        case StepKind::Press:
            d["operation"] = s.operation;
            if (!s.button.empty()) d["button"] = s.button;
            break;
        case StepKind::Drag:
            d["direction"] = {s.direction.x, s.direction.y};
            if (s.rim) d["rim"] = true;
            break;
        case StepKind::Type:
            d["field"] = s.field;
            d["text"] = s.text;
            break;
        case StepKind::Warp:
            // The object name wins over the tag, as in perform(), so the trace shows the one that
            // was really looked up.
            if (!s.object.empty())
                d["object"] = s.object;
            else
                d["tag"] = s.tag;
            d["to"] = {s.to.x, s.to.y, s.to.z};
            break;
        case StepKind::Wait:
        case StepKind::Bot:
            d["seconds"] = s.seconds;
            break;
        case StepKind::Set:
            if (s.health) d["health"] = *s.health;
            if (s.fuel) d["fuel"] = *s.fuel;
            break;
        case StepKind::Screenshot:
            d["file"] = s.file;
            break;
        case StepKind::Release:
        case StepKind::Back:
        case StepKind::Inspect:
            break;
    }
    return d;
}

}  // namespace

std::string ScenarioRunner::perform(const ScenarioStep& step, const ScreenshotTaker& shoot, json& event) {
    platform::Engine& engine = engine_;
    switch (step.kind) {
        case StepKind::Warp: {
            platform::Object* o =
                step.object.empty() ? engine.findTagged(engine.tag(step.tag)) : engine.find(step.object);
            if (!o)
                return step.object.empty() ? "no active object is tagged '" + step.tag + "'"
                                           : "no active object is named '" + step.object + "'";
            // An agent is warped through its own call, so that it re-plans from there and does not walk
            // back to where it was.
            if (auto* agent = o->getComponent<platform::NavAgent>())
                agent->warp(step.to);
            else
                o->setPosition(step.to);
            return "";
        }
        // Nothing is held up here: later steps go by their own `at`, and `seconds` only shows in
        // the trace.
        case StepKind::Wait:
            return "";
        case StepKind::Press: {
            platform::UiResult pressed = engine.ui().press(step.operation, step.button);
            return pressed ? "" : pressed.reason;
        }
        case StepKind::Drag: {
            platform::Joystick* stick = engine.ui().shownJoystick();
            if (!stick) return "no joystick is shown";
            if (!stick->usable()) return "the shown joystick is not interactable";
            // At the rim means past it, as Shift does with the keys: the knob stops there, atRim holds.
            const platform::Vec2 d = step.rim ? glm::normalize(step.direction) * 2.f : step.direction;
            // The direction is a fraction of the stick's range. With a range of 50, (0, 0.5) drags
            // by (0, 25); with rim it is first made (0, 2) and drags by (0, 100), twice the range.
            // A rim drag needs a direction other than zero, since normalizing divides by its
            // length.
            stick->drag(d * stick->movementRange);
            return "";
        }
        case StepKind::Release: {
            platform::Joystick* stick = engine.ui().shownJoystick();
            if (!stick) return "no joystick is shown";
            // Unlike a drag this does not ask usable(), so a stick that has stopped being
            // interactable meanwhile can still be let go.
            stick->release();
            return "";
        }
        case StepKind::Back:
            // Down and up before the next frame: the back key reads as gone down for that one frame.
            engine.input().keyDown(platform::Key::Escape);
            engine.input().keyUp(platform::Key::Escape);
            return "";
        case StepKind::Type: {
            platform::InputField* field = engine.ui().findInputField(step.field);
            if (!field) return "no shown input field is named '" + step.field + "'";
            if (!field->usable()) return "the input field '" + step.field + "' is not interactable";
            field->focus();
            // Emptied first, so the step's text replaces what the field held. The edit is ended
            // before the result is looked at, so a refused text does not leave the field in the
            // middle of an edit.
            field->setText("");
            const bool all = field->type(step.text);
            field->endEdit();
            if (!all)
                return "the input field '" + step.field + "' refused some of the text; it holds '" +
                       field->text() + "'";
            return "";
        }
        case StepKind::Inspect:
            // Recorded while the step is being performed, so in the trace the view comes just
            // before the step's own event.
            engine_.trace().record(events::kInspect, [&] { return inspect(); });
            return "";
        case StepKind::Bot: {
            if (!botMaker_) return "this program has no bot";
            // The bot playing goes on undisturbed and the new step fails. Steps run before the
            // bot's move, so this also holds for a step due in the very frame in which the earlier
            // bot's time runs out.
            if (bot_) return "the bot of step " + std::to_string(botStep_) + " is still playing";
            bot_ = botMaker_();
            botStep_ = step.number;
            botFrom_ = step.at;
            // Counted from the step's planned time, not from the frame that carried it out. The
            // first move follows in the same betweenFrames() call, once the due steps are done.
            botUntil_ = step.at + step.seconds;
            return "";
        }
        case StepKind::Set:
            if (!explorerSetter_) return "this program has no explorer to set";
            return explorerSetter_(step.health, step.fuel);
        case StepKind::Screenshot: {
            // Without a picture to take (headless) the step is noted and the run goes on as it would.
            std::string problem = shoot ? shoot(step.file) : "";
            // Without a taker `taken` is false but the problem stays empty, so the step counts as
            // ok and does not fail a strict scenario.
            event["taken"] = shoot && problem.empty();
            return problem;
        }
    }
    return "unknown step";
}

json ScenarioRunner::inspect() const {
    platform::Engine& engine = engine_;
    json view = {{"interface", platform::UiSnapshot::interface(engine.ui())}, {"world", json::object()}};
    json& world = view["world"];
    if (const platform::Camera* camera = engine.mainCamera()) {
        const platform::Vec3 at = camera->object().position();
        world["camera"] = {{"position", {at.x, at.y, at.z}}};
    } else {
        // An explicit null keeps the key in the view, so a reader can tell that there is no main
        // camera.
        world["camera"] = nullptr;
    }
    world["lights"] = json::array();
    for (const platform::Light* light : platform::RenderWorld::of(engine).lights())
        world["lights"].push_back({{"object", light->object().name()}, {"intensity", light->intensity}});
    // Called last, so that the game adds to a finished view and can also change what is in it.
    if (inspector_) inspector_(view);
    return view;
}

json ScenarioRunner::snapshot(int failedSteps) const {
    platform::Engine& engine = engine_;
    json watched = json::object();
    // Later events overwrite earlier ones, leaving the last value recorded under each name. This
    // reads the events held in memory, which is why start() turns keeping them on even when a
    // trace file is written.
    for (const auto& e : engine_.trace().events())
        if (e.kind == platform::events::kWatch.name && e.data.contains("name"))
            watched[e.data["name"].get<std::string>()] = e.data["value"];
    json snap = {{"time", engine.time().time()},
                 {"frame", engine.frameCount()},
                 {"scene", engine.scenes().activeSceneName()},
                 {"failedSteps", failedSteps},
                 {"quit", engine.application().quitRequested()},
                 {"preferences", engine.preferences().values()},
                 {"watched", watched}};
    // Parts are read in the order they were added, and one named like an entry above replaces it.
    // `inspect` is written after them, so a part cannot take that name.
    for (const auto& [name, read] : parts_) snap[name] = read();
    snap["inspect"] = inspect();
    return snap;
}

ScenarioResult ScenarioRunner::run(const Scenario& scenario, const std::string& tracePath,
                                   const std::string& saveDir) {
    // betweenFrames() comes first, so steps at time 0 are done before the first frame. When
    // start() refuses, no frame runs and finish() just hands back the error.
    if (start(scenario, tracePath, saveDir))
        while (betweenFrames()) engine_.frame(frameTime_);
    return finish();
}

bool ScenarioRunner::start(const Scenario& scenario, const std::string& tracePath,
                           const std::string& saveDir) {
    platform::Engine& engine = engine_;
    const platform::Engine::Scope scope(engine);  // what the start logs goes to this run's trace
    // A copy, so the caller's scenario need not outlive this call; betweenFrames() and finish()
    // read this one.
    scenario_ = scenario;
    result_ = ScenarioResult{};
    next_ = 0;
    bot_ = nullptr;
    started_ = false;
    over_ = false;
    auto refuse = [&](std::string message) {
        result_.exitStatus = kExitBadInput;
        result_.error = std::move(message);
        return false;
    };

    if (scenario.level && !levelStarter_)
        return refuse(
            "field 'level': starting in a level comes with the game; this build starts scenes only");
    // A level takes precedence: with one given, the scene name is not even checked. Both checks
    // come before the preferences and the trace are touched.
    if (!scenario.level && !engine.scenes().hasScene(scenario.scene))
        return refuse("field 'scene': unknown scene '" + scenario.scene + "'");

    if (!saveDir.empty() && !engine.preferences().open(saveDir))
        return refuse("cannot use the save folder " + saveDir);

    Trace& trace = engine_.trace();
    trace.closeFile();
    trace.clear();
    trace.setKeepInMemory(true);
    trace.setClock(engine.time().time(), engine.frameCount());
    if (!tracePath.empty() && !trace.openFile(tracePath))
        return refuse("cannot write the trace to " + tracePath);

    json start = {{"timeLimit", scenario.timeLimit},
                  {"frameTime", frameTime_},
                  {"steps", scenario.steps.size()},
                  {"strict", scenario.strict}};
    if (scenario.level)
        start["level"] = *scenario.level;
    else
        start["scene"] = scenario.scene;
    if (scenario.explorer) start["explorer"] = *scenario.explorer;
    if (scenario.ads) start["ads"] = *scenario.ads;
    // Recorded ahead of the settings and the loading below, so that it heads the trace and
    // whatever those record follows it.
    trace.record(events::kScenario, [&] { return start; });

    // Preferences and ad settings go in before the level or scene is brought up, so that its
    // objects find them in place when they start.
    for (const auto& [key, value] : scenario.preferences) engine.preferences().setInt(key, value);
    if (scenario.ads) {
        // Checked when the scenario was read; the networks read their settings at every call.
        std::string problem;
        engine.adNetworks().settings().readJson(*scenario.ads, problem);
    }

    if (scenario.level) {
        std::string error;
        if (!levelStarter_(*scenario.level, scenario.explorer.value_or(""), error)) {
            // finish() returns at once for a run that did not start, so the file has to be closed
            // here.
            trace.closeFile();
            return refuse(error);
        }
    } else {
        // The starting scene goes live before the first frame, at game time 0.
        engine.scenes().loadScene(scenario.scene);
        engine.scenes().endOfFrame();
    }
    // Taken after loading, so a slow load does not use up the real time that betweenFrames()
    // allows.
    realStart_ = engine.time().realSeconds();
    started_ = true;
    return true;
}

bool ScenarioRunner::betweenFrames(const ScreenshotTaker& shoot) {
    if (!started_ || over_) return false;
    platform::Engine& engine = engine_;
    const platform::Engine::Scope scope(engine);
    Trace& trace = engine_.trace();
    const double tolerance = platform::Time::kClockTolerance;
    const double now = engine.time().time();
    // The steps must be in order of time, as one that is not yet due holds back those behind it.
    // With frames of 0.5 and steps at 0.6, 0.9 and 1.2, the first two run at 1.0 and the third at
    // 1.5. The tolerance is for rounding: 0.1 added ten times gives 0.9999999999999999, which
    // would miss a step at 1.0 by a frame.
    while (next_ < scenario_.steps.size() && scenario_.steps[next_].at <= now + tolerance) {
        const ScenarioStep& step = scenario_.steps[next_++];
        json event = describe(step);
        std::string problem = perform(step, shoot, event);
        event["ok"] = problem.empty();
        if (!problem.empty()) {
            event["problem"] = problem;
            // A failed step is counted and logged but neither repeated nor a reason to stop;
            // finish() weighs the count if the scenario is strict.
            ++result_.failedSteps;
            platform::Log::line("scenario step " + std::to_string(step.number) + " (" +
                                stepKindName(step.kind) + "): " + problem);
        }
        trace.record(events::kStep, [&] { return event; });
    }
    if (bot_) botMoves(now);
    // Tested after the steps and the bot's move, so a step due exactly at the time limit is still
    // carried out and a quit they request ends the run without another frame.
    if (now + tolerance >= scenario_.timeLimit || engine.application().quitRequested()) over_ = true;
    // A game that stops its clock still ends: after ten time limits of real time.
    else if (engine.time().realSeconds() - realStart_ > 10 * scenario_.timeLimit) {
        // Only elapsed real time is measured: with a limit of 30 the run ends here after 300 real
        // seconds, even if the game clock is still creeping on.
        platform::Log::line("scenario: the game clock stands still; ending the run");
        over_ = true;
    }
    return !over_;
}

void ScenarioRunner::botMoves(double now) {
    const bool timeUp = now + platform::Time::kClockTolerance >= botUntil_;
    // Once the time is up the bot is not asked for another move. With frames of 0.5, a step at 1.2
    // for 1 second starts at 1.5, moves then and at 2.0, and ends at 2.5, as 2.2 has passed;
    // playedFor is 1.3.
    if (!timeUp && bot_()) return;
    bot_ = nullptr;
    // A bot stopped in mid-level leaves the explorer standing, not running on with the stick held.
    if (timeUp)
        if (platform::Joystick* stick = engine_.ui().shownJoystick()) stick->release();
    engine_.trace().record(events::kBot, [&] {
        return json{{"step", botStep_}, {"playedFor", now - botFrom_}, {"timeUp", timeUp}};
    });
}

ScenarioResult ScenarioRunner::finish() {
    // Covers a refused start and a second call alike: both get the stored result, and no second
    // snapshot is recorded.
    if (!started_) return result_;
    started_ = false;
    const platform::Engine::Scope scope(engine_);
    Trace& trace = engine_.trace();
    result_.snapshot = snapshot(result_.failedSteps);
    // In the trace the frame is the line's own.
    json traced = result_.snapshot;
    traced.erase("frame");
    trace.record(events::kSnapshot, [&] { return std::move(traced); });
    trace.closeFile();
    // Strictness changes only the exit status; the error text stays empty, as the run did start.
    if (scenario_.strict && result_.failedSteps > 0) result_.exitStatus = kExitStepFailed;
    return result_;
}

}  // namespace headless
