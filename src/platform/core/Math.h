// Vector and rotation types of the engine. The world is left-handed: x right, y up, z forward.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

inline Quat identityRotation() {
    return Quat(1, 0, 0, 0);
}

// The rotation whose local +z points along `forward` and whose local +y leans towards `up`.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
// Rotation by Euler angles in degrees, applied z, then x, then y (the usual order for a y-up world).
Quat eulerDegrees(float x, float y, float z);
// Euler angles in degrees of a rotation (inverse of eulerDegrees), each in [0, 360).
Vec3 toEulerDegrees(Quat q);

}  // namespace platform
