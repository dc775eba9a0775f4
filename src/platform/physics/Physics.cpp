#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {
constexpr int kPushIterations = 3;

UniformGrid::Rect rectOf(const Shape& s) {
    return {s.min.x, s.min.z, s.max.x, s.max.z};
}

bool boundsMeet(const Shape& s, Vec3 min, Vec3 max) {
    return s.min.x <= max.x && s.max.x >= min.x && s.min.y <= max.y && s.max.y >= min.y && s.min.z <= max.z &&
           s.max.z >= min.z;
}

void shift(Shape& s, Vec3 by) {
    s.min += by;
    s.max += by;
    s.x += by.x;
    s.z += by.z;
    s.y0 += by.y;
    s.y1 += by.y;
}

}  // namespace

Collider* Physics::live(Handle h, uint32_t serial) {
    auto* c = static_cast<Collider*>(static_cast<Component*>(Registry::components().get(h)));
    return c && c->registered() && c->serial_ == serial ? c : nullptr;
}

Physics::Physics(Engine& engine) : engine_(engine) {}

Physics::~Physics() {
    for (Proxy& p : proxies_) p.collider->slot_ = -1;
    for (Rigidbody* r : rigidbodies_) r->slot_ = -1;
}

Body* Physics::findBody(const Object& object) {
    for (const Object* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* b = dynamic_cast<Body*>(c.get())) return b;
    return nullptr;
}

// ---- registration ----------------------------------------------------------------------------------

void Physics::add(Collider& c) {
    if (c.registered()) return;
    c.slot_ = static_cast<int32_t>(proxies_.size());
    c.serial_ = nextSerial_++;
    if (nextSerial_ == 0) nextSerial_ = 1;
    Proxy p;
    p.collider = &c;
    p.serial = c.serial_;
    proxies_.push_back(p);
    unresolved_ = true;
}

void Physics::remove(Collider& c) {
    if (!c.registered()) return;
    size_t slot = static_cast<size_t>(c.slot_);
    if (slot + 1 != proxies_.size()) {
        proxies_[slot] = proxies_.back();
        proxies_[slot].collider->slot_ = static_cast<int32_t>(slot);
    }
    proxies_.pop_back();
    c.slot_ = -1;
}

Body* Physics::bodyOf(const Collider& c) {
    resolveBodies();
    return proxies_[static_cast<size_t>(c.slot_)].body;
}

void Physics::add(Rigidbody& r) {
    if (r.slot_ >= 0) return;
    r.slot_ = static_cast<int32_t>(rigidbodies_.size());
    rigidbodies_.push_back(&r);
}

void Physics::remove(Rigidbody& r) {
    if (r.slot_ < 0) return;
    size_t slot = static_cast<size_t>(r.slot_);
    if (slot + 1 != rigidbodies_.size()) {
        rigidbodies_[slot] = rigidbodies_.back();
        rigidbodies_[slot]->slot_ = static_cast<int32_t>(slot);
    }
    rigidbodies_.pop_back();
    r.slot_ = -1;
}

void Physics::resolveBodies() {
    const bool all = census_ != Body::census();
    if (!all && !unresolved_) return;
    census_ = Body::census();
    unresolved_ = false;
    for (Proxy& p : proxies_) {
        if (p.resolved && !all) continue;
        p.resolved = true;
        p.body = findBody(p.collider->object());
        p.owner = p.body ? &p.body->object() : &p.collider->object();
        p.rigid = dynamic_cast<Rigidbody*>(p.body);
    }
}

// ---- queries ---------------------------------------------------------------------------------------

const std::vector<Shape>& Physics::solidsNear(Vec3 min, Vec3 max, const Object* skip) {
    resolveBodies();
    solids_.clear();
    for (const Proxy& p : proxies_) {
        if (p.collider->trigger || p.owner == skip) continue;
        Shape s = p.collider->worldShape();
        if (boundsMeet(s, min, max)) solids_.push_back(s);
    }
    return solids_;
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit, uint32_t layerMask,
                      bool hitTriggers) {
    float length = glm::length(direction);
    if (!(length > 1e-8f) || !(maxDistance >= 0)) return false;
    Vec3 dir = direction / length;
    resolveBodies();
    float best = maxDistance;
    const Proxy* found = nullptr;
    for (const Proxy& p : proxies_) {
        const Collider& c = *p.collider;
        if ((c.trigger && !hitTriggers) || !(layerMask & (1u << (c.layer & 31u)))) continue;
        float t;
        Vec3 n;
        if (rayEntry(c.worldShape(), origin, dir, best, t, n) && (!found || t < best)) {
            best = t;
            found = &p;
            hit.normal = n;
        }
    }
    if (!found) return false;
    hit.distance = best;
    hit.point = origin + dir * best;
    hit.collider = found->collider;
    hit.object = found->owner;
    return true;
}

