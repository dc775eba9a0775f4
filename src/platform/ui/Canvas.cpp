/*
 * Works out how many screen pixels one layout unit takes and keeps the canvas registered with Ui
 * while it is enabled on a root object.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Ui.h"

namespace platform {

float Canvas::scaleFactor(float screenWidth, float screenHeight) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScale > 0 ? constantScale : 1.f;
    if (screenWidth <= 0 || screenHeight <= 0 || referenceWidth <= 0 || referenceHeight <= 0) return 1.f;
    float match = std::fmin(std::fmax(matchWidthOrHeight, 0.f), 1.f);
    float logWidth = std::log2(screenWidth / referenceWidth);
    float logHeight = std::log2(screenHeight / referenceHeight);
    // With 1280 x 720 as reference and a 2560 x 720 screen the logs are 1 and 0; a match of 0.5
    // gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::onEnable() {
    if (object().parent()) {
        Log::once("canvas-not-root-" + object().name(),
                  "Ui: the canvas on \"" + object().name() + "\" is not on a root object and is ignored");
        return;
    }
    engine().ui().addCanvas(*this);
}

void Canvas::onDisable() {
    engine().ui().removeCanvas(*this);
}

}  // namespace platform
