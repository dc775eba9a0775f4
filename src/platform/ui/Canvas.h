// The root of an interface: a canvas on a root object lays out everything below it against a
// reference resolution and scales it to the screen. Its object sits at the screen centre with the
// scale factor as its scale, so world units below it are screen pixels, origin at the bottom left.
//
// Our reference resolution is 1280 x 720 (landscape phones). With the default ScaleWithScreen mode
// the scale factor blends the width ratio and the height ratio in log space by matchWidthOrHeight
// (0 follows the width, 1 the height, 0.5 the geometric mean), so a layout keeps its proportions on
// wider and narrower screens while anchors carry the edges.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class Canvas : public ComponentOf<Canvas> {
  public:
    enum class ScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreen };

    float referenceWidth = 1280.f;
    float referenceHeight = 720.f;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreen;
    float matchWidthOrHeight = 0.5f;
    float constantScale = 1.f;  // the scale factor in ConstantPixelSize mode
    int sortOrder = 0;          // higher canvases draw on top and take pointers first

    // Screen pixels per reference pixel for a screen of this size.
    float scaleFactor(float screenWidth, float screenHeight) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
