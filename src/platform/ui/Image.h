// A sprite (by name) or a plain coloured rectangle; optionally filled only in part, as a progress bar.
// An image catches pointers unless told not to, so a full-screen panel image blocks what is below.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Image : public ComponentOf<Image> {
  public:
    enum class Fill : uint8_t { Whole, Horizontal, Vertical };  // horizontal fills from the left

    std::string sprite;  // empty: a plain rectangle of `color`
    Color color{1, 1, 1, 1};
    Fill fill = Fill::Whole;
    float fillAmount = 1.f;  // 0..1, for Horizontal and Vertical
    bool preserveAspect = false;
    bool raycastTarget = true;
};

}  // namespace platform
