// What the menu room's panels (the sound switches, the controls panel) share in looks: their colours,
// and a line of text on an element of its own, centred in its parent.
#pragma once

#include <string>
#include <utility>

#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

namespace menu_look {

inline constexpr platform::Color kGold{0.96f, 0.78f, 0.36f, 1};
inline constexpr platform::Color kSand{0.97f, 0.91f, 0.78f, 1};
inline constexpr platform::Color kInk{0.16f, 0.10f, 0.04f, 1};

// One line that never wraps; `fitted` shrinks it to its box when it is too long.
inline platform::Text& line(platform::Engine& engine, std::string name, platform::Object& parent,
                            platform::Vec2 size, platform::Vec2 position, std::string value, float fontSize,
                            platform::Color color,
                            platform::TextAlign alignment = platform::TextAlign::MiddleCenter,
                            bool fitted = false) {
    platform::Object& o = platform::element(engine, std::move(name), parent, {0.5f, 0.5f}, size, position);
    auto& t = o.addComponent<platform::Text>();
    t.text = std::move(value);
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = alignment;
    if (fitted)
        t.bestFit = true;
    else
        t.wrap = false;
    return t;
}

}  // namespace menu_look
