// Showing, hiding and reading an object that may not be there: a field never set, or a reference
// whose target is gone. Each does nothing (or answers "no") for a missing object, so that a panel
// left out of a scene does not stop the game.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace platform {

inline void show(Object* object, bool shown) {
    if (object) object->setActive(shown);
}
inline void show(const ObjectRef& object, bool shown) {
    show(object.get(), shown);
}

// Whether the object is there and shows: active itself and under active parents.
inline bool shown(const Object* object) {
    return object && object->activeInHierarchy();
}
inline bool shown(const ObjectRef& object) {
    return shown(object.get());
}

// The object's component of type T; null when there is no object or no such component.
template <class T>
T* componentOf(Object* object) {
    return object ? object->getComponent<T>() : nullptr;
}
template <class T>
T* componentOf(const ObjectRef& object) {
    return componentOf<T>(object.get());
}

}  // namespace platform
