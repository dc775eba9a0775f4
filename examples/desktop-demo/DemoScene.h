// The renderer's demo scenes, apart from the game: "Demo", a dark tomb room lit by the torch of a
// capsule explorer that the joystick steers, with a few shapes and an interface panel; and
// "RenderBench", the heavier scene the render benchmark measures (2,000 shapes, 8 point lights, a full
// interface panel).
#pragma once

namespace platform {
class Engine;
}

namespace demo {

void registerDemoScenes(platform::Engine& engine);

}  // namespace demo
