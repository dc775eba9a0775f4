// Draws one of the explorer's bars: the fill of an image follows its slider's place between minimum and
// maximum, and a label shows the figure. The slider only holds the numbers (its own drawing is off),
// so the bar looks the same however the slider is set up.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class Slider;
class Text;
}  // namespace platform

class BarView : public platform::ComponentOf<BarView> {
  public:
    enum class Label { Value, SecondsLeft };

    platform::Ref<platform::Slider> slider;
    platform::Ref<platform::Image> fill;
    platform::Ref<platform::Text> label;  // optional
    // Value: the slider's value ("84"). SecondsLeft: maximum minus value ("12s"), for the invisibility
    // bar, which fills as the power runs out.
    Label shows = Label::Value;

    BarView();
    void lateUpdate() override;
    void visitRefs(platform::RefVisitor& visitor) override;
};
