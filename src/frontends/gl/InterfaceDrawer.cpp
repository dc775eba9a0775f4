/*
 * Walks the engine's draw list in order, so later items cover earlier ones, and turns each into a
 * few painter calls. The kind of an item picks the method; these keep no state between items or
 * frames, and take geometry, colours and control state from the item. Panels, circles and rings
 * are named pictures of the painter, tinted through the style. Only the input field needs the
 * clock, for its blinking caret.
 */
#include "frontends/gl/InterfaceDrawer.h"

#include <algorithm>
#include <cmath>

#include "frontends/gl/UiPainter.h"
#include "platform/core/Engine.h"
#include "platform/ui/DrawItem.h"
#include "platform/ui/Ui.h"

namespace gl {

using platform::Color;
using platform::DrawItem;
using platform::TextAlign;

namespace {
PixelRect toPixels(const platform::ScreenRect& r) {
    return {r.x, r.y, r.width, r.height};
}

Color scaled(Color c, float k, float alpha = 1) {
    return {c.r * k, c.g * k, c.b * k, c.a * alpha};
}

// Buttons show their state on their own image: darker while pressed, faded while not interactable.
Color controlLook(const DrawItem& item, Color c) {
    // Tested first, so a control that is both pressed and not interactable looks faded, not
    // pressed.
    if (!item.interactable) return scaled(c, 0.6f, 0.55f);
    if (item.pressed) return scaled(c, 0.75f);
    return c;
}

// Relies on the alignments being numbered row by row, three to a row, and on both target enums
// counting from 0 in the same order: value 5 gives horizontal 2 and vertical 1.
void alignmentOf(TextAlign a, HAlign& h, VAlign& v) {
    const int i = static_cast<int>(a);
    h = static_cast<HAlign>(i % 3);
    v = static_cast<VAlign>(i / 3);
}
}  // namespace

void InterfaceDrawer::draw(platform::Engine& engine, UiPainter& painter) {
    const double now = engine.time().realSeconds();
    for (const DrawItem& item : engine.ui().drawList()) {
        switch (item.kind) {
            case DrawItem::Kind::Image:
                image(item, painter);
                break;
            case DrawItem::Kind::Text:
                text(item, painter);
                break;
            case DrawItem::Kind::Slider:
                slider(item, painter);
                break;
            case DrawItem::Kind::InputField:
                inputField(item, painter, now);
                break;
            case DrawItem::Kind::Joystick:
                joystick(item, painter);
                break;
        }
    }
}

void InterfaceDrawer::image(const DrawItem& item, UiPainter& painter) {
    PixelRect r = toPixels(item.rect);
    if (item.preserveAspect && !item.sprite.empty()) {
        // The built-in sprites are square: fit a square in the rect.
        const float side = std::min(r.width, r.height);
        r = {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
    }
    ImageStyle s;
    s.color = controlLook(item, item.color);
    s.rotationDegrees = item.rotation;
    s.pivot = item.pivot;
    // The fill amount is passed on only for a filled image; otherwise the style's own defaults
    // hold.
    if (item.fill == platform::Image::Fill::Horizontal) s.fill = item.fillAmount;
    if (item.fill == platform::Image::Fill::Vertical) s.fillVertical = item.fillAmount;
    painter.image(r, item.sprite.empty() ? "solid" : item.sprite, s);
}

void InterfaceDrawer::text(const DrawItem& item, UiPainter& painter) {
    TextStyle s;
    s.size = item.fontSize;
    s.color = item.color;
    s.wrap = item.wrap;
    alignmentOf(item.alignment, s.horizontal, s.vertical);
    s.rotationDegrees = item.rotation;
    s.pivot = item.pivot;
    const PixelRect r = toPixels(item.rect);
    if (item.bestFit) {
        // Shrink a pixel at a time until the text fits its rect (or reaches the smallest size).
        const float smallest = std::max(1.f, item.minFontSize);
        // The last step is cut to the limit: from 20 with a smallest size of 18.5 it tries 20 and
        // 19, then takes 18.5 unmeasured. The half pixel of slack keeps rounding in the
        // measurement from shrinking text that fits.
        while (s.size > smallest) {
            const auto size = painter.measure(item.text, s.size, s.wrap ? r.width : 0);
            if (size.x <= r.width + 0.5f && size.y <= r.height + 0.5f) break;
            s.size = std::max(smallest, s.size - 1);
        }
    }
    painter.text(r, item.text, s);
}

void InterfaceDrawer::slider(const DrawItem& item, UiPainter& painter) {
    const PixelRect r = toPixels(item.rect);
    ImageStyle back;
    back.color = item.color;
    // Shrinks the panel's border on low bars, never enlarging it: a height of 32 gives 0.5, and 64
    // or more gives 1.
    back.borderScale = std::min(1.f, r.height / 64.f);
    painter.image(r, "panel", back);
    if (item.fillAmount > 0) {
        // Copied from the back so that both layers have the same border scale over the same rect.
        ImageStyle fill = back;
        fill.color = controlLook(item, item.accent);
        fill.fill = item.fillAmount;
        painter.image(r, "panel", fill);
    }
    if (item.interactable) {
        // A handle where the value is, for sliders the player drags (bars have none).
        const float d = r.height * 1.5f;
        // The handle's centre sits on the value: on a bar 200 wide, 0.25 puts it 50 pixels in, so
        // at either end half of it hangs over.
        const float x = r.x + r.width * item.fillAmount;
        ImageStyle handle;
        handle.color = item.pressed ? Color{0.85f, 0.85f, 0.85f, 1} : Color{1, 1, 1, 1};
        painter.image({x - d * 0.5f, r.y + r.height * 0.5f - d * 0.5f, d, d}, "circle", handle);
    }
}

void InterfaceDrawer::inputField(const DrawItem& item, UiPainter& painter, double now) {
    const PixelRect r = toPixels(item.rect);
    ImageStyle back;
    back.color = controlLook(item, item.color);
    back.borderScale = std::min(1.f, r.height / 80.f);
    painter.image(r, "panel", back);
    const float pad = std::max(4.f, r.height * 0.2f);
    // A field narrower than its two pads gets an inner width of 0, not a negative one.
    const PixelRect inner{r.x + pad, r.y, std::max(0.f, r.width - 2 * pad), r.height};
    TextStyle s;
    s.size = item.fontSize;
    s.color = item.accent;
    s.wrap = false;
    alignmentOf(item.alignment, s.horizontal, s.vertical);
    // A text wider than the field shows its end, where the typing happens.
    std::string shown = item.text;
    size_t dropped = 0;
    // Drops one whole UTF-8 character from the front per round: bytes of the form 10xxxxxx
    // continue the character before them, so a two-byte letter goes in one piece. `dropped` counts
    // the bytes removed, for the caret below.
    while (!shown.empty() && painter.measure(shown, s.size).x > inner.width) {
        size_t n = 1;
        while (n < shown.size() && (static_cast<unsigned char>(shown[n]) & 0xC0) == 0x80) ++n;
        shown.erase(0, n);
        dropped += n;
    }
    painter.text(inner, shown, s);
    // A negative caret means none is drawn; otherwise it shows for the first 0.6 of each second.
    if (item.caret >= 0 && std::fmod(now, 1.0) < 0.6) {
        const size_t at = item.placeholder ? 0 : static_cast<size_t>(item.caret);
        // Moves the caret from the full text to the shortened one: at byte 12 with 5 dropped it
        // stands at 7, and a caret within the dropped part goes to the start.
        const size_t local = at > dropped ? at - dropped : 0;
        // A placeholder is not typed text, so the caret is placed as in an empty field.
        const auto p = painter.caretPosition(inner, item.placeholder ? std::string() : shown, local, s);
        const float h = s.size * 1.1f;
        ImageStyle caret;
        caret.color = item.placeholder ? Color{0.1f, 0.08f, 0.05f, 1} : item.accent;
        painter.image({p.x, r.y + (r.height - h) * 0.5f, std::max(1.f, std::round(s.size / 14.f)), h},
                      "solid", caret);
    }
}

void InterfaceDrawer::joystick(const DrawItem& item, UiPainter& painter) {
    const PixelRect r = toPixels(item.rect);
    const float side = std::min(r.width, r.height);
    const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
    ImageStyle base;
    base.color = controlLook(item, item.color);
    painter.image({cx - side * 0.5f, cy - side * 0.5f, side, side}, "circle", base);
    ImageStyle rim = base;
    // The rim is twice as opaque as the base, up to 1, so it takes on the faded look as well.
    rim.color.a = std::min(1.f, base.color.a * 2);
    painter.image({cx - side * 0.5f, cy - side * 0.5f, side, side}, "ring", rim);
    ImageStyle knob;
    knob.color = controlLook(item, item.accent);
    const float k = item.knobSize;
    // The knob's offset counts from the centre of the rect and is used as given, with no limit to
    // the base here.
    painter.image({cx + item.knobOffset.x - k * 0.5f, cy + item.knobOffset.y - k * 0.5f, k, k}, "circle",
                  knob);
}

}  // namespace gl
