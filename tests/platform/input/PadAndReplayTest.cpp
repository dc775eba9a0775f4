// The gamepad's state as the input layer keeps it, and a replay's bytes: every kind of input comes
// back as it went in, like frames share a run, and a recorded run fed to a fresh engine sees the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/Replay.h"
#include "platform/input/TestPad.h"
#include "platform/ui/Ui.h"

using namespace platform;

namespace {

TEST(Pad, TheStickHasADeadZoneAndStepsAndAStateAlreadyFedSendsNothing) {
    Engine engine;
    Input& input = engine.input();
    const struct {
        Vec2 fed;
        Vec2 read;
    } cases[] = {
        {{0.15f, 0.1f}, {0, 0}},  // a wobble in the dead zone
        {{1, 0}, {1, 0}},        {{0, -1}, {0, -1}},
        {{0.6f, 0}, {0.5f, 0}},  // half-way between the dead zone's edge and the rim
        {{3, 4}, {0.6f, 0.8f}},  // beyond the rim: at the rim
    };
    for (const auto& c : cases) {
        PadState state;
        state.connected = true;
        state.stick = c.fed;
        input.setPad(state);
        engine.frame(1 / 60.0);
        EXPECT_NEAR(input.pad().stick.x, c.read.x, 1.f / 64) << c.fed.x << ", " << c.fed.y;
        EXPECT_NEAR(input.pad().stick.y, c.read.y, 1.f / 64) << c.fed.x << ", " << c.fed.y;
    }
    PadState same = input.pad();
    input.setPad(same);
    same.stick += Vec2(0.001f, 0);  // less than a step
    input.setPad(same);
    EXPECT_TRUE(input.pending().empty());
}

// Read during each frame, as the game reads it.
class PadReader : public ComponentOf<PadReader> {
  public:
    std::vector<std::string> seen;
    PadReader() { setTicks(tick::kUpdate); }
    void update() override {
        const Input& input = engine().input();
        seen.push_back(std::string(input.padWentDown(PadButton::B) ? "B down " : "") +
                       (input.backKeyDown() ? "back " : "") +
                       (input.padHeld(PadButton::Start) ? "Start held " : "") +
                       (input.padWentDown(PadButton::Start) ? "Start down" : ""));
    }
};

TEST(Pad, APressQuickerThanAFrameReadsAsGoneDownForOneFrame) {
    Engine engine;
    Input& input = engine.input();
    auto& reader = engine.createObject("Reader").addComponent<PadReader>();
    engine.frame(1 / 60.0);  // start
    TestPad pad(input);
    pad.press(PadButton::B);  // B is the back key
    engine.frame(1 / 60.0);
    engine.frame(1 / 60.0);
    pad.hold(PadButton::Start);  // held across frames: down once
    engine.frame(1 / 60.0);
    engine.frame(1 / 60.0);
    input.releaseAll();  // the window lost the focus
    engine.frame(1 / 60.0);
    pad.hold(PadButton::Start);  // still held on the pad: down again once it is fed again
    engine.frame(1 / 60.0);
    EXPECT_EQ(reader.seen, (std::vector<std::string>{"", "B down back ", "", "Start held Start down",
                                                     "Start held ", "", "Start held Start down"}));
}

ReplayAct device(Input::Raw raw) {
    ReplayAct a;
    a.device = std::move(raw);
    return a;
}

Replay sample() {
    Replay r;
    r.gameVersion = "1.2.3";
    r.seed = 4242;
    r.start = Replay::Start::Game;
    r.scene = "PlugIn";
    r.startLevel = -1;
    r.explorer = "1";
    r.level = 12;
    r.levelHash = 0x0123456789abcdefull;
    r.step = 1.0 / 960;
    r.screenWidth = 1920;
    r.screenHeight = 1080;
    r.adOverlay = true;
    r.saved = {{"CoinsInHand", 1200}, {"tt.keys.jump", -3}};
    r.preferences = {{"b", 1}, {"a", 2}, {"b", 3}};
    r.ads = R"({"fill":false})";
    r.levelFile = "levels/mine.json";
    r.outcome = "level 12 complete";
    r.playSeconds = 81.25;
    Input::Raw key{Input::Raw::Kind::KeyDown, Key::J, {}, {}, {}};
    Input::Raw text{Input::Raw::Kind::Text, Key::Unknown, "é!", {}, {}};
    Input::Raw pointer{
        Input::Raw::Kind::Pointer, Key::Unknown, {}, {PointerEvent::Phase::Move, -7, {1.5f, -2.25f}}, {}};
    Input::Raw pad{Input::Raw::Kind::Pad, Key::Unknown, {}, {}, {true, 0x0421, {0.5f, -1}}};
    Input::Raw all{Input::Raw::Kind::ReleaseAll, Key::Unknown, {}, {}, {}};
    ReplayAct press;
    press.kind = ReplayAct::Kind::Press;
    press.operation = "LoadLevel";
    press.objectName = "5";
    ReplayAct drag;
    drag.kind = ReplayAct::Kind::Drag;
    drag.offset = {-150, 0.5f};
    ReplayAct release;
    release.kind = ReplayAct::Kind::Release;
    ReplayAct screen;
    screen.kind = ReplayAct::Kind::Screen;
    screen.width = 800;
    screen.height = 600;
    r.frames.resize(300);  // still frames, of 16 steps
    for (ReplayFrame& f : r.frames) f.steps = 16;
    r.frames[10].acts = {device(key), device(text), press};
    r.frames[11].acts = {device(pointer), device(pad), drag, release, screen, device(all)};
    r.frames[12].steps = 17;
    return r;
}

TEST(Replay, EveryKindOfInputComesBackAsItWentIn) {
    const Replay in = sample();
    const std::string bytes = in.encode();
    // 300 frames, most of them alike, in a few runs.
    EXPECT_LT(bytes.size(), 300u);
    Replay out;
    std::string error;
    ASSERT_TRUE(Replay::decode(bytes, "1.2.3", out, error)) << error;
    EXPECT_EQ(out.encode(), bytes);
    EXPECT_EQ(out.seed, 4242u);
    EXPECT_EQ(out.start, Replay::Start::Game);
    EXPECT_EQ(out.level, 12);
    EXPECT_EQ(out.saved, in.saved);
    EXPECT_EQ(out.preferences, in.preferences);  // in their order, twice the same key too
    EXPECT_EQ(out.playSeconds, 81.25);
    ASSERT_EQ(out.frames.size(), 300u);
    EXPECT_EQ(out.frames[12].steps, 17u);
    EXPECT_EQ(out.frames[13].steps, 16u);
    const std::vector<ReplayAct>& acts = out.frames[11].acts;
    ASSERT_EQ(acts.size(), 6u);
    EXPECT_EQ(acts[0].device.pointer.id, -7);
    EXPECT_EQ(acts[0].device.pointer.position, Vec2(1.5f, -2.25f));
    EXPECT_EQ(acts[1].device.pad, (PadState{true, 0x0421, {0.5f, -1}}));
    EXPECT_EQ(acts[2].offset, Vec2(-150, 0.5f));
    EXPECT_EQ(acts[4].width, 800);
    EXPECT_EQ(acts[5].device.kind, Input::Raw::Kind::ReleaseAll);
    EXPECT_EQ(out.frames[10].acts[1].device.text, "é!");
    EXPECT_EQ(out.frames[10].acts[2].objectName, "5");
}

// Each byte of the file changed in turn: never taken for a good replay, never a crash.
TEST(Replay, NoChangedByteReadsAsAReplay) {
    const std::string bytes = sample().encode();
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string changed = bytes;
        changed[i] = static_cast<char>(changed[i] ^ 0x41);
        Replay out;
        std::string error;
        EXPECT_FALSE(Replay::decode(changed, "1.2.3", out, error)) << "byte " << i;
        EXPECT_FALSE(error.empty());
    }
}

