/*
 * Defines a draw step that leaves its four arguments unused and issues no painter calls.
 */
#include "frontends/desktop/InterfaceDrawer.h"

#include "frontends/desktop/UiPainter.h"
#include "platform/core/Engine.h"

namespace desktop {

void InterfaceDrawer::draw(platform::Engine& engine, UiPainter& painter, int width, int height) {
    (void)engine;
    (void)painter;
    (void)width;
    (void)height;
}

}  // namespace desktop