// ---- the step --------------------------------------------------------------------------------------

void Physics::refreshShapes() {
    for (Proxy& p : proxies_) {
        p.shape = p.collider->worldShape();
        p.trigger = p.collider->trigger;
    }
}

void Physics::buildGrids() {
    staticRects_.clear();
    staticIds_.clear();
    movingRects_.clear();
    movingIds_.clear();
    for (size_t i = 0; i < proxies_.size(); ++i) {
        const Proxy& p = proxies_[i];
        (p.body ? movingRects_ : staticRects_).push_back(rectOf(p.shape));
        (p.body ? movingIds_ : staticIds_).push_back(static_cast<uint32_t>(i));
    }
    statics_.update(staticRects_, staticIds_);
    moving_.build(movingRects_, movingIds_);
}

void Physics::integrate(float dt) {
    for (Rigidbody* rb : rigidbodies_) {
        Object& o = rb->object();
        Vec3 position = o.position();
        if (!rb->placed_) {
            rb->lastPosition_ = position;
            rb->placed_ = true;
        }
        if (rb->kinematic) {
            rb->velocity_ = dt > 0 ? (position - rb->lastPosition_) / dt : Vec3(0);
            rb->lastPosition_ = position;
            rb->acceleration_ = Vec3(0);
            continue;
        }
        Vec3 v = rb->velocity_ + (rb->acceleration_ + (rb->gravity ? gravity_ : Vec3(0))) * dt;
        rb->acceleration_ = Vec3(0);
        v *= std::max(0.f, 1.f - std::max(rb->drag, 0.f) * dt);
        rb->velocity_ = v;
        rb->lastPosition_ = position + v * dt;
        o.setPosition(rb->lastPosition_);
    }
}

void Physics::pushOutRigidbodies() {
    for (Rigidbody* rb : rigidbodies_) rb->firstCollider_ = -1;
    for (size_t i = 0; i < proxies_.size(); ++i) {
        Proxy& p = proxies_[i];
        p.nextOfBody = -1;
        Rigidbody* rb = p.rigid;
        if (!rb || rb->slot_ < 0 || rb->kinematic) continue;
        p.nextOfBody = rb->firstCollider_;
        rb->firstCollider_ = static_cast<int32_t>(i);
    }
    auto shiftAll = [&](Rigidbody& rb, Vec3 by) {
        for (int32_t i = rb.firstCollider_; i >= 0; i = proxies_[static_cast<size_t>(i)].nextOfBody)
            shift(proxies_[static_cast<size_t>(i)].shape, by);
    };
    for (Rigidbody* body : rigidbodies_) {
        Rigidbody& rb = *body;
        if (rb.kinematic) continue;
        Vec3 v = rb.velocity_;
        Vec3 push(0);
        // Out of the solids it moved into; each push also stops the motion into that solid.
        for (int pass = 0; pass < kPushIterations; ++pass) {
            bool pushed = false;
            for (int32_t i = rb.firstCollider_; i >= 0; i = proxies_[static_cast<size_t>(i)].nextOfBody) {
                Proxy& own = proxies_[static_cast<size_t>(i)];
                if (own.trigger) continue;
                forEachNear(rectOf(own.shape), [&](uint32_t j) {
                    const Proxy& other = proxies_[j];
                    if (other.trigger || other.body == own.body) return;
                    Vec3 n;
                    float depth;
                    if (!separation(own.shape, other.shape, n, depth)) return;
                    push += n * depth;
                    shiftAll(rb, n * depth);
                    float into = glm::dot(v, n);
                    if (into < 0) v -= n * into;
                    pushed = true;
                });
            }
            if (!pushed) break;
        }
        if (ground_) {
            float lowest = rb.lastPosition_.y + push.y;
            bool solid = false;
            for (int32_t i = rb.firstCollider_; i >= 0; i = proxies_[static_cast<size_t>(i)].nextOfBody) {
                const Proxy& own = proxies_[static_cast<size_t>(i)];
                if (own.trigger) continue;
                lowest = solid ? std::min(lowest, own.shape.min.y) : own.shape.min.y;
                solid = true;
            }
            if (lowest < groundHeight_) {
                Vec3 by(0, groundHeight_ - lowest, 0);
                push += by;
                shiftAll(rb, by);
                if (v.y < 0) v.y = 0;
            }
        }
        rb.velocity_ = v;
        if (push == Vec3(0)) continue;
        rb.lastPosition_ += push;
        rb.object().setPosition(rb.lastPosition_);
        // Its colliders now stand a little off the cells they were sorted into.
        for (int32_t i = rb.firstCollider_; i >= 0; i = proxies_[static_cast<size_t>(i)].nextOfBody)
            moving_.addRoaming(static_cast<uint32_t>(i));
    }
}

