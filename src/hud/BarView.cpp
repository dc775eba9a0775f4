/*
 * On each late update copies the slider's normalised value into the image and its rounded figure
 * into the label; without a slider both keep what they had.
 */
#include "hud/BarView.h"

#include <cmath>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

BarView::BarView() {
    setTicks(platform::tick::kLateUpdate);
}

void BarView::visitRefs(platform::RefVisitor& visitor) {
    visitor(slider);
    visitor(fill);
    visitor(label);
}

void BarView::lateUpdate() {
    const platform::Slider* bar = slider.get();
    if (!bar) return;
    if (platform::Image* image = fill.get()) image->fillAmount = bar->normalizedValue();
    if (platform::Text* text = label.get()) {
        const float figure = shows == Label::Value ? bar->value() : bar->maxValue() - bar->value();
        // Halves round away from zero: maximum 30 and value 17.5 leave 12.5, shown as 13s.
        const long rounded = std::lround(figure);
        text->text = shows == Label::Value ? std::to_string(rounded) : std::to_string(rounded) + "s";
    }
}
