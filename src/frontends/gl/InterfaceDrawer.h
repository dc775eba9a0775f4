// Draws the engine's interface from its read-only draw list with the UiPainter: images with the
// pressed and not-interactable looks of buttons, text (best fit included), sliders, input fields with
// their caret, and the joystick's base and knob.
#pragma once

namespace platform {
class Engine;
struct DrawItem;
}  // namespace platform

namespace gl {

class UiPainter;

class InterfaceDrawer {
  public:
    void draw(platform::Engine& engine, UiPainter& painter);

  private:
    void image(const platform::DrawItem& item, UiPainter& painter);
    void text(const platform::DrawItem& item, UiPainter& painter);
    void slider(const platform::DrawItem& item, UiPainter& painter);
    void inputField(const platform::DrawItem& item, UiPainter& painter, double now);
    void joystick(const platform::DrawItem& item, UiPainter& painter);
};

}  // namespace gl
