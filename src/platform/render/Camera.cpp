#include "platform/render/Camera.h"

#include "platform/core/Engine.h"

namespace platform {

void Camera::onEnable() { engine().registerCamera(this); }
void Camera::onDisable() { engine().unregisterCamera(this); }

}  // namespace platform
