#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"

namespace platform {

namespace {
constexpr float kTiny = 1e-6f;
constexpr int kSlideIterations = 4;

// Where a ray p + t d (t in [0, 1]) enters a circle; no hit from inside.
bool rayCircle(Vec2 p, Vec2 d, Vec2 c, float r, float& t, Vec2& n) {
    Vec2 m = p - c;
    float a = glm::dot(d, d);
    float b = glm::dot(m, d);
    float q = glm::dot(m, m) - r * r;
    if (q <= 0 || b >= 0 || a < kTiny * kTiny) return false;
    float disc = b * b - a * q;
    if (disc < 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return false;
    n = (m + d * t) / r;
    return true;
}

// Where a ray enters an axis-aligned rectangle through a face it is heading into; no hit from inside.
bool rayRect(Vec2 p, Vec2 d, Vec2 lo, Vec2 hi, float& t, Vec2& n) {
    float enter = -std::numeric_limits<float>::max(), exit = std::numeric_limits<float>::max();
    Vec2 face(0);
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(d[i]) < kTiny) {
            if (p[i] <= lo[i] || p[i] >= hi[i]) return false;
            continue;
        }
        float t0 = (lo[i] - p[i]) / d[i], t1 = (hi[i] - p[i]) / d[i];
        float side = -1;
        if (t0 > t1) std::swap(t0, t1), side = 1;
        if (t0 > enter) {
            enter = t0;
            face = Vec2(0);
            face[i] = side;
        }
        exit = std::min(exit, t1);
        if (enter >= exit) return false;
    }
    if (enter < 0 || enter > 1) return false;
    t = enter;
    n = face;
    return true;
}

// The footprint of an obstacle on the ground plane, as the moving circle's centre must avoid it:
// a rectangle grown by the circle's radius (two crossed rectangles and four corner circles), or a
// circle grown by it.
bool sweep(Vec2 p, Vec2 d, float r, const CollisionShape& s, float& t, Vec2& n) {
    t = std::numeric_limits<float>::max();
    float ti = 0;
    Vec2 ni(0);
    bool hit = false;
    auto take = [&](bool h) {
        if (h && ti < t) t = ti, n = ni, hit = true;
    };
    if (s.kind == CollisionShape::Kind::Capsule) {
        take(rayCircle(p, d, Vec2(s.x, s.z), s.radius + r, ti, ni));
        return hit;
    }
    Vec2 lo(s.min.x, s.min.z), hi(s.max.x, s.max.z);
    take(rayRect(p, d, lo - Vec2(r, 0), hi + Vec2(r, 0), ti, ni));
    take(rayRect(p, d, lo - Vec2(0, r), hi + Vec2(0, r), ti, ni));
    for (Vec2 c : {lo, hi, Vec2(lo.x, hi.y), Vec2(hi.x, lo.y)}) take(rayCircle(p, d, c, r, ti, ni));
    return hit;
}

// How far the circle sits inside the obstacle's footprint, and which way is out.
bool penetration(Vec2 p, float r, const CollisionShape& s, Vec2& n, float& depth) {
    if (s.kind == CollisionShape::Kind::Capsule) {
        Vec2 v = p - Vec2(s.x, s.z);
        float reach = r + s.radius, d = glm::length(v);
        if (d >= reach) return false;
        n = d > kTiny ? v / d : Vec2(1, 0);
        depth = reach - d;
        return true;
    }
    Vec2 lo(s.min.x, s.min.z), hi(s.max.x, s.max.z);
    Vec2 q = glm::clamp(p, lo, hi);
    Vec2 v = p - q;
    float d = glm::length(v);
    if (d >= r) return false;
    if (d > kTiny) {
        n = v / d;
        depth = r - d;
        return true;
    }
    float exits[4] = {hi.x - p.x, p.x - lo.x, hi.y - p.y, p.y - lo.y};
    Vec2 normals[4] = {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)};
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (exits[i] < exits[best]) best = i;
    n = normals[best];
    depth = exits[best] + r;
    return true;
}

bool footprintMeets(Vec2 p, float r, const CollisionShape& s) {
    Vec2 n;
    float depth;
    return penetration(p, r, s, n, depth);
}
}  // namespace

CharacterController::CharacterController(const CharacterController& other)
    : ComponentOf<CharacterController, Body>(other),
      radius(other.radius),
      height(other.height),
      center(other.center),
      skin(other.skin),
      stepHeight(other.stepHeight) {}

