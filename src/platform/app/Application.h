// Placeholder; replaced by the full module.
#pragma once

namespace platform {
class Engine;
class Object;
class Application {
public:
    explicit Application(Engine& engine) : engine_(engine) {}

private:
    [[maybe_unused]] Engine& engine_;
};
}  // namespace platform
