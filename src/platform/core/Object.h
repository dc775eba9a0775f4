// A scene object: name, tag, active flag, parent and ordered children (child index is part of the
// content contract), a transform and components. Objects are created and destroyed through the Engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Tag.h"

namespace platform {

class Engine;

class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    Engine& engine() const { return *engine_; }
    Handle handle() const { return handle_; }

    const std::string& name() const { return name_; }
    void setName(std::string name);
    Tag tag() const { return tag_; }
    void setTag(Tag tag);
    bool compareTag(Tag tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isTemplate() const { return template_; }
    bool destroyed() const { return destroyed_; }

    Object* parent() const { return parent_; }
    // Re-parents the object; with keepWorldPose its world position and rotation stay as they are. A
    // parent that is the object itself or one of its children, and a destroyed object on either side,
    // are refused (see Misuse.h).
    void setParent(Object* parent, bool keepWorldPose = true);
    size_t childCount() const { return children_.size(); }
    Object* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<Object*>& children() const { return children_; }
    Object* findChild(std::string_view name) const;

    // Transform. Local values are relative to the parent; world values go through the parent chain.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        transformChanged();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        if (q == localRotation_) return;
        localRotation_ = q;
        transformChanged();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        if (s == localScale_) return;
        localScale_ = s;
        transformChanged();
    }
    // Moves on whenever the world transform may have changed: a change of this object's local
    // position, rotation or scale, of its parent, or of any ancestor's. Values are drawn from one
    // rising counter for all objects of the thread's engines, so a cache of world values (collision shapes)
    // stays valid while the version it was made at is the object's version. transformEpoch() is the latest
    // value handed out: while it stands still, no transform anywhere has changed.
    uint64_t transformVersion() const { return transformVersion_; }
    static uint64_t transformEpoch() { return transformEpoch_; }
    // Moves on whenever an object is made, destroyed or freed, or moves to another parent, on any
    // engine of the thread: while it stands still, every object has the parent and children it had.
    static uint64_t hierarchyEpoch() { return hierarchyEpoch_; }
    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    void setForward(Vec3 direction);
    void lookAt(Vec3 worldTarget, Vec3 worldUp = kUp);
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 transformDirection(Vec3 local) const;  // rotation only
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 inverseTransformDirection(Vec3 world) const;
    Mat4 localToWorld() const;

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    // The first component (in the order they were added) that is a T, or derives from one. The answer
    // is kept by type, so asking again, also for a type the object lacks, costs a few comparisons.
    template <class T>
    T* getComponent() const {
        const uint32_t type = componentType<T>();
        for (const Found& f : found_)
            if (f.type == type) return static_cast<T*>(f.component);
        return static_cast<T*>(remember(type, firstOf<T>()));
    }
    // The first component of type T on this object or its descendants, depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* c : children_)
            if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* c : children_) c->getComponentsInChildren(out);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Depth of the hierarchy below and including this object.
    size_t countInHierarchy() const;

  private:
    // One id per type asked for, handed out on the first request.
    static uint32_t nextComponentType();
    template <class T>
    static uint32_t componentType() {
        static const uint32_t type = nextComponentType();
        return type;
    }
    template <class T>
    void* firstOf() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    void* remember(uint32_t type, void* component) const;
    // After a component is added: the types it may be were answered "none" until now.
    void forgetMisses();

    friend class Engine;
    friend class SequenceScheduler;
    friend class Tweens;
    Object(Engine& engine, std::string name);
    void attach(std::unique_ptr<Component> component);
    // A change reaches the whole subtree at once, so that reading a version never walks the chain
    // (versions are read far more often than transforms are written, and most objects are leaves).
    void transformChanged() {
        ++transformEpoch_;
        if (children_.empty())
            transformVersion_ = transformEpoch_;
        else
            stampTree(transformEpoch_);
    }
    void stampTree(uint64_t version);

    static inline thread_local uint64_t transformEpoch_ = 0;
    static inline thread_local uint64_t hierarchyEpoch_ = 0;

    Engine* engine_;
    Handle handle_;
    std::string name_;
    Tag tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool declaredTemplate_ = false;  // made by createTemplate (not merely staged)
    bool destroyed_ = false;
    bool inScene_ = false;
    bool persistent_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_ = identityRotation();
    Vec3 localScale_{1, 1, 1};
    uint64_t transformVersion_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    // getComponent's answers so far, by type: the component (as that type), or null for none.
    struct Found {
        uint32_t type;
        void* component;
    };
    mutable std::vector<Found> found_;
    // Places in the engine's lists of the objects of one name and of one tag (Engine::find).
    uint32_t namePlace_ = 0;
    uint32_t tagPlace_ = 0;
    bool indexed_ = false;    // in the engine's name and tag lists
    size_t slot_ = 0;         // index in the engine's object list
    uint32_t sequences_ = 0;  // timed sequences owned by this object
    uint32_t tweens_ = 0;     // tweens owned by this object
};

template <class T>
T* Component::getComponent() const {
    return object_ ? object_->getComponent<T>() : nullptr;
}

}  // namespace platform
