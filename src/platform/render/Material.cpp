/*
 * Keeps a material's shader name and shading mode in step: setShader, which the constructor also
 * calls, sets both, so an unknown name stays readable through shaderName() while the surface is
 * drawn opaque.
 */
#include "platform/render/Material.h"

#include "platform/core/Log.h"

namespace platform {

Material::Material(Color main, std::string_view shader) : mainColor(main) {
    setShader(shader);
}

bool Material::knownShader(std::string_view name) {
    return name == kDiffuse || name == kTransparentVertexColor;
}

void Material::setShader(std::string_view name) {
    shader_ = std::string(name);
    if (name == kTransparentVertexColor) {
        shading_ = Shading::Translucent;
    } else {
        if (name != kDiffuse)
            Log::once(std::string("material-shader:") + shader_,
                      "material: unknown shader \"" + shader_ + "\"; drawn as " + std::string(kDiffuse));
        shading_ = Shading::Opaque;
    }
}

}  // namespace platform
