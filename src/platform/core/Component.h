// Base of every behaviour attached to a scene object: an enabled flag, the engine's hooks and the timed
// sequences it starts. Ticking is opt-in: only components that ask for update, late update or physics
// steps are visited by those passes.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Ref.h"

namespace platform {

class Object;
class Engine;
class Collider;
class Sequence;

namespace tick {
inline constexpr uint8_t kNone = 0;
inline constexpr uint8_t kUpdate = 1;
inline constexpr uint8_t kLateUpdate = 2;
inline constexpr uint8_t kPhysicsStep = 4;
}  // namespace tick

class Component {
  public:
    Component() = default;
    // Copies configuration only: a copy belongs to no object until it is added to one.
    Component(const Component& other) : enabled_(other.enabled_), ticks_(other.ticks_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    Object& object() const { return *object_; }
    Engine& engine() const;
    Handle handle() const { return handle_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;

    // Starts a timed sequence owned by this component's object: it runs at once up to its first
    // suspension and ends for good when the object is deactivated or destroyed.
    void startSequence(Sequence sequence);

    // Hooks, called by the engine.
    virtual void onCreate() {}  // the first time the object is active in the hierarchy
    virtual void onEnable() {}  // each time it becomes active and enabled
    virtual void start() {}     // once, at the start of the first frame after it was first enabled
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void physicsStep() {}
    virtual void onEnterTrigger(Collider& /*other*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Copying a hierarchy: a fresh copy of this component, and every reference field it holds.
    virtual std::unique_ptr<Component> clone() const = 0;
    virtual void visitRefs(RefVisitor& /*visitor*/) {}

  protected:
    // Which passes visit this component (tick::kUpdate | ...); set in the constructor.
    void setTicks(uint8_t ticks) { ticks_ = ticks; }

  private:
    friend class Engine;
    friend class Object;
    Object* object_ = nullptr;
    Handle handle_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // onEnable ran without a matching onDisable
    bool startQueued_ = false;
    uint8_t ticks_ = tick::kNone;
    int32_t tickSlot_[3] = {-1, -1, -1};
};

// Gives a component class its copy operation: class Chest : public ComponentOf<Chest> { ... };
template <class Derived, class Base = Component>
class ComponentOf : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace platform
