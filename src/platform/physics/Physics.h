// Placeholder; replaced by the full module.
#pragma once

namespace platform {
class Engine;
class Object;
class Physics {
public:
    explicit Physics(Engine& engine) : engine_(engine) {}
    void step(float /*dt*/) {}
private:
    [[maybe_unused]] Engine& engine_;
};
}  // namespace platform
