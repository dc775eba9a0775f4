// A surface's look, shared by every renderer that uses it: like a material asset, a change shows on all
// of them and outlives the scene (the invisibility switch relies on that). Two shaders, chosen by name:
// "Mobile/Diffuse" (opaque, lit) and "Mobile/Transparent/Vertex Color" (colour times alpha, blended).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace platform {

class Material {
  public:
    static constexpr std::string_view kDiffuse = "Mobile/Diffuse";
    static constexpr std::string_view kTransparentVertexColor = "Mobile/Transparent/Vertex Color";

    enum class Shading : uint8_t { Opaque, Translucent };

    explicit Material(Color mainColor = {}, std::string_view shader = kDiffuse);
    static std::shared_ptr<Material> create(Color mainColor, std::string_view shader = kDiffuse) {
        return std::make_shared<Material>(mainColor, shader);
    }

    // An unknown name is logged once and drawn with the opaque shader.
    void setShader(std::string_view name);
    const std::string& shaderName() const { return shader_; }
    Shading shading() const { return shading_; }
    // True when `name` is one of the built-in shaders.
    static bool knownShader(std::string_view name);

    // The colour the surface is painted with; both shaders show it (a picture, below, adds its grain).
    Color mainColor;
    // The tint: the translucent shader multiplies the main colour by it and takes its alpha. The opaque
    // shader ignores it, so switching back to opaque restores the plain look whatever the tint is.
    Color color{1, 1, 1, 1};
    // Light of its own, as a fraction of the main colour, added unlit (flames, magic, glints).
    float emission = 0;
    // A picture over the surface (an id of SurfaceTextures, 0 for none), box mapped in world space,
    // repeating `textureRepeat` times per world unit. It shapes the main colour's grain: from afar and
    // on shapes lit as a whole the surface shows its main colour alone. A negative repeat caps the
    // picture: the faces that look up or down show its top row (see SurfaceTextures).
    int texture = 0;
    float textureRepeat = 0.5f;

  private:
    std::string shader_;
    Shading shading_ = Shading::Opaque;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace platform
