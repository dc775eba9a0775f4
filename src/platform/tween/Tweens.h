// Placeholder; replaced by the full module.
#pragma once

namespace platform {
class Engine;
class Object;
class Tweens {
public:
    explicit Tweens(Engine& engine) : engine_(engine) {}
    void advance() {}
    void stopOwnedBy(Object& /*owner*/) {}
private:
    [[maybe_unused]] Engine& engine_;
};
}  // namespace platform
