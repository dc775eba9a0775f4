/*
 * Builds world-space boxes and capsules and works out whether two overlap, how to push them apart
 * and where a ray enters one. A capsule is handled as a vertical segment with a radius, so its
 * tests against other shapes come down to a distance from that segment. worldFrame supplies the
 * placement from which colliders make their shapes. Shapes that only touch count as apart in both
 * the overlap and the push-out tests.
 */
#include "platform/physics/CollisionShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Object.h"

namespace platform {

namespace {
constexpr float kTiny = 1e-6f;

// Signed offset from interval b to interval a along one axis: negative when a lies below b.
float offset(float a0, float a1, float b0, float b1) {
    // The sign carries into the push direction: 0..1 against 3..5 gives 1 - 3 = -2, so a is pushed
    // down, while intervals that meet give 0.
    if (a1 < b0) return a1 - b0;
    if (a0 > b1) return a0 - b1;
    return 0.f;
}

// Both segments are vertical, so the shortest vector from b to a is the horizontal offset of the
// axes plus the gap between the height intervals.
bool capsuleCapsule(const CollisionShape& a, const CollisionShape& b, Vec3& normal, float& depth) {
    Vec3 v{a.x - b.x, offset(a.y0, a.y1, b.y0, b.y1), a.z - b.z};
    float reach = a.radius + b.radius;
    float d2 = glm::dot(v, v);
    if (d2 >= reach * reach) return false;
    float d = std::sqrt(d2);
    // Segments that meet on one axis leave v without a direction, and dividing by d would blow up;
    // up is used instead.
    normal = d > kTiny ? v / d : kUp;
    depth = reach - d;
    return true;
}

bool capsuleBox(const CollisionShape& c, const CollisionShape& b, Vec3& normal, float& depth) {
    float px = std::clamp(c.x, b.min.x, b.max.x);
    float pz = std::clamp(c.z, b.min.z, b.max.z);
    Vec3 v{c.x - px, offset(c.y0, c.y1, b.min.y, b.max.y), c.z - pz};
    float d2 = glm::dot(v, v);
    if (d2 >= c.radius * c.radius) return false;
    if (d2 > kTiny * kTiny) {
        float d = std::sqrt(d2);
        normal = v / d;
        depth = c.radius - d;
        return true;
    }
    // The axis runs through the box: leave by the nearest face.
    struct Exit {
        float depth;
        Vec3 normal;
    } exits[6] = {
        {b.max.x - c.x, kRight},    {c.x - b.min.x, -kRight}, {b.max.z - c.z, kForward},
        {c.z - b.min.z, -kForward}, {b.max.y - c.y0, kUp},    {c.y1 - b.min.y, -kUp},
    };
    // On a tie the earlier entry stays, so the sideways faces win over up and down.
    const Exit* best = &exits[0];
    for (const Exit& e : exits)
        if (e.depth < best->depth) best = &e;
    normal = best->normal;
    // The exit depth only brings the segment to the face; the radius clears the rest. An axis 0.2
    // inside with radius 0.5 is pushed 0.7.
    depth = best->depth + c.radius;
    return true;
}

// Picks the axis with the least overlap. With a at 0..2 and b at 1.5..4, up is 4 and down is 0.5,
// so that axis offers a push of 0.5 towards its negative side.
bool boxBox(const CollisionShape& a, const CollisionShape& b, Vec3& normal, float& depth) {
    depth = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        float up = b.max[i] - a.min[i];    // push a towards +axis
        float down = a.max[i] - b.min[i];  // push a towards -axis
        if (up <= 0 || down <= 0) return false;
        Vec3 axis(0);
        if (up < down) {
            axis[i] = 1;
            if (up < depth) depth = up, normal = axis;
        } else {
            axis[i] = -1;
            if (down < depth) depth = down, normal = axis;
        }
    }
    return true;
}

// Smaller root of a ray against a sphere, origin outside.
bool raySphere(Vec3 o, Vec3 d, Vec3 c, float r, float& t) {
    Vec3 m = o - c;
    float b = glm::dot(m, d);
    float q = glm::dot(m, m) - r * r;
    // An origin outside the sphere and heading away cannot hit. The formula below leaves out the
    // squared length of d, so d must be a unit vector.
    if (q > 0 && b > 0) return false;
    float disc = b * b - q;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}
}  // namespace

CollisionShape CollisionShape::box(Vec3 center, Vec3 halfExtents) {
    CollisionShape s;
    s.kind = Kind::Box;
    s.min = center - halfExtents;
    s.max = center + halfExtents;
    return s;
}

CollisionShape CollisionShape::capsule(Vec3 center, float radius, float halfSegment) {
    CollisionShape s;
    s.kind = Kind::Capsule;
    s.x = center.x;
    s.z = center.z;
    s.y0 = center.y - halfSegment;
    s.y1 = center.y + halfSegment;
    s.radius = radius;
    s.min = Vec3(center.x - radius, s.y0 - radius, center.z - radius);
    s.max = Vec3(center.x + radius, s.y1 + radius, center.z + radius);
    return s;
}

