#include "frontends/desktop/InputBridge.h"

#include "platform/core/Engine.h"

namespace desktop {

void InputBridge::setScale(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    scaleX_ = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.f;
    scaleY_ = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.f;
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
}

bool InputBridge::handle(const SDL_Event& event) {
    (void)event;
    return false;
}

}  // namespace desktop
