/*
 * Keeps a button's named operations as type-erased callbacks and runs them on a click. The bind
 * overloads all end in add, which appends one Binding, and clicks from a pointer, the pad, a
 * script or code meet in activate. That records the click, calls the bindings in order and then
 * calls onClick. The order of binding thus decides the order of running and the name that
 * operation() reports.
 */
#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"

namespace platform {

void Button::bind(std::string operation, std::function<void()> handler) {
    add(std::move(operation), nullptr, nullptr, [handler = std::move(handler)](Component*, Object*) {
        if (handler) handler();
    });
}

void Button::add(std::string operation, Component* target, Object* argument,
                 std::function<void(Component*, Object*)> call) {
    Binding b;
    b.operation = std::move(operation);
    // A destroyed target reads as null through the reference, just as no target does; this flag
    // lets activate skip the first and still call the second.
    b.hasTarget = target != nullptr;
    b.target = Ref<Component>(target);
    b.argument = ObjectRef(argument);
    b.call = std::move(call);
    bindings_.push_back(std::move(b));
}

bool Button::boundTo(std::string_view operation) const {
    for (const auto& b : bindings_)
        if (b.operation == operation) return true;
    return false;
}

const std::string& Button::operation() const {
    // The method returns a reference, so the empty case needs a string that outlives the call.
    static const std::string kNone;
    return bindings_.empty() ? kNone : bindings_.front().operation;
}

std::vector<std::string> Button::operations() const {
    std::vector<std::string> out;
    for (const auto& b : bindings_) out.push_back(b.operation);
    return out;
}

void Button::visitRefs(RefVisitor& visitor) {
    for (auto& b : bindings_) {
        visitor(b.target);
        visitor(b.argument);
    }
}

void Button::activate(std::string_view source) {
    engine().trace().record(events::kButton, [&] {
        return nlohmann::json{{"operation", operation()}, {"object", object().name()}, {"source", source}};
    });
    // An operation may rebind, hide or destroy this very button: run a copy of the list.
    std::vector<Binding> bindings = bindings_;
    // Copied for the same reason: no member is read once the first binding has run.
    auto click = onClick;
    for (auto& b : bindings) {
        Component* target = b.target.get();
        if (b.hasTarget && !target) {
            Log::once("button-target-" + b.operation, "Ui: the component bound to \"" + b.operation +
                                                          "\" no longer exists; the click skips it");
            continue;
        }
        b.call(target, b.argument.get());
    }
    if (click) click();
}

void Button::pointerUp(const PointerEvent& /*event*/, bool over) {
    if (over && usable()) activate("pointer");
}

}  // namespace platform
