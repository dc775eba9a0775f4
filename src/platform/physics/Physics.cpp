#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

namespace {
constexpr int kPushIterations = 3;
// A ray longer than this many cells is tested against every collider: the grid would save little.
constexpr float kMaxRayPieces = 32;

UniformGrid::Rect rectOf(const CollisionShape& s) {
    return {s.min.x, s.min.z, s.max.x, s.max.z};
}

bool boundsMeet(const CollisionShape& s, Vec3 min, Vec3 max) {
    return s.min.x <= max.x && s.max.x >= min.x && s.min.y <= max.y && s.max.y >= min.y && s.min.z <= max.z &&
           s.max.z >= min.z;
}

// The bounds test that overlaps() starts with, here where it is cheap to inline; one branch for the
// caller rather than six, as the outcome is hard to guess. What overlapsWithinBounds() adds to it is
// what overlaps() adds to its own.
bool boundsOverlap(const CollisionShape& a, const CollisionShape& b) {
    return (a.min.x < b.max.x) & (b.min.x < a.max.x) & (a.min.y < b.max.y) & (b.min.y < a.max.y) &
           (a.min.z < b.max.z) & (b.min.z < a.max.z);
}

// The step asks every collider whether its form changed: for the engine's own three kinds that is
// read field by field, without a call; kinds made from them may have fields of their own.
enum class FormKind : uint8_t { Other, Box, Capsule, Sphere };

FormKind formKind(const Collider& c) {
    if (typeid(c) == typeid(BoxCollider)) return FormKind::Box;
    if (typeid(c) == typeid(CapsuleCollider)) return FormKind::Capsule;
    if (typeid(c) == typeid(SphereCollider)) return FormKind::Sphere;
    return FormKind::Other;
}

// Bit for bit: cheaper than comparing floats. A field written with the same value (or NaN again)
// costs no new shape, and -0 for 0 only makes the same shape once more.
bool same(const Vec3& a, const Vec3& b) {
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}
bool same(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

// Field by field into its place, for the same reason as the shapes (see Physics::remake).
void takeForm(const Collider& c, uint8_t kind, Collider::Form& f) {
    f.center = c.center;
    switch (static_cast<FormKind>(kind)) {
        case FormKind::Box:
            f.extent = static_cast<const BoxCollider&>(c).size;
            return;
        case FormKind::Capsule: {
            const auto& k = static_cast<const CapsuleCollider&>(c);
            f.extent = Vec3(k.radius, k.height, 0);
            return;
        }
        case FormKind::Sphere:
            f.extent = Vec3(static_cast<const SphereCollider&>(c).radius, 0, 0);
            return;
        case FormKind::Other:
            break;
    }
    f = c.form();
}

bool sameForm(const Collider& c, uint8_t kind, const Collider::Form& f) {
    switch (static_cast<FormKind>(kind)) {
        case FormKind::Box:
            return same(c.center, f.center) && same(static_cast<const BoxCollider&>(c).size, f.extent);
        case FormKind::Capsule: {
            const auto& k = static_cast<const CapsuleCollider&>(c);
            return same(c.center, f.center) && same(k.radius, f.extent.x) && same(k.height, f.extent.y);
        }
        case FormKind::Sphere:
            return same(c.center, f.center) && same(static_cast<const SphereCollider&>(c).radius, f.extent.x);
        case FormKind::Other:
            break;
    }
    const Collider::Form now = c.form();
    return same(now.center, f.center) && same(now.extent, f.extent);
}

void shift(CollisionShape& s, Vec3 by) {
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
    p.object = &c.object();
    p.kind = static_cast<uint8_t>(formKind(c));
    p.serial = c.serial_;
    proxies_.push_back(p);
    hot_.emplace_back().serial = c.serial_;
    triggers_.push_back(0);
    unresolved_ = true;
    membership_ = true;
}

void Physics::remove(Collider& c) {
    if (!c.registered()) return;
    size_t slot = static_cast<size_t>(c.slot_);
    if (slot + 1 != proxies_.size()) {
        proxies_[slot] = proxies_.back();
        hot_[slot] = hot_.back();
        triggers_[slot] = triggers_.back();
        proxies_[slot].collider->slot_ = static_cast<int32_t>(slot);
    }
    proxies_.pop_back();
    hot_.pop_back();
    triggers_.pop_back();
    c.slot_ = -1;
    membership_ = true;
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
    membership_ = true;
    for (size_t i = 0; i < proxies_.size(); ++i) {
        Proxy& p = proxies_[i];
        if (p.resolved && !all) continue;
        p.resolved = true;
        p.body = findBody(p.collider->object());
        p.owner = p.body ? &p.body->object() : &p.collider->object();
        p.rigid = dynamic_cast<Rigidbody*>(p.body);
        hot_[i].body = p.body;
    }
}

// ---- kept shapes -----------------------------------------------------------------------------------

int32_t Physics::firstCollider(const Body& b) const {
    return b.chainBuild_ == chainBuild_ ? b.firstCollider_ : -1;
}

void Physics::nextStamp() {
    if (stamps_.size() < proxies_.size()) stamps_.resize(proxies_.size(), 0);
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 1;
    }
}

bool Physics::shapesCurrent() const {
    return !membership_ && !unresolved_ && census_ == Body::census() &&
           syncedEpoch_ == Object::transformEpoch();
}

void Physics::bodyMoved(Body& body, bool shapesWereCurrent) {
    if (!shapesWereCurrent || membership_ || census_ != Body::census()) return;
    for (int32_t i = firstCollider(body); i >= 0; i = proxies_[static_cast<size_t>(i)].nextOfBody) {
        const uint64_t v = proxies_[static_cast<size_t>(i)].object->transformVersion();
        if (v != proxies_[static_cast<size_t>(i)].version) remake(static_cast<size_t>(i), v);
    }
    // Bodies below this one moved too, and nothing here lists their colliders: the next query looks.
    if (body.nestBuild_ != chainBuild_) syncedEpoch_ = Object::transformEpoch();
}

void Physics::remake(size_t i, uint64_t version) {
    Proxy& p = proxies_[i];
    p.version = version;
    takeForm(*p.collider, p.kind, p.form);
    // Made in its place rather than copied from a temporary, which the copy would have to wait for.
    CollisionShape& shape = *new (&hot_[i].shape) CollisionShape(p.collider->worldShape());
    if (membership_) return;  // the grids are built afresh before they are asked
    if (p.body) {
        bodyRects_[p.cell] = rectOf(shape);
    } else if (p.roamingEra != statics_.era() && !statics_.sameCells(p.cell, rectOf(shape))) {
        statics_.addRoaming(static_cast<uint32_t>(i));
        p.roamingEra = statics_.era();
        staticsMoved_ = true;
    }
}

void Physics::refreshShapes(bool fields) {
    const size_t n = proxies_.size();
    for (size_t i = 0; i < n; ++i) {
        Proxy& p = proxies_[i];
        const uint64_t v = p.object->transformVersion();
        if (fields) {
            const bool trigger = p.collider->trigger;
            if (triggers_[i] != trigger) {
                triggers_[i] = trigger;
                hot_[i].trigger = trigger;
            }
            if (v == p.version && sameForm(*p.collider, p.kind, p.form)) continue;
        } else if (v == p.version) {
            continue;
        }
        remake(i, v);
    }
    syncedEpoch_ = Object::transformEpoch();
}

void Physics::buildGrids() {
    const bool all = membership_;
    // Colliders without a body: their grid is kept while none of them is out of its cells, and only
    // the roaming ones can be.
    bool statics = all;
    if (!all && staticsMoved_)
        for (uint32_t i : statics_.roaming())
            if (!statics_.sameCells(proxies_[i].cell, rectOf(hot_[i].shape))) statics = true;
    staticsMoved_ = false;
    if (all) {
        bodyIds_.clear();
        pushRects_.clear();
    }
    if (statics) {
        staticRects_.clear();
        staticIds_.clear();
        for (size_t i = 0; i < proxies_.size(); ++i) {
            Proxy& p = proxies_[i];
            if (p.body && !all) continue;
            std::vector<UniformGrid::Rect>& rects = p.body ? pushRects_ : staticRects_;
            std::vector<uint32_t>& ids = p.body ? bodyIds_ : staticIds_;
            p.cell = static_cast<uint32_t>(ids.size());
            rects.push_back(rectOf(hot_[i].shape));
            ids.push_back(static_cast<uint32_t>(i));
        }
        statics_.update(staticRects_, staticIds_);
    } else {
        statics_.clearRoaming();
    }

    if (all) {
        bodyRects_ = pushRects_;
        chainBodies();
        pushStale_ = true;
        membership_ = false;
    } else {
        for (size_t k = 0; k < bodyIds_.size(); ++k) {
            if (bodyRects_[k] == pushRects_[k]) continue;
            pushRects_[k] = bodyRects_[k];
            pushStale_ = true;
        }
    }
    // Body colliders for the push-out of falling rigid bodies: the order pushes are made in follows
    // this grid's cells, so it is sorted, as it always was, from where they stand in this step; only
    // when such a body is about, and only when one of them moved (the same rects give the same grid).
    if (falling_ > 0 && pushStale_) {
        pushGrid_.build(pushRects_, bodyIds_);
        pushStale_ = false;
    } else {
        pushGrid_.clearRoaming();
    }
}

void Physics::chainBodies() {
    // Each body's chain runs backwards through the list, as the push-out has always walked it.
    if (++chainBuild_ == 0) chainBuild_ = 1;
    bodies_.clear();
    for (size_t i = 0; i < proxies_.size(); ++i) {
        Proxy& p = proxies_[i];
        p.nextOfBody = -1;
        if (!p.body) continue;
        Body& b = *p.body;
        if (b.chainBuild_ != chainBuild_) {
            b.chainBuild_ = chainBuild_;
            b.firstCollider_ = -1;
            bodies_.push_back(&b);
            // Bodies above it carry its colliders along when they move.
            for (const Object* o = b.object().parent(); o; o = o->parent())
                if (Body* outer = findBody(*o)) {
                    outer->nestBuild_ = chainBuild_;
                    o = &outer->object();
                } else {
                    break;
                }
        }
        p.nextOfBody = b.firstCollider_;
        b.firstCollider_ = static_cast<int32_t>(i);
    }
    heads_.clear();
    for (const Body* b : bodies_) heads_.push_back(b->firstCollider_);
    order_.clear();
}

void Physics::prepareQuery() {
    resolveBodies();
    if (membership_) {
        refreshShapes(true);
        buildGrids();
    } else if (syncedEpoch_ != Object::transformEpoch()) {
        refreshShapes(false);
    }
}

// ---- queries ---------------------------------------------------------------------------------------

const std::vector<CollisionShape>& Physics::solidsNear(Vec3 min, Vec3 max, const Object* skip) {
    prepareQuery();
    near_.clear();
    nextStamp();
    auto take = [&](uint32_t i) {
        if (!firstVisit(i) || !boundsMeet(hot_[i].shape, min, max)) return;
        const Proxy& p = proxies_[i];
        if (!p.collider->trigger && p.owner != skip) near_.push_back(i);
    };
    const UniformGrid::Rect r{min.x, min.z, max.x, max.z};
    statics_.forEachMeeting(r, take);
    forEachBodyMeeting(r, take);
    // In list order, as a walk over every collider finds them.
    std::sort(near_.begin(), near_.end());
    solids_.clear();
    for (uint32_t i : near_) solids_.push_back(hot_[i].shape);
    return solids_;
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit, uint32_t layerMask,
                      bool hitTriggers) {
    float length = glm::length(direction);
    if (!(length > 1e-8f) || !(maxDistance >= 0)) return false;
    Vec3 dir = direction / length;
    prepareQuery();
    float best = maxDistance;
    int64_t found = -1;
    nextStamp();
    auto test = [&](uint32_t i) {
        if (!firstVisit(i)) return;
        const Collider& c = *proxies_[i].collider;
        if ((c.trigger && !hitTriggers) || !(layerMask & (1u << (c.layer & 31u)))) return;
        float t;
        Vec3 n;
        // Ties go to the earlier in the list, as a walk over every collider has it.
        if (rayEntry(hot_[i].shape, origin, dir, best, t, n) && (found < 0 || t < best || i < found)) {
            best = t;
            found = i;
            hit.normal = n;
        }
    };

    // The ray in pieces about a cell long, each asking the cells under its bounds (grown a little, so
    // that rounding cannot hide a collider it touches), until a hit lies before the end of a piece.
    const float across = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    const float piece = statics_.cellInUse();
    const float reach = maxDistance * across;
    const float pieces = across > 1e-6f ? std::ceil(reach / piece) : 1.f;
    if (!(pieces <= kMaxRayPieces)) {
        for (size_t i = 0; i < proxies_.size(); ++i) test(static_cast<uint32_t>(i));
    } else {
        const int n = std::max(1, static_cast<int>(pieces));
        const float slop = 1e-3f + 1e-6f * (std::fabs(origin.x) + std::fabs(origin.z) + reach);
        auto bounds = [&](float t0, float t1) {
            const Vec3 a = origin + dir * t0, b = origin + dir * t1;
            return UniformGrid::Rect{std::min(a.x, b.x) - slop, std::min(a.z, b.z) - slop,
                                     std::max(a.x, b.x) + slop, std::max(a.z, b.z) + slop};
        };
        const UniformGrid::Rect whole = bounds(0, maxDistance);
        forEachBodyMeeting(whole, test);
        statics_.forEachWide(whole, test);
        for (int k = 0; k < n; ++k) {
            const float t0 = static_cast<float>(k) * piece / across;
            const float t1 = k + 1 == n ? maxDistance : static_cast<float>(k + 1) * piece / across;
            const UniformGrid::Rect r = n == 1 ? whole : bounds(t0, t1);
            if (!statics_.forEachInCells(r, test)) statics_.forEachNear(r, test);
            if (found >= 0 && best < t1) break;
        }
    }
    if (found < 0) return false;
    const Proxy& p = proxies_[static_cast<size_t>(found)];
    hit.distance = best;
    hit.point = origin + dir * best;
    hit.collider = p.collider;
    hit.object = p.owner;
    return true;
}

// ---- the step --------------------------------------------------------------------------------------

void Physics::integrate(float dt) {
    falling_ = 0;
    for (Rigidbody* rb : rigidbodies_) {
        Object& o = rb->object();
        if (rb->kinematic && rb->placed_ && rb->seenVersion_ == o.transformVersion()) {
            // Where it was: no need to walk the hierarchy to learn that it did not move.
            rb->velocity_ = Vec3(0);
            rb->acceleration_ = Vec3(0);
            continue;
        }
        Vec3 position = o.position();
        if (!rb->placed_) {
            rb->lastPosition_ = position;
            rb->placed_ = true;
        }
        if (rb->kinematic) {
            rb->velocity_ = dt > 0 ? (position - rb->lastPosition_) / dt : Vec3(0);
            rb->lastPosition_ = position;
            rb->acceleration_ = Vec3(0);
            rb->seenVersion_ = o.transformVersion();
            continue;
        }
        ++falling_;
        Vec3 v = rb->velocity_ + (rb->acceleration_ + (rb->gravity ? gravity_ : Vec3(0))) * dt;
        rb->acceleration_ = Vec3(0);
        v *= std::max(0.f, 1.f - std::max(rb->drag, 0.f) * dt);
        rb->velocity_ = v;
        rb->lastPosition_ = position + v * dt;
        o.setPosition(rb->lastPosition_);
    }
}

void Physics::pushOutRigidbodies() {
    auto next = [&](int32_t i) { return proxies_[static_cast<size_t>(i)].nextOfBody; };
    auto shiftAll = [&](Rigidbody& rb, Vec3 by) {
        for (int32_t i = firstCollider(rb); i >= 0; i = next(i))
            shift(hot_[static_cast<size_t>(i)].shape, by);
    };
    for (Rigidbody* body : rigidbodies_) {
        Rigidbody& rb = *body;
        if (rb.kinematic) continue;
        Vec3 v = rb.velocity_;
        Vec3 push(0);
        // Out of the solids it moved into; each push also stops the motion into that solid.
        for (int pass = 0; pass < kPushIterations; ++pass) {
            bool pushed = false;
            for (int32_t i = firstCollider(rb); i >= 0; i = next(i)) {
                Hot& own = hot_[static_cast<size_t>(i)];
                if (own.trigger) continue;
                auto against = [&](uint32_t j) {
                    const Hot& other = hot_[j];
                    if (other.trigger || other.body == own.body) return;
                    Vec3 n;
                    float depth;
                    if (!separation(own.shape, other.shape, n, depth)) return;
                    push += n * depth;
                    shiftAll(rb, n * depth);
                    float into = glm::dot(v, n);
                    if (into < 0) v -= n * into;
                    pushed = true;
                };
                const UniformGrid::Rect r = rectOf(own.shape);
                statics_.forEachNear(r, against);
                pushGrid_.forEachNear(r, against);
            }
            if (!pushed) break;
        }
        if (ground_) {
            float lowest = rb.lastPosition_.y + push.y;
            bool solid = false;
            for (int32_t i = firstCollider(rb); i >= 0; i = next(i)) {
                const Hot& own = hot_[static_cast<size_t>(i)];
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
        pushed_.push_back(&rb);
        // Its colliders now stand a little off the cells they were sorted into.
        for (int32_t i = firstCollider(rb); i >= 0; i = next(i))
            pushGrid_.addRoaming(static_cast<uint32_t>(i));
    }
}

void Physics::settle(Body& b) {
    for (int32_t i = firstCollider(b); i >= 0; i = proxies_[static_cast<size_t>(i)].nextOfBody)
        remake(static_cast<size_t>(i), proxies_[static_cast<size_t>(i)].object->transformVersion());
}

void Physics::addPair(uint32_t i, uint32_t j) {
    const uint32_t si = hot_[i].serial, sj = hot_[j].serial;
    const bool iFirst = si < sj;
    const uint32_t lo = iFirst ? si : sj, hi = iFirst ? sj : si;
    pairs_.push_back({(uint64_t{lo} << 32) | hi, iFirst ? i : j, iFirst ? j : i});
}

void Physics::findPairs() {
    // Pairs come in no particular order: step() tells the new ones in the order of their keys.
    pairs_.clear();
    // Each body as one box round all its colliders, with whether any of them is a trigger, and its
    // colliders side by side in members_.
    const size_t bodies = heads_.size();
    boxes_.resize(bodies);
    members_.clear();
    for (size_t b = 0; b < bodies; ++b) {
        Box& box = boxes_[b];
        const CollisionShape& first = hot_[static_cast<size_t>(heads_[b])].shape;
        box.rect = rectOf(first);
        box.trigger = false;
        box.first = static_cast<uint32_t>(members_.size());
        for (int32_t i = heads_[b]; i >= 0; i = proxies_[static_cast<size_t>(i)].nextOfBody) {
            const Hot& own = hot_[static_cast<size_t>(i)];
            box.rect = {std::min(box.rect.minX, own.shape.min.x), std::min(box.rect.minZ, own.shape.min.z),
                        std::max(box.rect.maxX, own.shape.max.x), std::max(box.rect.maxZ, own.shape.max.z)};
            box.trigger = box.trigger || own.trigger;
            members_.push_back(static_cast<uint32_t>(i));
        }
        box.last = static_cast<uint32_t>(members_.size());
        // A box at no sane place sorts first and is held against every other.
        box.left = box.rect.minX == box.rect.minX ? box.rect.minX : -std::numeric_limits<float>::infinity();
    }
    // Bodies by their left edge, sorted on from the last step's order (they move a little at a time),
    // and their boxes in that order, for the sweep to read one after the other.
    if (order_.size() != bodies) {
        order_.resize(bodies);
        for (size_t b = 0; b < bodies; ++b) order_[b] = static_cast<uint32_t>(b);
    }
    for (size_t a = 1; a < bodies; ++a) {
        const uint32_t moving = order_[a];
        const float left = boxes_[moving].left;
        size_t at = a;
        for (; at > 0 && boxes_[order_[at - 1]].left > left; --at) order_[at] = order_[at - 1];
        order_[at] = moving;
    }
    sweep_.resize(bodies);
    for (size_t a = 0; a < bodies; ++a) sweep_[a] = boxes_[order_[a]];

    near_.resize(statics_.gatherLimit());
    close_.resize(bodies);
    const uint32_t* members = members_.data();
    for (size_t a = 0; a < bodies; ++a) {
        const Box& box = sweep_[a];
        // Colliders without a body, from the grid.
        nextStamp();
        uint32_t* const gathered = near_.data();
        const uint32_t* end = statics_.gatherMeeting(box.rect, gathered);
        if (box.last - box.first == 1) {
            // One collider, as most bodies have: those whose bounds meet its own are picked out first,
            // without a branch on each (the outcome is hard to guess), and then tested.
            const uint32_t self = members[box.first];
            const Hot& own = hot_[self];
            uint32_t* kept = gathered;
            for (const uint32_t* at = gathered; at != end; ++at) {
                const uint32_t j = *at;
                const bool seen = stamps_[j] == stamp_;
                stamps_[j] = stamp_;
                *kept = j;
                kept += (!seen) & (own.trigger | triggers_[j]) & boundsOverlap(own.shape, hot_[j].shape);
            }
            for (const uint32_t* at = gathered; at != kept; ++at)
                if (overlapsWithinBounds(own.shape, hot_[*at].shape)) addPair(self, *at);
        } else {
            for (const uint32_t* at = gathered; at != end; ++at) {
                const uint32_t j = *at;
                const bool seen = stamps_[j] == stamp_;
                stamps_[j] = stamp_;
                const bool trigger = triggers_[j];
                if (seen | !(box.trigger | trigger)) continue;
                const CollisionShape& other = hot_[j].shape;
                for (uint32_t k = box.first; k < box.last; ++k) {
                    const Hot& own = hot_[members[k]];
                    if ((own.trigger | trigger) && boundsOverlap(own.shape, other) &&
                        overlapsWithinBounds(own.shape, other))
                        addPair(members[k], j);
                }
            }
        }
        // Bodies whose boxes start within this one's, each pair of bodies once: those whose boxes
        // meet this one's are picked out first, the same way.
        uint32_t* kept = close_.data();
        for (size_t c = a + 1; c < bodies; ++c) {
            const Box& near = sweep_[c];
            if (near.rect.minX > box.rect.maxX) break;
            const bool apart = (near.rect.minZ > box.rect.maxZ) | (near.rect.maxZ < box.rect.minZ);
            *kept = static_cast<uint32_t>(c);
            kept += (!apart) & (box.trigger | near.trigger);
        }
        for (const uint32_t* at = close_.data(); at != kept; ++at) {
            const Box& near = sweep_[*at];
            for (uint32_t k = box.first; k < box.last; ++k) {
                const Hot& own = hot_[members[k]];
                for (uint32_t m = near.first; m < near.last; ++m) {
                    const Hot& other = hot_[members[m]];
                    if ((own.trigger | other.trigger) && boundsOverlap(own.shape, other.shape) &&
                        overlapsWithinBounds(own.shape, other.shape))
                        addPair(members[k], members[m]);
                }
            }
        }
    }
}

void Physics::step(float dt) {
    resolveBodies();
    integrate(dt);
    refreshShapes(true);
    buildGrids();
    pushed_.clear();
    if (!rigidbodies_.empty()) pushOutRigidbodies();
    findPairs();
    // The pushed bodies' shapes were shifted along for the pair tests; make them as a query would.
    if (!pushed_.empty()) {
        bool nested = false;
        for (Rigidbody* rb : pushed_) {
            settle(*rb);
            nested = nested || rb->nestBuild_ == chainBuild_;
        }
        if (!nested) syncedEpoch_ = Object::transformEpoch();
    }

    // New pairs are those not overlapping after the previous step. They are told in the order of their
    // keys, the lower serial first (the order of registration of the earlier collider, then of the
    // later one), whatever order the search found them in; only they need sorting.
    fresh_.clear();
    overlapping_.beginStep();
    for (const Pair& pair : pairs_)
        if (overlapping_.mark(pair.key)) fresh_.push_back(pair);
    std::sort(fresh_.begin(), fresh_.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
    entries_.clear();
    for (const Pair& pair : fresh_) {
        const Proxy& a = proxies_[pair.a];
        const Proxy& b = proxies_[pair.b];
        entries_.push_back({a.collider->handle(), b.collider->handle(), a.serial, b.serial, a.owner->handle(),
                            b.owner->handle()});
    }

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
        if (c.isActiveAndEnabled()) c.onEnterTrigger(*other);
    }
}

}  // namespace platform
