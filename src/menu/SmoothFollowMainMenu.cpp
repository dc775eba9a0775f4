/*
 * Moves the aim point in physics steps and places the camera from it once per frame in lateUpdate.
 * The two halves share only the aim point: the pending flags steer it, and the camera eases its
 * turn and height after it while keeping its horizontal distance exact.
 */
#include "menu/SmoothFollowMainMenu.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

using platform::Object;
using platform::Vec3;

namespace {

constexpr float kArrivedWithin = 0.01f;

// Angle a moved towards b by the fraction t, across the shorter way round (degrees).
float lerpAngle(float a, float b, float t) {
    // From 350 to 10 the remainder is -340, which becomes 20, so at t = 0.5 the result is 360 and
    // not 180. The result is not wrapped back below 360.
    float delta = std::fmod(b - a, 360.f);
    if (delta < 0) delta += 360.f;
    if (delta > 180.f) delta -= 360.f;
    return a + delta * t;
}

}  // namespace

SmoothFollowMainMenu::SmoothFollowMainMenu() {
    setTicks(platform::tick::kPhysicsStep | platform::tick::kLateUpdate);
}

bool SmoothFollowMainMenu::glideTowards(const platform::ObjectRef& viewpoint) {
    Object* aim = target.get();
    Object* goal = viewpoint.get();
    // Without the aim point or the viewpoint the move cannot be made; it stays pending.
    if (!aim || !goal) return true;
    const Vec3 from = aim->position();
    const Vec3 to = goal->position();
    const float left = glm::length(to - from);
    if (left <= kArrivedWithin) return false;
    const float most = Speed * engine().time().physicsStepSeconds();
    // At speed 5 and a step of 0.02 s the aim point moves 0.1 units. A shorter remainder lands
    // exactly on the goal, so it never overshoots; the step after that finds it arrived and clears
    // the flag.
    aim->setPosition(left <= most ? to : from + (to - from) * (most / left));
    return true;
}

void SmoothFollowMainMenu::physicsStep() {
    if (isMale) {
        if (!glideTowards(targetMale)) isMale = false;
    } else if (isFemale) {
        if (!glideTowards(targetFemale)) isFemale = false;
    } else if (isMainMenu) {
        if (!glideTowards(mMainTarget)) isMainMenu = false;
    }
}

void SmoothFollowMainMenu::lateUpdate() {
    Object* aim = target.get();
    if (!aim) return;
    Object& self = object();
    const float dt = engine().time().frameSeconds();

    const float wantedRotationAngle = platform::toEulerDegrees(aim->rotation()).y;
    const float wantedHeight = aim->position().y + height;
    float currentRotationAngle = platform::toEulerDegrees(self.rotation()).y;
    float currentHeight = self.position().y;

    // The clamp matters on long frames: damping 3 over 0.5 s gives 1.5, which would swing past the
    // wanted angle.
    currentRotationAngle =
        lerpAngle(currentRotationAngle, wantedRotationAngle, std::clamp(rotationDamping * dt, 0.f, 1.f));
    currentHeight += (wantedHeight - currentHeight) * std::clamp(heightDamping * dt, 0.f, 1.f);

    const platform::Quat currentRotation = platform::eulerDegrees(0, currentRotationAngle, 0);
    Vec3 position = aim->position() - currentRotation * platform::kForward * distance;
    // The offset turns about the vertical axis only, so it is level; the eased height replaces the
    // aim point's own.
    position.y = currentHeight;
    self.setPosition(position);
    self.lookAt(aim->position());
}
