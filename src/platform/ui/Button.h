// A push button. A scene binds it to named operations of its components ("HideObjectiveDialog" on
// the HUD); a click (pointer down and up on the same shown, interactable button, or Ui::press) runs
// them in the order they were bound, then onClick. Bindings to components hold weak references, so a
// copied button calls the copy of a target inside the copied hierarchy and skips a destroyed one.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Control.h"

namespace platform {

class Button : public ComponentOf<Button, Control> {
  public:
    // Runs after the bound operations on every click (code that needs no operation name).
    std::function<void()> onClick;

    void bind(std::string operation, std::function<void()> handler);
    template <class T>
    void bind(std::string operation, T& target, void (T::*method)()) {
        static_assert(std::is_base_of_v<Component, T>);
        add(std::move(operation), &target, nullptr,
            [method](Component* c, Object*) { (static_cast<T*>(c)->*method)(); });
    }
    // With an object argument (the dialog a close button hides); a destroyed argument passes null.
    template <class T>
    void bind(std::string operation, T& target, void (T::*method)(Object*), Object* argument) {
        static_assert(std::is_base_of_v<Component, T>);
        add(std::move(operation), &target, argument,
            [method](Component* c, Object* a) { (static_cast<T*>(c)->*method)(a); });
    }
    template <class T>
    void bind(std::string operation, T& target, void (T::*method)(int), int argument) {
        static_assert(std::is_base_of_v<Component, T>);
        add(std::move(operation), &target, nullptr,
            [method, argument](Component* c, Object*) { (static_cast<T*>(c)->*method)(argument); });
    }
    void unbindAll() { bindings_.clear(); }

    bool boundTo(std::string_view operation) const;
    // The first bound operation ("" when none): what the trace shows for a click.
    const std::string& operation() const;
    std::vector<std::string> operations() const;

    // A click from code: as a pointer click, recorded in the trace with source "code".
    void click() { activate("code"); }

    void visitRefs(RefVisitor& visitor) override;

  private:
    friend class Ui;
    struct Binding {
        std::string operation;
        bool hasTarget = false;
        Ref<Component> target;
        ObjectRef argument;
        std::function<void(Component*, Object*)> call;
    };
    void add(std::string operation, Component* target, Object* argument,
             std::function<void(Component*, Object*)> call);
    void activate(std::string_view source);
    void pointerUp(const PointerEvent& event, bool over) override;

    std::vector<Binding> bindings_;
};

}  // namespace platform
