// A small scene that shows the engine at work in a scenario run: a timed sequence, a tween, a body
// that walks into a trigger, a button that loads another scene and a preference that is set and saved.
#pragma once

#include "platform/core/TraceKind.h"

namespace platform {
class Engine;
class SceneBuild;
}  // namespace platform

namespace example {

class ExampleScene {
  public:
    static constexpr const char* kName = "Example";
    static constexpr const char* kEndName = "ExampleEnd";  // the scene its button loads
    // Registers both scenes with the engine.
    static void registerIn(platform::Engine& engine);

  private:
    static void build(platform::SceneBuild& build);
    static void buildEnd(platform::SceneBuild& build);
};

// What the example's own components record (docs/trace.md, "The example scene").
struct ExampleEvents {
    static constexpr platform::TraceKind kSequence{"sequence"};
    static constexpr platform::TraceKind kTween{"tween"};
    static constexpr platform::TraceKind kWalker{"walker"};
    static constexpr platform::TraceKind kTrigger{"trigger"};
};

}  // namespace example
