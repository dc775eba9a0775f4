/*
 * Shows a message by restarting a countdown in say(), which update() runs down in real time,
 * fading the text and then hiding the object.
 */
#include "hud/Toast.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

Toast::Toast() {
    setTicks(platform::tick::kUpdate);
}

void Toast::say(std::string message) {
    auto* text = object().getComponentInChildren<platform::Text>();
    if (!text) return;
    // Taken only while no message runs, since during a fade the text's alpha is already lowered.
    if (left_ <= 0) opacity_ = text->color.a;
    text->text = std::move(message);
    text->color.a = opacity_;
    left_ = kSeconds;
    object().setActive(true);
}

void Toast::update() {
    if (left_ <= 0) return;
    left_ -= static_cast<float>(engine().time().realFrameSeconds());
    auto* text = object().getComponentInChildren<platform::Text>();
    if (left_ <= 0) {
        if (text) text->color.a = opacity_;
        object().setActive(false);
        return;
    }
    // With 0.25 s left the text is at half its own opacity.
    if (text) text->color.a = opacity_ * std::min(1.f, left_ / 0.5f);
}
