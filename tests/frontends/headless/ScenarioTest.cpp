// Scenario files: every malformed one is refused with the step and the field named; a valid one is
// played on a tiny scene with its steps at their game times, and strict scenarios fail on steps that
// cannot be carried out.
#include <gtest/gtest.h>

#include <string>

#include "frontends/headless/HeadlessRunner.h"
#include "frontends/headless/Scenario.h"
#include "frontends/headless/ScenarioRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"

using namespace headless;
using nlohmann::json;

namespace {

// One row of the table. `name` becomes the suffix of the test's name, so it has to be unique and
// made of letters, digits or underscores.
struct Malformed {
    const char* name;
    const char* document;
    // Looked for inside the error, not compared with the whole of it, so a row can stop before a
    // part it does not pin: SetHealthNegative leaves out the upper bound.
    const char* message;
};

class ScenarioMalformed : public testing::TestWithParam<Malformed> {};

// The documents have to be well-formed JSON, because json::parse throws on a syntax error before
// the scenario reader sees anything. What is tested is the shape of the content.
TEST_P(ScenarioMalformed, IsRefusedWithTheStepAndFieldNamed) {
    Scenario s;
    std::string error;
    EXPECT_FALSE(Scenario::fromJson(json::parse(GetParam().document), s, error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << "message was: " << error;
}

// Messages count steps from 1: in AtNotANumber two good steps come first, so the bad one is step
// 3. Some rows also pin which complaint wins. MisspeltField has no 'timeLimit' either, yet the
// unknown name is what gets reported, and UnknownStepField does the same for a 'drag' step.
// WaitPastLimit shows that waits add up: 4 s and 2 s reach 6 s, past the limit of 5 s.
// ScreenshotBeforeAnyFrame gives no 'at', which puts the step at 0, before there is a picture to
// take.
INSTANTIATE_TEST_SUITE_P(
    Table, ScenarioMalformed,
    testing::Values(
        Malformed{"NoTimeLimit", R"({"scene": "A"})", "field 'timeLimit' is missing"},
        Malformed{"NoScene", R"({"timeLimit": 5})", "field 'scene' is missing"},
        Malformed{"TimeLimitNotANumber", R"({"scene": "A", "timeLimit": "long"})",
                  "field 'timeLimit' must be a number"},
        Malformed{"TimeLimitZero", R"({"scene": "A", "timeLimit": 0})",
                  "field 'timeLimit' must be a positive number"},
        Malformed{"MisspeltField", R"({"scene": "A", "timelimit": 5})",
                  "field 'timelimit' is not a field of a scenario"},
        Malformed{"PreferenceNotInteger",
                  R"({"scene": "A", "timeLimit": 5, "preferences": {"CoinsInHand": 1.5}})",
                  "field 'preferences.CoinsInHand' must be a 32-bit integer"},
        Malformed{"StepsNotAnArray", R"({"scene": "A", "timeLimit": 5, "steps": {}})",
                  "field 'steps' must be an array"},
        Malformed{
            "AtNotANumber",
            R"({"scene": "A", "timeLimit": 5, "steps": [{"do": "back"}, {"do": "back"}, {"at": "soon", "do": "back"}]})",
            "step 3: field 'at' must be a number"},
        Malformed{"NoKind", R"({"scene": "A", "timeLimit": 5, "steps": [{"at": 1}]})",
                  "step 1: field 'do' is missing"},
        Malformed{"UnknownKind", R"({"scene": "A", "timeLimit": 5, "steps": [{"do": "jump"}]})",
                  "step 1: field 'do': unknown step kind 'jump'"},
        Malformed{"PressWithoutOperation",
                  R"({"scene": "A", "timeLimit": 5, "steps": [{"do": "back"}, {"do": "press"}]})",
                  "step 2: field 'operation' is missing"},
        Malformed{"DirectionTooShort",
                  R"({"scene": "A", "timeLimit": 5, "steps": [{"do": "drag", "direction": [1]}]})",
                  "step 1: field 'direction' must be an array of 2 numbers"},
        Malformed{"UnknownStepField",
                  R"({"scene": "A", "timeLimit": 5, "steps": [{"do": "drag", "dir": [1, 0]}]})",
                  "step 1: field 'dir' is not a field of a 'drag' step"},
        Malformed{
            "RimWithoutDirection",
            R"({"scene": "A", "timeLimit": 5, "steps": [{"do": "drag", "direction": [0, 0], "rim": true}]})",
            "step 1: field 'direction' must not be [0, 0]"},
        Malformed{
            "TextNotAString",
            R"({"scene": "A", "timeLimit": 5, "steps": [{"do": "type", "field": "Amount", "text": 12}]})",
            "step 1: field 'text' must be a string"},
        Malformed{"WarpWithoutTarget",
                  R"({"scene": "A", "timeLimit": 5, "steps": [{"do": "warp", "to": [0, 0, 0]}]})",
                  "step 1: a 'warp' step needs exactly one of the fields 'object' (a name) and 'tag'"},
        Malformed{
            "AtGoesBack",
            R"({"scene": "A", "timeLimit": 5, "steps": [{"at": 2, "do": "back"}, {"at": 1, "do": "back"}]})",
            "step 2: field 'at' (1 s) is earlier than the step before it (2 s)"},
        Malformed{"AtAfterLimit", R"({"scene": "A", "timeLimit": 5, "steps": [{"at": 6, "do": "back"}]})",
                  "step 1: field 'at' (6 s) is after the time limit (5 s)"},
        Malformed{
            "ScreenshotNotAPng",
            R"({"scene": "A", "timeLimit": 5, "steps": [{"at": 1, "do": "screenshot", "file": "grid.jpg"}]})",
            "step 1: field 'file' must name a PNG file"},
        Malformed{"ScreenshotBeforeAnyFrame",
                  R"({"scene": "A", "timeLimit": 5, "steps": [{"do": "screenshot", "file": "a.png"}]})",
                  "step 1: field 'at' must be after 0 for a screenshot"},
        Malformed{"BotWithoutSeconds", R"({"scene": "A", "timeLimit": 5, "steps": [{"do": "bot"}]})",
                  "step 1: field 'seconds' is missing"},
        Malformed{"BotForNoTime", R"({"scene": "A", "timeLimit": 5, "steps": [{"do": "bot", "seconds": 0}]})",
                  "step 1: field 'seconds' must be more than 0"},
        Malformed{"SetNothing", R"({"scene": "A", "timeLimit": 5, "steps": [{"do": "set"}]})",
                  "step 1: a 'set' step needs at least one of the fields 'health' and 'fuel'"},
        Malformed{"SetFuelNotWhole",
                  R"({"scene": "A", "timeLimit": 5, "steps": [{"do": "set", "fuel": 2.5}]})",
                  "step 1: field 'fuel' must be an integer"},
        Malformed{"SetHealthNegative",
                  R"({"scene": "A", "timeLimit": 5, "steps": [{"do": "set", "health": -1}]})",
                  "step 1: field 'health' must be between 0 and"},
        Malformed{
            "WaitPastLimit",
            R"({"scene": "A", "timeLimit": 5, "steps": [{"do": "wait", "seconds": 4}, {"do": "wait", "seconds": 2}]})",
            "step 2: field 'seconds' reaches 6 s, after the time limit (5 s)"}),
    [](const testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

// A tiny scene: one crate tagged "Player".
class ScenarioRun : public testing::Test {
  protected:
    // Registers the scene without loading it; each test names the scene in its own document.
    void SetUp() override {
        platform::Log::setQuiet(true);
        engine.scenes().registerScene("Tiny", [](platform::SceneBuild& b) {
            b.engine().createObject("Crate").setTag(platform::Tag("Player"));
        });
    }
    // The quiet flag is static and shared by the whole process, so it is put back for the tests
    // that follow.
    void TearDown() override { platform::Log::setQuiet(false); }
    // For documents that are meant to be valid. It returns a value, so it cannot use ASSERT: after
    // a failure the test goes on with whatever was filled in.
    Scenario parse(const char* text) {
        Scenario s;
        std::string error;
        EXPECT_TRUE(Scenario::fromJson(json::parse(text), s, error)) << error;
        return s;
    }
    // Finds the event of this kind at `index`, counted from 0, or null when there are fewer. The
    // index only goes down on a matching kind, because && stops before the decrement otherwise.
    // For event("step", 1) the first step lowers the index from 1 to 0 and the second one is
    // returned. The pointer leads into the trace's own list, so look the event up again after
    // another run.
    const platform::TraceEvent* event(const std::string& kind, int index = 0) {
        for (const auto& e : engine.trace().events())
            if (e.kind == kind && index-- == 0) return &e;
        return nullptr;
    }
    // The order of these three matters: the runner is built on the engine and the scenarios on the
    // runner, and they are destroyed in reverse.
    platform::Engine engine;
    HeadlessRunner runner{engine};
    ScenarioRunner scenarios{runner};
};

TEST_F(ScenarioRun, StepsHappenAtTheirGameTimeAndTheRunEndsWithASnapshot) {
    // The warp has no 'at' of its own; the wait before it moves it to 0.5 s. The run still goes on
    // to the time limit, so 1 s gives 60 frames in all.
    ScenarioResult r = scenarios.run(parse(R"({"scene": "Tiny", "timeLimit": 1, "steps": [
        {"do": "wait", "seconds": 0.5}, {"do": "warp", "tag": "Player", "to": [1, 2, 3]}]})"));
    EXPECT_EQ(r.exitStatus, kExitOk);
    ASSERT_TRUE(event("step", 1));
    EXPECT_EQ(event("step", 1)->frame, 30u);  // 30 frames of 1/60 s reach 0.5 s
    EXPECT_EQ(engine.findTagged(platform::Tag("Player"))->position(), platform::Vec3(1, 2, 3));
    EXPECT_EQ(engine.frameCount(), 60u);
    const auto& events = engine.trace().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, "snapshot");
    EXPECT_EQ(events.back().data["scene"], "Tiny");
    // The traced snapshot is the run's, its frame being the line's own.
    nlohmann::json traced = events.back().data;
    EXPECT_FALSE(traced.contains("frame"));
    EXPECT_EQ(events.back().frame, r.snapshot["frame"]);
    // With the frame added back the two can be compared as whole objects, so a field that is in
    // only one of them fails the test.
    traced["frame"] = events.back().frame;
    EXPECT_EQ(r.snapshot, traced);
}

// The step fails and is counted in both rounds, with the same problem recorded. `strict` only
// decides whether that failure reaches the exit status.
TEST_F(ScenarioRun, AStepThatCannotBeDoneFailsTheRunOnlyWhenStrict) {
    for (bool strict : {false, true}) {
        std::string text = std::string(R"({"scene": "Tiny", "timeLimit": 0.1, "strict": )") +
                           (strict ? "true" : "false") +
                           R"(, "steps": [{"do": "warp", "object": "Ghost", "to": [0, 0, 0]}]})";
        ScenarioResult r = scenarios.run(parse(text.c_str()));
        EXPECT_EQ(r.exitStatus, strict ? kExitStepFailed : kExitOk);
        EXPECT_EQ(r.failedSteps, 1);
        ASSERT_TRUE(event("step"));
        EXPECT_EQ(event("step")->data["ok"], false);
        EXPECT_EQ(event("step")->data["problem"], "no active object is named 'Ghost'");
    }
}

// At 60 frames a second the two pictures fall on frames 15 and 18 (0.25 and 0.3 times 60), and the
// run ends after frame 30. Shared by the next two tests, which differ in who runs the frames.
const char* kTwoShots = R"({"scene": "Tiny", "timeLimit": 0.5, "steps": [
    {"at": 0.25, "do": "screenshot", "file": "a.png"}, {"at": 0.3, "do": "screenshot", "file": "b.png"}]})";