WorldFrame worldFrame(const Object& object, Vec3 localPoint, bool withRotation) {
    WorldFrame f;
    f.point = localPoint;
    // Each level applies scale, then rotation, then position, before its parent does the same.
    // Local x 1 under scale 2 and position 5 lands at 7.
    for (const Object* o = &object; o; o = o->parent()) {
        // Level roots and most props are unturned and unscaled: skip the arithmetic for them.
        const Quat r = o->localRotation();
        const Vec3 s = o->localScale();
        const bool turned = r.w != 1.f;
        if (s != Vec3(1)) {
            f.point *= s;
            f.scale *= s;
        }
        if (turned) {
            f.point = r * f.point;
            // The point is turned either way; the flag only skips gathering the rotation. The
            // parent's rotation goes on the left because it acts after the child's.
            if (withRotation) f.rotation = r * f.rotation;
        }
        f.point += o->localPosition();
    }
    return f;
}

bool overlaps(const CollisionShape& a, const CollisionShape& b) {
    // This check must come first: overlapsWithinBounds returns true for any two boxes.
    for (int i = 0; i < 3; ++i)
        if (a.min[i] >= b.max[i] || b.min[i] >= a.max[i]) return false;
    return overlapsWithinBounds(a, b);
}

bool separation(const CollisionShape& a, const CollisionShape& b, Vec3& normal, float& depth) {
    const bool ac = a.kind == CollisionShape::Kind::Capsule, bc = b.kind == CollisionShape::Kind::Capsule;
    if (ac && bc) return capsuleCapsule(a, b, normal, depth);
    if (ac) return capsuleBox(a, b, normal, depth);
    if (bc) {
        if (!capsuleBox(b, a, normal, depth)) return false;
        // capsuleBox gave the way out for b, and the caller wants the one for a.
        normal = -normal;
        return true;
    }
    return boxBox(a, b, normal, depth);
}

bool rayEntry(const CollisionShape& s, Vec3 o, Vec3 d, float maxDistance, float& distance, Vec3& normal) {
    if (s.kind == CollisionShape::Kind::Box) {
        float enter = -std::numeric_limits<float>::max(), exit = std::numeric_limits<float>::max();
        Vec3 n(0);
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to this pair of faces never crosses them, so it either misses or is
            // left to the other axes; this also avoids dividing by zero.
            if (std::fabs(d[i]) < kTiny) {
                if (o[i] <= s.min[i] || o[i] >= s.max[i]) return false;
                continue;
            }
            float t0 = (s.min[i] - o[i]) / d[i], t1 = (s.max[i] - o[i]) / d[i];
            float face = -1;  // entering through the min face looks towards -axis
            if (t0 > t1) std::swap(t0, t1), face = 1;
            // The ray is inside only after entering all three slabs, so the latest entry gives the
            // face. From x -1 along +x, a box at 0..1 is entered at 1 and left at 2.
            if (t0 > enter) {
                enter = t0;
                n = Vec3(0);
                n[i] = face;
            }
            exit = std::min(exit, t1);
            if (enter > exit) return false;
        }
        if (enter <= 0 || enter > maxDistance) return false;  // behind, or starting inside or on it
        distance = enter;
        normal = n;
        return true;
    }
    // Capsule: no hit from inside or from its surface (a ray cast from a character's feet).
    {
        float cy = std::clamp(o.y, s.y0, s.y1);
        Vec3 m{o.x - s.x, o.y - cy, o.z - s.z};
        if (glm::dot(m, m) <= s.radius * s.radius) return false;
    }
    float best = std::numeric_limits<float>::max();
    Vec3 bestNormal(0);
    // The side of the cylinder between the two end spheres.
    float a = d.x * d.x + d.z * d.z;
    // A vertical ray cannot cross the side and is left to the end spheres. The horizontal part of
    // d is not normalized, so t remains a distance along the whole ray.
    if (a > kTiny * kTiny) {
        float mx = o.x - s.x, mz = o.z - s.z;
        float b = mx * d.x + mz * d.z;
        float c = mx * mx + mz * mz - s.radius * s.radius;
        float disc = b * b - a * c;
        if (disc >= 0) {
            float t = (-b - std::sqrt(disc)) / a;
            float y = o.y + t * d.y;
            // Beyond the segment's ends the infinite cylinder is not part of the capsule.
            if (t >= 0 && y >= s.y0 && y <= s.y1) {
                best = t;
                bestNormal = Vec3(mx + t * d.x, 0, mz + t * d.z) / s.radius;
            }
        }
    }
    for (float endY : {s.y0, s.y1}) {
        Vec3 c{s.x, endY, s.z};
        float t;
        if (raySphere(o, d, c, s.radius, t) && t < best) {
            best = t;
            bestNormal = (o + d * t - c) / s.radius;
        }
    }
    if (best > maxDistance) return false;
    distance = best;
    normal = bestNormal;
    return true;
}

}  // namespace platform
