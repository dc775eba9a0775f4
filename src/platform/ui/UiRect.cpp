/*
 * Holds an interface rectangle's anchors, pivot and size delta, and advances the thread's change
 * epoch when a setter receives a different value. Writing an equal value leaves the epoch alone.
 * The anchored position is read from and written to the object's transform, so setting it does not
 * advance the epoch here.
 */
#include "platform/ui/UiRect.h"

#include "platform/core/Object.h"

namespace platform {

UiRect::UiRect(const UiRect& other)
    : ComponentOf<UiRect>(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      anchorPoint_(other.anchorPoint_),
      size_(other.size_),
      screen_(other.screen_) {
    changed();
}

void UiRect::setAnchors(Vec2 min, Vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    changed();
}

void UiRect::setPivot(Vec2 pivot) {
    if (pivot == pivot_) return;
    pivot_ = pivot;
    changed();
}

void UiRect::setSizeDelta(Vec2 sizeDelta) {
    if (sizeDelta == sizeDelta_) return;
    sizeDelta_ = sizeDelta;
    changed();
}

Vec2 UiRect::anchoredPosition() const {
    Vec3 p = object().localPosition();
    return Vec2(p.x, p.y) - anchorPoint_;
}

void UiRect::setAnchoredPosition(Vec2 position) {
    Vec3 p = object().localPosition();
    object().setLocalPosition({anchorPoint_.x + position.x, anchorPoint_.y + position.y, p.z});
}

void UiRect::stretch(Vec2 inset) {
    setAnchors({0, 0}, {1, 1});
    // An inset of 10 gives a delta of -20, so under a parent 200 wide the rectangle is 180 wide.
    setSizeDelta(-2.f * inset);
}

void UiRect::place(Vec2 anchor, Vec2 size, Vec2 position) {
    setAnchors(anchor, anchor);
    setSizeDelta(size);
    // setAnchors leaves anchorPoint_ as it was, so this is measured from the point last applied
    // until a layout pass shifts it.
    setAnchoredPosition(position);
}

}  // namespace platform