// Shows the calls a front end with its own loop makes in place of run(): start() once,
// betweenFrames() before each frame until it returns false, then finish() for the result.
TEST_F(ScenarioRun, AFrontEndThatRunsTheFramesGetsTheStepsAndTheScreenshotsBetweenThem) {
    std::vector<std::pair<std::string, uint64_t>> shots;
    // The contract of this callback: an empty string means the picture was taken, and other text
    // is the problem that the step records. The second picture fails on purpose.
    auto shoot = [&](const std::string& file) {
        shots.emplace_back(file, engine.frameCount());
        return file == "b.png" ? std::string("the disk is full") : std::string();
    };
    ASSERT_TRUE(scenarios.start(parse(kTwoShots)));
    int frames = 0;
    // Carries out the steps that are due, then tells whether another frame is wanted. The frame
    // has to be run here, with the same 1/60 s that the step times are reckoned in.
    while (scenarios.betweenFrames(shoot)) {
        engine.frame(1.0 / 60);
        ++frames;
    }
    EXPECT_TRUE(scenarios.over());
    ScenarioResult r = scenarios.finish();
    // The picture is of the first frame whose clock reaches the step's time, as with any other step.
    EXPECT_EQ(shots, (std::vector<std::pair<std::string, uint64_t>>{{"a.png", 15}, {"b.png", 18}}));
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(r.failedSteps, 1);
    ASSERT_TRUE(event("step", 1));
    EXPECT_EQ(event("step", 0)->data["taken"], true);
    EXPECT_EQ(event("step", 1)->data["taken"], false);
    EXPECT_EQ(event("step", 1)->data["problem"], "the disk is full");
    EXPECT_EQ(r.snapshot["frame"], 30);
}

