/*
 * Turns the laid-out interface into JSON, either as lists of controls with their state or as a
 * list of screen rectangles. Both entry points run a layout pass first and then walk the nodes
 * held by Ui, keeping their order. Entries are named by a path built from the object's parents up
 * to the nearest canvas.
 */
#include "platform/ui/UiSnapshot.h"

#include <string>

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

namespace platform {

namespace {

// From the canvas (the first object with one, going up) down to the object.
std::string pathOf(const Object& object) {
    std::string path = object.name();
    // The test looks at the current object before stepping up, so the canvas's own name is the
    // last one added, and an object that has a Canvas itself yields just its name. Without a
    // canvas the path starts at the root.
    for (const Object* o = &object; o->parent() && !o->getComponent<Canvas>(); o = o->parent())
        path = o->parent()->name() + "/" + path;
    return path;
}

}  // namespace

nlohmann::json UiSnapshot::interface(Ui& ui) {
    using nlohmann::json;
    ui.layout();
    json buttons = json::array(), texts = json::array(), images = json::array(), sliders = json::array(),
         fields = json::array();
    // The component checks are independent, so an object with both a Button and an Image appears
    // in both lists under the same path.
    for (const Ui::Node& node : ui.nodes_) {
        const Object& o = *node.object;
        const std::string path = pathOf(o);
        if (const auto* button = o.getComponent<Button>()) {
            // A topmost node whose handler is this button counts as the button itself. Finding no
            // node at the centre also reports it as covered.
            const Ui::Node* hit = ui.topmostAt(node.rect.center());
            buttons.push_back({{"object", path},
                               {"operation", button->operation()},
                               {"interactable", button->interactable},
                               {"covered", !hit || hit->handler != button}});
        }
        if (const auto* text = o.getComponent<Text>())
            texts.push_back({{"object", path}, {"text", text->text}});
        if (const auto* image = o.getComponent<Image>(); image && !image->sprite.empty())
            images.push_back({{"object", path}, {"sprite", image->sprite}});
        if (const auto* slider = o.getComponent<Slider>())
            sliders.push_back({{"object", path}, {"value", slider->value()}, {"max", slider->maxValue()}});
        if (const auto* field = o.getComponent<InputField>())
            fields.push_back({{"object", path}, {"text", field->text()}});
    }
    return {{"buttons", std::move(buttons)},
            {"texts", std::move(texts)},
            {"images", std::move(images)},
            {"sliders", std::move(sliders)},
            {"inputFields", std::move(fields)}};
}

nlohmann::json UiSnapshot::layout(Ui& ui) {
    ui.layout();
    nlohmann::json out = nlohmann::json::array();
    for (const Ui::Node& node : ui.nodes_) {
        // Objects switched off themselves or through a parent get no entry.
        if (!node.object->activeInHierarchy()) continue;
        const ScreenRect& r = node.rect;
        out.push_back({{"object", pathOf(*node.object)}, {"rect", {r.x, r.y, r.width, r.height}}});
    }
    return out;
}

}  // namespace platform
