// Placeholder; replaced by the full module.
#pragma once

namespace platform {
class Engine;
class Object;
class Input {
public:
    explicit Input(Engine& engine) : engine_(engine) {}
    void beginFrame() {}
    void endFrame() {}
private:
    [[maybe_unused]] Engine& engine_;
};
}  // namespace platform