// run() is given no way to take pictures, so the steps succeed with "taken" false. A scenario with
// screenshots can thus be played by both front ends, and the window's test drops "taken" before it
// compares their traces.
TEST_F(ScenarioRun, HeadlessAScreenshotIsNotedAndTheRunGoesOn) {
    ScenarioResult r = scenarios.run(parse(kTwoShots));
    EXPECT_EQ(r.failedSteps, 0);
    ASSERT_TRUE(event("step", 1));
    for (int i : {0, 1}) {
        EXPECT_EQ(event("step", i)->data["ok"], true);
        EXPECT_EQ(event("step", i)->data["taken"], false);
    }
}

// The document itself parses, as parse() checks: whether a scene exists is only known to the
// engine, so this is refused by the run and not by the reader.
TEST_F(ScenarioRun, AnUnknownSceneIsRefusedBeforeAnyFrame) {
    ScenarioResult r = scenarios.run(parse(R"({"scene": "Nowhere", "timeLimit": 1})"));
    EXPECT_EQ(r.exitStatus, kExitBadInput);
    EXPECT_EQ(r.error, "field 'scene': unknown scene 'Nowhere'");
    EXPECT_EQ(engine.frameCount(), 0u);
}

}  // namespace

namespace {

// What a player's hands did, as the game sees it in its frames: the joystick's axes and rim, the back
// key, the field's text and the clicks of a button bound to "Go".
constexpr platform::TraceKind kProbe{"probe"};

// Sits on the canvas and writes a trace event whenever what it sees differs from the frame before,
// so a test can compare a short list of states and not one entry per frame.
class Probe : public platform::ComponentOf<Probe> {
  public:
    // Both references are used in update() without a check, so the scene's builder has to set them
    // before the first frame.
    platform::Ref<platform::Joystick> stick;
    platform::Ref<platform::InputField> field;
    int clicks = 0;
    Probe() { setTicks(platform::tick::kUpdate); }
    void Go() { ++clicks; }
    void update() override {
        json now = {{"h", stick->horizontal()}, {"v", stick->vertical()},
                    {"rim", stick->atRim()},    {"back", engine().input().backKeyDown()},
                    {"text", field->text()},    {"clicks", clicks}};
        // Only changes are recorded. A key that is down for one frame therefore gives two events,
        // one when it goes down and one when it is up again.
        if (now != last_) engine().trace().record(kProbe, [&] { return now; });
        last_ = now;
    }

