/*
 * Draws a flat plan of the level once and then keeps two markers in place over it. Each late
 * update calls buildPlan() until it has succeeded, and placeMarkers() after it. Plan pieces and
 * markers share one conversion, from world x, z to the overlay through centre_ and scale_, which
 * buildPlan() settles. Until built_ is set the markers stay hidden, because toMap() would still
 * work with its starting values.
 */
#include "hud/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Trace.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"
#include "state/GameEvents.h"
#include "state/GameTags.h"

using platform::Object;
using platform::Vec2;
using platform::Vec3;

namespace {

struct PlanBox {
    Vec2 centre;  // world x, z
    Vec2 size;
    bool wall;
};

bool startsWith(const std::string& name, const char* prefix) {
    return name.rfind(prefix, 0) == 0;
}

// The level's floors and walls: the boxes under its "Geometry" object, seen from above.
std::vector<PlanBox> planBoxes(const Object& geometry) {
    std::vector<PlanBox> boxes;
    for (const Object* piece : geometry.children()) {
        const bool wall = startsWith(piece->name(), "Wall");
        if (!wall && !startsWith(piece->name(), "Floor")) continue;
        const auto* mesh = piece->getComponent<platform::MeshRenderer>();
        if (!mesh) continue;
        const Vec3 scale = piece->lossyScale();
        // The mesh may sit off its object's origin, so its offset goes through the object's
        // transform before the height is dropped.
        const Vec3 centre = piece->transformPoint(mesh->offset);
        boxes.push_back({{centre.x, centre.z}, {mesh->size.x * scale.x, mesh->size.z * scale.z}, wall});
    }
    return boxes;
}

}  // namespace

LevelMap::LevelMap() {
    setTicks(platform::tick::kLateUpdate);
}

// An object reference added to the class has to be handed over here as well, or the visitor does
// not see it.
void LevelMap::visitRefs(platform::RefVisitor& visitor) {
    visitor(plan);
    visitor(playerMarker);
    visitor(chestMarker);
}

// With centre_ (10, 5) and scale_ 3, the world point (20, y, 0) lands at (30, -15), whatever its
// height y.
Vec2 LevelMap::toMap(Vec3 world) const {
    return (Vec2(world.x, world.z) - centre_) * scale_;
}

void LevelMap::lateUpdate() {
    if (!built_) buildPlan();
    placeMarkers();
}

// Leaves built_ false when the geometry, the plan's parent or the boxes are not there, so the next
// late update tries again.
void LevelMap::buildPlan() {
    Object* geometry = engine().find("Geometry");
    Object* parent = plan.get();
    if (!geometry || !parent) return;
    const std::vector<PlanBox> boxes = planBoxes(*geometry);
    if (boxes.empty()) return;

    // Inverted limits, so that the first box sets both corners; lowest() is needed since min() of
    // a float is its smallest positive value.
    Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const PlanBox& b : boxes) {
        low = glm::min(low, b.centre - b.size * 0.5f);
        high = glm::max(high, b.centre + b.size * 0.5f);
    }
    const auto* rect = getComponent<platform::UiRect>();
    const Vec2 room = (rect ? rect->sizeDelta() : Vec2(200, 200)) - Vec2(2 * padding);
    const Vec2 extent = glm::max(high - low, Vec2(1e-3f));
    // The smaller ratio fits both axes: a room of 180 x 180 and an extent of 60 x 30 give min(3,
    // 6) = 3. The lower bound keeps the scale positive when the padding uses up the whole
    // rectangle.
    scale_ = std::max(std::min(room.x / extent.x, room.y / extent.y), 1e-3f);
    centre_ = (low + high) * 0.5f;

    // Floors first, so that the walls are drawn over them.
    platform::Ui& ui = engine().ui();
    for (bool walls : {false, true}) {
        int index = 0;
        for (const PlanBox& b : boxes) {
            if (b.wall != walls) continue;
            Object& piece =
                ui.createElement((walls ? "PlanWall-" : "PlanFloor-") + std::to_string(index++), parent);
            // At least a pixel and a half, so that a thin wall still reads.
            piece.getComponent<platform::UiRect>()->place({0.5f, 0.5f}, glm::max(b.size * scale_, Vec2(1.5f)),
                                                          (b.centre - centre_) * scale_);
            auto& image = piece.addComponent<platform::Image>();
            image.color = walls ? wallColor : floorColor;
            image.raycastTarget = false;
        }
    }
    built_ = true;
}

void LevelMap::placeMarkers() {
    if (Object* marker = playerMarker.get()) {
        Object* player = built_ ? engine().find("Player") : nullptr;
        marker->setActive(player != nullptr);
        if (player) {
            const Vec2 at = toMap(player->position());
            marker->setLocalPosition({at.x, at.y, 0});
            // The marker's nose points up the map (+z); turn it the way the explorer faces.
            const Vec3 facing = player->forward();
            // Facing +z gives 0 and facing +x gives -90, a clockwise quarter turn that points the
            // nose to the right.
            const float degrees = glm::degrees(std::atan2(-facing.x, facing.z));
            marker->setLocalRotation(glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1)));
            // A gentle swell every pulse of the explorer's marker, so that it is found at a glance.
            const double phase = std::fmod(engine().time().time(), kMarkerPulseSeconds) / kMarkerPulseSeconds;
            // phase runs from 0 to 1, so the sine rises and falls once per pulse; squared, it
            // starts and ends smoothly. At 0.2 s of the 0.8 the square is 0.5 and the scale 1.175.
            const float swell = static_cast<float>(std::sin(phase * 3.14159265358979));
            marker->setLocalScale(Vec3(1.f + kMarkerSwell * swell * swell));
        }
    }
    if (Object* marker = chestMarker.get()) {
        Object* chest = built_ ? engine().findTagged(tags::Chest) : nullptr;
        marker->setActive(chest != nullptr);
        if (chest) {
            const Vec2 at = toMap(chest->position());
            marker->setLocalPosition({at.x, at.y, 0});
        }
    }
}

namespace {

void traceMap(bool shown) {
    platform::engine().trace().record(GameEvents::kMap, [&] { return nlohmann::json{{"shown", shown}}; });
}

}  // namespace

void LevelMap::onEnable() {
    traceMap(true);
}
void LevelMap::onDisable() {
    traceMap(false);
}
