// A tiny interface built in a test: one canvas at the reference resolution and helpers to place
// elements and to click like a pointer (events are handled in the next frame's input step).
#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"

namespace platform::testing {

struct UiTestScene {
    Engine engine;
    Object& canvas;

    UiTestScene() : canvas(engine.createObject("Canvas")) { canvas.addComponent<Canvas>(); }

    Ui& ui() { return engine.ui(); }
    Input& input() { return engine.input(); }
    void frame() { engine.frame(1.0 / 60.0); }

    // An element with one anchor point, a size and an anchored position (reference pixels).
    Object& element(std::string name, Object* parent, Vec2 anchor, Vec2 size, Vec2 position = {0, 0}) {
        return platform::element(engine, std::move(name), parent ? *parent : canvas, anchor, size, position);
    }
    // An element that fills its parent.
    Object& stretched(std::string name, Object* parent = nullptr) {
        Object& o = ui().createElement(std::move(name), parent ? parent : &canvas);
        o.getComponent<UiRect>()->stretch();
        return o;
    }
    Vec2 centreOf(Object& o) {
        ui().layout();
        return o.getComponent<UiRect>()->screenRect().center();
    }
    void click(Vec2 at, int pointer = 0) {
        input().pointerDown(pointer, at);
        input().pointerUp(pointer, at);
        frame();
    }
};

}  // namespace platform::testing