  private:
    // Starts as a null value, which equals no state, so the first update always records the
    // initial one.
    json last_;
};

class ScenarioInterface : public ScenarioRun {
  protected:
    void SetUp() override {
        // The base comes first: it quiets the log and registers the "Tiny" scene, and this class
        // only adds to that.
        ScenarioRun::SetUp();
        engine.scenes().registerScene("Pad", [](platform::SceneBuild& b) {
            platform::Engine& e = b.engine();
            platform::Object& canvas = e.createObject("Canvas");
            canvas.addComponent<platform::Canvas>();
            Probe& probe = canvas.addComponent<Probe>();
            // The return type is spelt out because a lambda would otherwise deduce a plain Object
            // and drop the reference.
            auto place = [&](const char* name, platform::Vec2 anchor) -> platform::Object& {
                platform::Object& o = e.ui().createElement(name, &canvas);
                o.getComponent<platform::UiRect>()->place(anchor, {200, 100});
                return o;
            };
            probe.stick = &place("Stick", {0.2f, 0.2f}).addComponent<platform::Joystick>();
            platform::InputField& field = place("Amount", {0.5f, 0.8f}).addComponent<platform::InputField>();
            // This is what turns away the "x" when the test types "-12x".
            field.validation = platform::InputField::Validation::Integer;
            probe.field = &field;
            platform::Object& go = place("GoBtn", {0.8f, 0.2f});
            go.addComponent<platform::Image>();
            // The name given here is what a 'press' step looks for in its 'operation', and the
            // click ends up in Probe::Go.
            go.addComponent<platform::Button>().bind("Go", probe, &Probe::Go);
        });
    }
    std::vector<json> probes() {
        std::vector<json> out;
        for (const auto& e : engine.trace().events())
            if (e.kind == "probe") out.push_back(e.data);
        return out;
    }
};

// Seven steps lead to eight recorded states. The first is the scene at rest, and each of the first
// five steps adds one. The press of "Stop" finds nothing bound and adds none, while the back key
// adds two, down and up again. The steps are 0.1 s apart, so each one's effect is seen in a frame
// of its own before the next.
TEST_F(ScenarioInterface, StepsReachTheWidgetsAsAPlayersHandsWould) {
    ScenarioResult r = scenarios.run(parse(R"({"scene": "Pad", "timeLimit": 1, "steps": [
        {"at": 0.1, "do": "drag", "direction": [0.5, 0]},
        {"at": 0.2, "do": "drag", "direction": [0, -1], "rim": true},
        {"at": 0.3, "do": "release"},
        {"at": 0.4, "do": "type", "field": "Amount", "text": "-12x"},
        {"at": 0.5, "do": "press", "operation": "Go"},
        {"at": 0.6, "do": "press", "operation": "Stop"},
        {"at": 0.7, "do": "back"}]})"));
    EXPECT_EQ(r.failedSteps, 2);  // the refused "x" and the unbound "Stop"
    std::vector<json> seen = probes();
    // The axis values used here (0, 0.5 and -1) are exact in floating point, so the states can be
    // compared without a tolerance.
    auto state = [](float h, float v, bool rim, bool back, const char* text, int clicks) {
        return json{{"h", h}, {"v", v}, {"rim", rim}, {"back", back}, {"text", text}, {"clicks", clicks}};
    };
    std::vector<json> expected = {state(0, 0, false, false, "", 0),    state(0.5f, 0, false, false, "", 0),
                                  state(0, -1, true, false, "", 0),    state(0, 0, false, false, "", 0),
                                  state(0, 0, false, false, "-12", 0), state(0, 0, false, false, "-12", 1),
                                  state(0, 0, false, true, "-12", 1),  state(0, 0, false, false, "-12", 1)};
    EXPECT_EQ(seen, expected);
    // Event indexes count from 0, so 3 is the fourth step, the typed one. It counts as failed
    // although the field kept the "-12" that it accepted.
    ASSERT_TRUE(event("step", 3));
    EXPECT_NE(event("step", 3)->data["problem"].get<std::string>().find("refused some of the text"),
              std::string::npos);
    // Index 5 is the press of "Stop", which no button is bound to.
    ASSERT_TRUE(event("step", 5));
    EXPECT_EQ(event("step", 5)->data["ok"], false);
}

}  // namespace