void Physics::findPairs() {
    pairs_.clear();
    const size_t n = proxies_.size();
    if (stamps_.size() < n) stamps_.resize(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const Proxy& q = proxies_[i];
        if (!q.body) continue;
        if (++stamp_ == 0) {
            std::fill(stamps_.begin(), stamps_.end(), 0u);
            stamp_ = 1;
        }
        stamps_[i] = stamp_;
        forEachNear(rectOf(q.shape), [&](uint32_t j) {
            if (stamps_[j] == stamp_) return;
            stamps_[j] = stamp_;
            const Proxy& p = proxies_[j];
            if (!(q.trigger || p.trigger) || p.body == q.body) return;
            if (p.body && j < i) return;  // two bodies: the pair is found from the lower index
            if (!overlaps(q.shape, p.shape)) return;
            bool qFirst = q.serial < p.serial;
            uint32_t lo = qFirst ? q.serial : p.serial, hi = qFirst ? p.serial : q.serial;
            pairs_.push_back({(uint64_t{lo} << 32) | hi, qFirst ? static_cast<uint32_t>(i) : j,
                              qFirst ? j : static_cast<uint32_t>(i)});
        });
    }
    std::sort(pairs_.begin(), pairs_.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
}

void Physics::step(float dt) {
    resolveBodies();
    integrate(dt);
    refreshShapes();
    buildGrids();
    if (!rigidbodies_.empty()) pushOutRigidbodies();
    findPairs();

    // New pairs are those not overlapping after the previous step.
    entries_.clear();
    current_.clear();
    size_t k = 0;
    for (const Pair& pair : pairs_) {
        current_.push_back(pair.key);
        while (k < previous_.size() && previous_[k] < pair.key) ++k;
        if (k < previous_.size() && previous_[k] == pair.key) continue;
        const Proxy& a = proxies_[pair.a];
        const Proxy& b = proxies_[pair.b];
        entries_.push_back({a.collider->handle(), b.collider->handle(), a.serial, b.serial, a.owner->handle(),
                            b.owner->handle()});
    }
    previous_.swap(current_);

    // Handlers may destroy, deactivate or create anything: work from handles, and from a list that
    // nothing below touches.
    for (size_t i = 0; i < entries_.size(); ++i) deliver(entries_[i]);
}

void Physics::deliver(const Entry& e) {
    tell(e.ownerA, e.a, e.serialA, e.b, e.serialB);
    tell(e.ownerB, e.b, e.serialB, e.a, e.serialA);
}

void Physics::tell(Handle ownerHandle, Handle selfHandle, uint32_t selfSerial, Handle otherHandle,
                   uint32_t otherSerial) {
    for (size_t i = 0;; ++i) {
        Object* owner = static_cast<Object*>(Registry::objects().get(ownerHandle));
        if (!owner || !owner->activeInHierarchy() || i >= owner->components().size()) return;
        // Both colliders must still be in the test: a handler that removed either one ends the entry.
        Collider* self = live(selfHandle, selfSerial);
        Collider* other = live(otherHandle, otherSerial);
        if (!self || !other) return;
        Component& c = *owner->components()[i];
        if (c.isActiveAndEnabled()) c.onTriggerEnter(*other);
    }
}

}  // namespace platform