// What the front end fed and what code did between frames, recorded on one engine, reach a fresh
// engine played from the recording in the same frames.
TEST(Replay, ARecordedRunFeedsAFreshEngineTheSame) {
    auto run = [](Engine& engine, auto&& frame) {
        std::vector<std::string> seen;
        for (int i = 0; i < 6; ++i) {
            frame(i);
            seen.push_back(std::to_string(engine.input().keyHeld(Key::J)) + " " +
                           std::to_string(engine.input().pad().stick.x) + " " +
                           std::to_string(engine.ui().screenWidth()) + " " +
                           std::to_string(engine.time().time()));
        }
        return seen;
    };
    Engine recorded;
    ReplayRecorder recorder(recorded, 1.0 / 960);
    TestPad pad(recorded.input());
    const std::vector<std::string> live = run(recorded, [&](int i) {
        if (i == 1) recorded.input().keyDown(Key::J);
        if (i == 2) pad.tilt({1, 0});
        if (i == 3) recorded.ui().setScreenSize(640, 480);
        if (i == 4) recorded.input().keyUp(Key::J);
        recorder.frame(0.0171 + 0.001 * i);  // the clock: whole steps, the rest carried on
    });
    Engine fresh;
    ReplayPlayer player(fresh, recorder.replay());
    const std::vector<std::string> played = run(fresh, [&](int) { EXPECT_TRUE(player.frame()); });
    EXPECT_EQ(played, live);
    EXPECT_FALSE(player.frame());
    EXPECT_NEAR(recorded.time().time(), 0.0171 * 6 + 0.015, 1.0 / 960);
}

}  // namespace