namespace {

// A canvas with a button half under a panel, a second one in the clear, a caption, a bar and a lamp.
void buildCovered(platform::SceneBuild& b) {
    platform::Engine& e = b.engine();
    platform::Object& canvas = e.createObject("Canvas");
    canvas.addComponent<platform::Canvas>();
    // Takes the parent as an argument so that the caption can go inside the panel. The view names
    // objects by that path, as in "Canvas/Panel/Caption".
    auto place = [&](const char* name, platform::Object& parent, platform::Vec2 anchor) -> platform::Object& {
        platform::Object& o = e.ui().createElement(name, &parent);
        o.getComponent<platform::UiRect>()->place(anchor, {200, 100});
        return o;
    };
    // Hidden and Panel get the same anchor and the same size, so their rects coincide. Which one a
    // press reaches is decided by the drawing order alone.
    platform::Object& hidden = place("Hidden", canvas, {0.3f, 0.5f});
    hidden.addComponent<platform::Image>().sprite = "button";
    // The operation does nothing, but the binding gives the button a name that the view can report
    // and a press can ask for.
    hidden.addComponent<platform::Button>().bind("Go", [] {});
    platform::Object& panel = place("Panel", canvas, {0.3f, 0.5f});  // drawn later: on top
    panel.addComponent<platform::Image>().sprite = "panel";
    platform::Object& open = place("Open", canvas, {0.8f, 0.5f});
    platform::Button& stay = open.addComponent<platform::Button>();
    stay.bind("Stay", [] {});
    // Open lies in the clear but takes no press, the opposite of Hidden, so the test can tell
    // "interactable" and "covered" apart.
    stay.interactable = false;
    place("Caption", panel, {0.5f, 0.5f}).addComponent<platform::Text>().text = "Go on";
    platform::Slider& bar = place("Bar", canvas, {0.5f, 0.1f}).addComponent<platform::Slider>();
    bar.setMaxValue(120);
    bar.setValue(80);
    e.createObject("Lamp").addComponent<platform::Light>(platform::Light::Kind::Point,
                                                         platform::Color{1, 1, 1, 1}, 2.5f);
}

}  // namespace

