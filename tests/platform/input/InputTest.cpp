// The back key reads as gone down for exactly one frame, wherever the frame reads it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

using namespace platform;

namespace {
class BackKeyReader : public ComponentOf<BackKeyReader> {
  public:
    std::vector<bool> seen;
    BackKeyReader() { setTicks(tick::kUpdate); }
    void update() override { seen.push_back(engine().input().backKeyDown()); }
};
}  // namespace

TEST(Input, BackKeyIsDownForExactlyTheFrameAfterItWentDown) {
    Engine engine;
    Input& input = engine.input();
    auto& reader = engine.createObject("HUD").addComponent<BackKeyReader>();
    engine.frame(1 / 60.0);  // start

    input.keyDown(Key::Escape);
    EXPECT_FALSE(input.backKeyDown());  // not before the frame that polls it
    engine.frame(1 / 60.0);
    EXPECT_FALSE(input.backKeyDown());  // nor after it
    engine.frame(1 / 60.0);             // still held: no new press
    input.keyDown(Key::Escape, true);   // the device repeating itself
    engine.frame(1 / 60.0);
    input.keyUp(Key::Escape);
    input.keyDown(Key::Escape);  // a tap quicker than a frame
    input.keyUp(Key::Escape);
    engine.frame(1 / 60.0);
    engine.frame(1 / 60.0);
    EXPECT_EQ(reader.seen, (std::vector<bool>{false, true, false, false, true, false}));
    EXPECT_FALSE(input.keyHeld(Key::Escape));
}
