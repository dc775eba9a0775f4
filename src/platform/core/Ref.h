// Weak references between scene objects and components. A reference reads as empty once its target is
// destroyed, so `if (merchant)` is the "still exists" test. Never keep a raw pointer across frames.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

class Object;
class Component;

struct Handle {
    uint32_t index = 0;  // 0 is the empty handle
    uint32_t generation = 0;
    friend bool operator==(const Handle&, const Handle&) = default;
};

// Slots of live objects or components; a slot's generation moves on when its target goes.
class Registry {
  public:
    Handle add(void* target);
    void remove(Handle h);
    void* get(Handle h) const {
        if (h.index == 0 || h.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[h.index];
        return s.generation == h.generation ? s.target : nullptr;
    }
    // The calling thread's registries (each thread's engines have their own).
    static Registry& objects();
    static Registry& components();

  private:
    struct Slot {
        void* target = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_{Slot{}};
    std::vector<uint32_t> free_;
};

// A reference was followed (-> or *) while it refers to nothing: says which, then stops.
[[noreturn]] void followedToNothing(bool component, Handle handle);

// Untyped part of a reference, so that copying a hierarchy can remap every reference field.
class RefBase {
  public:
    Handle handle() const { return handle_; }
    void setHandle(Handle h) { handle_ = h; }
    bool refersToComponent() const { return component_; }

  protected:
    explicit RefBase(bool component) : component_(component) {}
    Handle handle_;
    bool component_;
};

template <class T>
class Ref : public RefBase {
    static constexpr bool kComponent = !std::is_same_v<std::remove_const_t<T>, Object>;

  public:
    Ref() : RefBase(kComponent) {}
    Ref(std::nullptr_t) : RefBase(kComponent) {}
    Ref(T* target) : RefBase(kComponent) {
        if (target) handle_ = target->handle();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if constexpr (kComponent) {
            return static_cast<T*>(static_cast<Component*>(Registry::components().get(handle_)));
        } else {
            return static_cast<T*>(Registry::objects().get(handle_));
        }
    }
    // Following a reference to nothing (never set, or its target destroyed) stops with a message
    // instead of reading freed or null memory; test with `if (ref)` or use get() first.
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    bool operator==(const T* p) const { return get() == p; }

  private:
    T* checked() const {
        T* target = get();
        if (!target) [[unlikely]]
            followedToNothing(kComponent, handle_);
        return target;
    }
};

using ObjectRef = Ref<Object>;

// Visits every reference field of a component; copying a hierarchy uses it to remap references that
// point inside the copy. Components list their fields once, in visitRefs.
class RefVisitor {
  public:
    virtual ~RefVisitor() = default;
    virtual void visit(RefBase& ref) = 0;

    template <class T>
    void operator()(Ref<T>& ref) {
        visit(ref);
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& refs) {
        for (auto& r : refs) visit(r);
    }
};

}  // namespace platform