// The inspect step records the interface as a player sees it (a button under a panel is covered, one
// that takes no press says so) and the lights, with the game's own part added by its inspector; the
// snapshot ends with the same view.
TEST_F(ScenarioRun, AnInspectStepRecordsWhatAPlayerSees) {
    engine.scenes().registerScene("Covered", &buildCovered);
    engine.trace().setKeepInMemory(true);
    // The inspector is handed the view by reference and adds to it in place. Its part then has to
    // turn up in the traced event and in the snapshot alike.
    scenarios.setInspector([](json& view) { view["world"]["game"] = "its own part"; });
    ScenarioResult r = scenarios.run(parse(R"({"scene": "Covered", "timeLimit": 0.5, "steps": [
        {"at": 0.1, "do": "inspect"}]})"));
    ASSERT_EQ(r.failedSteps, 0);
    const platform::TraceEvent* seen = event("inspect");
    ASSERT_TRUE(seen);
    const json& ui = seen->data["interface"];
    // The json library reads a braced list of pairs that start with a string as an object, and the
    // outer braces make the array around it. The panel is missing from this list because it has an
    // image but no button.
    EXPECT_EQ(
        ui["buttons"],
        (json{{{"object", "Canvas/Hidden"}, {"operation", "Go"}, {"interactable", true}, {"covered", true}},
              {{"object", "Canvas/Open"},
               {"operation", "Stay"},
               {"interactable", false},
               {"covered", false}}}));
    EXPECT_EQ(ui["texts"], (json{{{"object", "Canvas/Panel/Caption"}, {"text", "Go on"}}}));
    EXPECT_EQ(ui["images"], (json{{{"object", "Canvas/Hidden"}, {"sprite", "button"}},
                                  {{"object", "Canvas/Panel"}, {"sprite", "panel"}}}));
    EXPECT_EQ(ui["sliders"], (json{{{"object", "Canvas/Bar"}, {"value", 80.f}, {"max", 120.f}}}));
    EXPECT_EQ(seen->data["world"]["lights"], (json{{{"object", "Lamp"}, {"intensity", 2.5f}}}));
    // The scene creates no camera, and the view says so with a null.
    EXPECT_EQ(seen->data["world"]["camera"], nullptr);
    EXPECT_EQ(seen->data["world"]["game"], "its own part");
    // The press the view says is covered is refused the same way.
    EXPECT_FALSE(engine.ui().press("Go"));
    // The two views are equal only because nothing in this scene changes between the inspect step
    // at 0.1 s and the end of the run at 0.5 s.
    EXPECT_EQ(r.snapshot["inspect"], seen->data);
}

