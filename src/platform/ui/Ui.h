// Placeholder; replaced by the full module.
#pragma once

namespace platform {
class Engine;
class Object;
class Ui {
public:
    explicit Ui(Engine& engine) : engine_(engine) {}
    void beginFrame() {}
private:
    [[maybe_unused]] Engine& engine_;
};
}  // namespace platform