CollisionShape CharacterController::capsule() const {
    WorldFrame f = worldFrame(object(), center, false);
    return CapsuleCollider::upright(f.point, radius * std::max(std::fabs(f.scale.x), std::fabs(f.scale.z)),
                                    height * std::fabs(f.scale.y));
}

uint8_t CharacterController::move(Vec3 motion) {
    Object& self = object();
    Physics& physics = engine().physics();
    const CollisionShape start = capsule();
    const float r = start.radius;
    const float gap = std::max(skin, 0.f);
    const float bottom = start.min.y, top = start.max.y;
    Vec2 p(start.x, start.z);
    Vec2 d(motion.x, motion.z);

    const float reach = glm::length(d) + r + 2 * gap + 0.01f;
    const float rise = std::fabs(motion.y) + gap + std::max(stepHeight, 0.f) + 0.01f;
    const std::vector<CollisionShape>& solids = physics.solidsNear(
        Vec3(p.x - reach, bottom - rise, p.y - reach), Vec3(p.x + reach, top + rise, p.y + reach), &self);
    // Walls are solids that reach above the step height and below the head; the rest is floor or roof.
    const float stepTop = bottom + std::max(stepHeight, 0.f);
    auto isWall = [&](const CollisionShape& s) { return s.max.y > stepTop && s.min.y < top; };

    uint8_t contacts = contact::kNone;
    // Out of anything that moved into us, so that the sweep starts outside.
    for (int pass = 0; pass < kSlideIterations; ++pass) {
        bool pushed = false;
        for (const CollisionShape& s : solids) {
            Vec2 n;
            float depth;
            if (isWall(s) && penetration(p, r, s, n, depth)) {
                p += n * (depth + gap);
                pushed = true;
                contacts |= contact::kSides;
            }
        }
        if (!pushed) break;
    }
    for (int i = 0; i < kSlideIterations; ++i) {
        float length = glm::length(d);
        if (length < kTiny) break;
        float t = 2, ti = 0;
        Vec2 n(0), ni(0);
        for (const CollisionShape& s : solids)
            if (isWall(s) && sweep(p, d, r, s, ti, ni) && ti < t) t = ti, n = ni;
        if (t > 1) {
            p += d;
            break;
        }
        contacts |= contact::kSides;
        // Stop where the gap to the obstacle is the skin (never backwards), then slide the rest of
        // the motion along the obstacle.
        Vec2 dir = d / length;
        float facing = std::max(-glm::dot(dir, n), 1e-3f);
        float travel = std::clamp(t * length - gap / facing, 0.f, length);
        p += dir * travel;
        Vec2 rest = dir * (length - travel);
        d = rest - n * glm::dot(rest, n);
    }

    // Floor and roof under and over the footprint where the move ends. Anything under the feet up to
    // the step height is floor; a floor above the feet is a ledge stepped onto.
    const float lowest = -std::numeric_limits<float>::max();
    float floor = physics.hasGround() && physics.groundHeight() <= stepTop ? physics.groundHeight() : lowest;
    float roof = std::numeric_limits<float>::max();
    for (const CollisionShape& s : solids) {
        if (!footprintMeets(p, r, s)) continue;
        if (s.max.y <= stepTop)
            floor = std::max(floor, s.max.y);
        else if (s.min.y >= top - kTiny)
            roof = std::min(roof, s.min.y);
    }
    float newBottom = std::max(bottom, floor);
    if (motion.y < 0) {
        newBottom = std::max(newBottom + motion.y, std::min(newBottom, floor));
        if (newBottom <= floor + kTiny) contacts |= contact::kBelow;
    } else if (motion.y > 0) {
        float newTop = std::min(newBottom + (top - bottom) + motion.y, std::max(top, roof));
        if (newTop >= roof - kTiny) contacts |= contact::kAbove;
        newBottom = newTop - (top - bottom);
    }
    grounded_ = newBottom - floor <= 2 * gap + kTiny && newBottom >= floor - kTiny;

    Vec3 delta(p.x - start.x, newBottom - bottom, p.y - start.z);
    const bool current = physics.shapesCurrent();
    self.setPosition(self.position() + delta);
    physics.bodyMoved(*this, current);
    float dt = engine().time().frameSeconds();
    velocity_ = dt > 0 ? delta / dt : Vec3(0);
    contacts_ = contacts;
    return contacts;
}

}  // namespace platform