// A stand-in for the game's bot: it notes the frames it moves after and is done after `doneAfter` moves.
struct FakeBot {
    // Counts the bots made over the whole test, while `frames` starts again with each one.
    int made = 0;
    // Far more moves than a run here has frames (60 at most), so by default the bot plays until
    // its time or the run ends.
    int doneAfter = 1000;
    std::vector<uint64_t> frames;  // of the bot made last
    // Gives the runner the function it calls after each frame: true means the bot plays on, false
    // that it is done. With doneAfter at 3 the first two calls return true and the third returns
    // false. The function captures `this` and the engine, so both have to be alive while the
    // scenario runs.
    ScenarioRunner::BotMove make(platform::Engine& engine) {
        ++made;
        frames.clear();
        return [this, &engine] {
            frames.push_back(engine.frameCount());
            return static_cast<int>(frames.size()) < doneAfter;
        };
    }
};

// The game's bot plays alongside the steps: from its step, once after every frame, until its time is up
// or it is done; the steps after it keep their own times.
TEST_F(ScenarioRun, ABotStepHandsTheControlsToTheBotForAWhile) {
    FakeBot bot;
    // The maker is called once for each bot step that starts, which is why `made` ends at 2.
    scenarios.setBotMaker([&] { return bot.make(engine); });
    // In frames, the first bot starts at 15, the warp comes at 18 and the second bot starts at 36.
    // The last step's 5 s run past the time limit of 1 s, which a 'bot' step may do, while a
    // 'wait' that long would be refused.
    ScenarioResult r = scenarios.run(parse(R"({"scene": "Tiny", "timeLimit": 1, "strict": true, "steps": [
        {"at": 0.25, "do": "bot", "seconds": 0.25}, {"at": 0.3, "do": "warp", "tag": "Player", "to": [1, 0, 0]},
        {"at": 0.6, "do": "bot", "seconds": 5}]})"));
    // The scenario is strict, so this status also says that no step failed, the warp during the
    // bot's turn included.
    EXPECT_EQ(r.exitStatus, kExitOk);
    EXPECT_EQ(bot.made, 2);
    // The first played after frames 15 to 29 (0.25 s up to 0.5 s), the warp came at its time meanwhile.
    ASSERT_TRUE(event("bot"));
    // 15 frames after it started, which is its 0.25 s. The time played is compared with a small
    // tolerance.
    EXPECT_EQ(event("bot")->frame, 30u);
    EXPECT_EQ(event("bot")->data["timeUp"], true);
    EXPECT_NEAR(event("bot")->data["playedFor"].get<double>(), 0.25, 1e-6);
    EXPECT_EQ(event("step", 1)->frame, 18u);
    // The second still played at the end of the run, which came before its time was up.
    EXPECT_EQ(bot.frames.front(), 36u);
    EXPECT_EQ(bot.frames.back(), 60u);
    EXPECT_EQ(event("bot", 1), nullptr);
}

