#include "platform/ui/UiRect.h"

#include "platform/core/Object.h"

namespace platform {

Vec2 UiRect::anchoredPosition() const {
    Vec3 p = object().localPosition();
    return Vec2(p.x, p.y) - anchorPoint_;
}

void UiRect::setAnchoredPosition(Vec2 position) {
    Vec3 p = object().localPosition();
    object().setLocalPosition({anchorPoint_.x + position.x, anchorPoint_.y + position.y, p.z});
}

void UiRect::stretch(Vec2 inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = -2.f * inset;
}

void UiRect::place(Vec2 anchor, Vec2 size, Vec2 position) {
    anchorMin = anchor;
    anchorMax = anchor;
    sizeDelta = size;
    setAnchoredPosition(position);
}

}  // namespace platform
