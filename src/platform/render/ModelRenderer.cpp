/*
 * Enters the engine's RenderWorld when enabled and leaves it when disabled.
 */
#include "platform/render/ModelRenderer.h"

namespace platform {

void ModelRenderer::onEnable() {
    RenderWorld::of(engine()).add(*this);
}
void ModelRenderer::onDisable() {
    RenderWorld::of(engine()).remove(*this);
}

}  // namespace platform