TEST_F(ScenarioRun, ABotThatIsDoneHandsBackAtOnce) {
    FakeBot bot;
    // Its step allows 0.5 s, up to frame 45, but the third move at frame 17 ends it.
    bot.doneAfter = 3;
    scenarios.setBotMaker([&] { return bot.make(engine); });
    scenarios.run(
        parse(R"({"scene": "Tiny", "timeLimit": 1, "steps": [{"at": 0.25, "do": "bot", "seconds": 0.5}]})"));
    EXPECT_EQ(bot.frames, (std::vector<uint64_t>{15, 16, 17}));
    ASSERT_TRUE(event("bot"));
    // Handed back in the same frame as the last move. "timeUp" being false tells this ending from
    // the one where the time ran out.
    EXPECT_EQ(event("bot")->frame, 17u);
    EXPECT_EQ(event("bot")->data["timeUp"], false);
}

TEST_F(ScenarioRun, OneBotAtATimeAndNoneWithoutTheGame) {
    // No bot maker has been set yet, so the step fails and is counted, but the run itself goes on.
    ScenarioResult r = scenarios.run(
        parse(R"({"scene": "Tiny", "timeLimit": 0.5, "steps": [{"at": 0.1, "do": "bot", "seconds": 1}]})"));
    EXPECT_EQ(r.failedSteps, 1);
    EXPECT_EQ(event("step")->data["problem"], "this program has no bot");

    // This bot never finishes by itself, and its 1 s outlasts the run, so the second step at 0.2 s
    // is bound to find it still playing.
    scenarios.setBotMaker([] { return [] { return true; }; });
    r = scenarios.run(parse(R"({"scene": "Tiny", "timeLimit": 0.5, "steps": [
        {"at": 0.1, "do": "bot", "seconds": 1}, {"at": 0.2, "do": "bot", "seconds": 1}]})"));
    EXPECT_EQ(r.failedSteps, 1);
    // The index counts within the latest run, as the first run's step is no longer in the list.
    // The step in the message counts from 1, so "step 1" is the event at index 0.
    EXPECT_EQ(event("step", 1)->data["problem"], "the bot of step 1 is still playing");
}

TEST_F(ScenarioRun, ASetStepGivesTheGameTheFiguresItNames) {
    std::vector<std::pair<std::optional<int>, std::optional<int>>> calls;
    // A figure that the step does not name arrives as nullopt and not as 0, so the game can tell
    // "leave it alone" from "set it to nothing". The second step names a health of 0 to check
    // exactly that. As with the screenshot callback, an empty string means success and other text
    // is the step's problem.
    scenarios.setExplorerSetter([&](std::optional<int> health, std::optional<int> fuel) {
        calls.emplace_back(health, fuel);
        // The call has already been added to the list, so a size of 2 means the second call, the
        // one that is made to fail.
        return calls.size() == 2 ? std::string("no explorer is playing") : std::string();
    });
    ScenarioResult r = scenarios.run(parse(R"({"scene": "Tiny", "timeLimit": 0.5, "steps": [
        {"at": 0.1, "do": "set", "fuel": 3}, {"do": "set", "health": 0, "fuel": 7}]})"));
    EXPECT_EQ(calls,
              (std::vector<std::pair<std::optional<int>, std::optional<int>>>{{std::nullopt, 3}, {0, 7}}));
    EXPECT_EQ(r.failedSteps, 1);
    EXPECT_EQ(event("step", 0)->data["fuel"], 3);
    // The event repeats only the figures that the step named.
    EXPECT_FALSE(event("step", 0)->data.contains("health"));
    EXPECT_EQ(event("step", 1)->data["problem"], "no explorer is playing");
}
