// Placeholder; replaced by the full module.
#pragma once

namespace platform {
class Engine;
class Object;
class AudioSystem {
public:
    explicit AudioSystem(Engine& engine) : engine_(engine) {}
    void advance(float /*dt*/) {}
private:
    [[maybe_unused]] Engine& engine_;
};
}  // namespace platform
