/*
 * Finds a control's canvas by climbing to the root object, decides from it whether the control is
 * shown, and asks Ui whether a pointer holds it.
 */
#include "platform/ui/Control.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"

namespace platform {

Canvas* Control::canvas() const {
    const Object* root = &object();
    while (root->parent()) root = root->parent();
    return root->getComponent<Canvas>();
}

bool Control::shown() const {
    if (!isActiveAndEnabled()) return false;
    const Canvas* c = canvas();
    return c && c->enabled();
}

bool Control::pressed() const {
    return engine().ui().isPressed(*this);
}

}  // namespace platform
