#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <array>

#include "platform/core/Object.h"

namespace platform {

namespace {
constexpr std::array<std::string_view, kShapeCount> kNames{"box",  "sphere",     "capsule", "cylinder",
                                                           "disc", "octahedron", "cone"};
}

std::string_view shapeName(Shape shape) {
    return kNames[static_cast<size_t>(shape)];
}

std::optional<Shape> shapeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Shape>(i);
    return std::nullopt;
}

float MeshRenderer::capsuleStretch() const {
    if (shape != Shape::Capsule || size.x <= 0) return 0;
    return std::max(0.f, size.y - size.x) * 0.5f / size.x;
}

Mat4 MeshRenderer::shapeMatrix(const Mat4& objectToWorld) const {
    Vec3 s = size;
    // The capsule's mesh is a unit sphere split at its equator; the halves move apart in the shader,
    // so its local scale keeps the caps round.
    if (shape == Shape::Capsule) s.y = size.x;
    Mat4 m = glm::translate(objectToWorld, offset);
    return glm::scale(m, s);
}

void MeshRenderer::onEnable() {
    RenderWorld::of(engine()).add(*this);
}
void MeshRenderer::onDisable() {
    RenderWorld::of(engine()).remove(*this);
}

}  // namespace platform
