// Draws the engine's interface (its read-only draw list) with the UiPainter.
#pragma once

namespace platform {
class Engine;
}

namespace desktop {

class UiPainter;

class InterfaceDrawer {
public:
    void draw(platform::Engine& engine, UiPainter& painter, int width, int height);
};

}  // namespace desktop
