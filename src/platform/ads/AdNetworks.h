// Placeholder; replaced by the full module.
#pragma once

namespace platform {
class Engine;
class Object;
class AdNetworks {
public:
    explicit AdNetworks(Engine& engine) : engine_(engine) {}
    void deliver() {}
private:
    [[maybe_unused]] Engine& engine_;
};
}  // namespace platform
