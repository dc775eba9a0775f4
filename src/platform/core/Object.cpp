/*
 * Keeps an object's local transform and derives world values by recursing up the parent chain.
 * World setters convert to the parent's space and end in the local setters, which stamp a fresh
 * version on the whole subtree. Name, tag, activity, parent and component changes pass through the
 * engine.
 */
#include "platform/core/Object.h"

#include <atomic>

#include "platform/core/Engine.h"
#include "platform/core/Misuse.h"

namespace platform {

Object::Object(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transformVersion_(++transformEpoch_) {
    handle_ = Registry::objects().add(this);
}

Object::~Object() {
    // components_ is destroyed after this body, so a component's destructor already finds
    // references to this object empty.
    Registry::objects().remove(handle_);
}

void Object::setName(std::string name) {
    engine_->renameObject(*this, std::move(name));
}

void Object::setTag(Tag tag) {
    engine_->retagObject(*this, tag);
}

void Object::setActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    engine_->onActiveChanged(*this);
}

void Object::setParent(Object* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (destroyed_ || (parent && parent->destroyed_)) {
        misuse(std::string("setParent.destroyed.") + (destroyed_ ? "object." : "parent.") + name_,
               "setParent of '" + name_ + "' under '" + (parent ? parent->name_ : "") + "': " +
                   (destroyed_ ? "the object" : "the new parent") + " is destroyed; the call is ignored");
        return;
    }
    // The walk starts at the new parent itself, so self-parenting is caught too; a cycle would
    // make the recursive world getters never end.
    for (const Object* above = parent; above; above = above->parent_)
        if (above == this) {
            misuse("setParent.cycle." + name_,
                   "setParent of '" + name_ + "' under '" + parent->name_ +
                       "': an object cannot be parented under itself or its own child; the "
                       "call is ignored");
            return;
        }
    // Read before the move, while the old parent still defines them. Local x 1 under a plain
    // parent at x 5 is world x 6, which becomes the local x once the object has no parent. Scale
    // is not preserved.
    Vec3 p = position();
    Quat r = rotation();
    engine_->setParent(*this, parent);
    // After the move in the hierarchy, so that nothing cached during its hooks outlives it.
    transformChanged();
    if (keepWorldPose) {
        setPosition(p);
        setRotation(r);
    }
}

Object* Object::findChild(std::string_view name) const {
    for (auto* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

Mat4 Object::localToWorld() const {
    Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.f), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 Object::position() const {
    if (!parent_) return localPosition_;
    return parent_->transformPoint(localPosition_);
}

void Object::setPosition(Vec3 world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

Quat Object::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Object::setRotation(Quat world) {
    setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world);
}

// Multiplies per axis without regard to rotation: a child turned 90 degrees about y under a parent
// of scale (2, 1, 1) still reports (2, 1, 1), though its own z is the stretched axis.
Vec3 Object::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Object::setForward(Vec3 direction) {
    setRotation(lookRotation(direction, kUp));
}

void Object::lookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 d = worldTarget - position();
    // Closer than 1e-6, lookRotation would fall back to identity; returning here keeps the present
    // rotation instead.
    if (glm::dot(d, d) < 1e-12f) return;
    setRotation(lookRotation(d, worldUp));
}

Vec3 Object::transformPoint(Vec3 local) const {
    Vec3 p = localRotation_ * (localScale_ * local) + localPosition_;
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Object::transformDirection(Vec3 local) const {
    return rotation() * local;
}

Vec3 Object::inverseTransformPoint(Vec3 world) const {
    // Undoes transformPoint in reverse order: ancestors first, then own translation, rotation and
    // scale. An axis of zero scale cannot be undone and gives 0.
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    p = glm::inverse(localRotation_) * (p - localPosition_);
    return {localScale_.x != 0 ? p.x / localScale_.x : 0.f, localScale_.y != 0 ? p.y / localScale_.y : 0.f,
            localScale_.z != 0 ? p.z / localScale_.z : 0.f};
}

Vec3 Object::inverseTransformDirection(Vec3 world) const {
    return glm::inverse(rotation()) * world;
}

void Object::attach(std::unique_ptr<Component> component) {
    engine_->attachComponent(*this, std::move(component));
}

uint32_t Object::nextComponentType() {
    static std::atomic<uint32_t> next{0};
    // Ids are shared by all threads, so the counter is atomic; relaxed order is enough because
    // only uniqueness matters.
    return next.fetch_add(1, std::memory_order_relaxed);
}

void* Object::remember(uint32_t type, void* component) const {
    found_.push_back({type, component});
    return component;
}

void Object::forgetMisses() {
    std::erase_if(found_, [](const Found& f) { return f.component == nullptr; });
}

void Object::stampTree(uint64_t version) {
    transformVersion_ = version;
    for (auto* c : children_) c->stampTree(version);
}

size_t Object::countInHierarchy() const {
    // Counts objects, itself included: a root with two leaf children gives 3.
    size_t n = 1;
    for (auto* c : children_) n += c->countInHierarchy();
    return n;
}

}  // namespace platform
