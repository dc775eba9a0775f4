// Where an interface object sits: a rectangle anchored to its parent's rectangle. Each layout pass
// turns anchors, pivot, anchored position and size delta into a screen-pixel rectangle with the
// origin at the bottom left.
//
// The rule that lets tweens move interface objects: the object's transform is the one truth for its
// position. A canvas root sits at the screen centre and is scaled by the canvas scale factor, so
// world units below a canvas are screen pixels (origin bottom left) and local units are reference
// pixels. The object's local position is its pivot's offset from its parent's pivot. The anchored
// position is derived from it: local position minus the anchor point (the point between the anchor
// corners given by the pivot, relative to the parent's pivot). When a layout pass finds that the
// anchor point moved (a new screen size, changed anchors or pivot, a resized parent) it moves the
// local position by the same amount, so the anchored position is kept and whatever moved the object
// (a tween, code) is kept too. Before its first layout the anchor point counts as zero, so a builder
// may set either the local position or the anchored position. A centred child of a centred parent
// has local position (0, 0, 0) exactly when it rests at its anchor.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size, screen pixels
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

class UiRect : public ComponentOf<UiRect> {
  public:
    UiRect() { changed(); }
    UiRect(const UiRect& other);

    // Fractions of the parent's rectangle, (0, 0) its bottom-left corner and (1, 1) its top right.
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchors(Vec2 min, Vec2 max);
    // The point of this rectangle that the position refers to, as a fraction of its size.
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 pivot);
    // Size beyond the span between the anchors, in the parent's local units (reference pixels).
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 sizeDelta);

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);

    // Shorthands for builders.
    void stretch(Vec2 inset = {0, 0});  // fill the parent, `inset` reference pixels in from each edge
    void place(Vec2 anchor, Vec2 size, Vec2 position = {0, 0});  // one anchor point, fixed size

    // As of the last layout pass: the size in local units (before this object's own scale) and the
    // rectangle on screen (this object's world scale applied; rotation is not).
    Vec2 size() const { return size_; }
    const ScreenRect& screenRect() const { return screen_; }

    // Moves on whenever a rect is made or copied or its anchors, pivot or size delta change, on any
    // engine of the thread: while it stands still, no rect's own geometry has changed (the layout
    // lays hidden parts out again only then).
    static uint64_t changeEpoch() { return changeEpoch_; }

  private:
    friend class Ui;
    static void changed() { ++changeEpoch_; }
    static inline thread_local uint64_t changeEpoch_ = 0;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.f, 100.f};
    Vec2 anchorPoint_{0, 0};  // anchor point last applied, parent local units relative to its pivot
    Vec2 size_{0, 0};
    ScreenRect screen_;
};

}  // namespace platform
