#include "platform/core/Math.h"

#include <cmath>

namespace platform {

Quat lookRotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return identityRotation();
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight up or down: any right axis perpendicular to forward serves.
        r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(basis));
}

Quat eulerDegrees(float x, float y, float z) {
    Quat qx = glm::angleAxis(glm::radians(x), kRight);
    Quat qy = glm::angleAxis(glm::radians(y), kUp);
    Quat qz = glm::angleAxis(glm::radians(z), kForward);
    return qy * qx * qz;
}

Vec3 toEulerDegrees(Quat q) {
    // Inverse of qy * qx * qz.
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; element m[col][row]
    float sx = -m[2][1];
    sx = std::fmax(-1.f, std::fmin(1.f, sx));
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float rad) {
        float d = glm::degrees(rad);
        d = std::fmod(d, 360.f);
        if (d < 0) d += 360.f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

}  // namespace platform
