/*
 * Feeds the physics ground and the navigation build from the same settings.
 */
#include "scenes/LevelGeometry.h"

#include "platform/core/Engine.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"

void LevelGeometry::onEnable() {
    engine().physics().setGround(true, settings.floorHeight);
    engine().navigation().build(settings);
}

void LevelGeometry::onDisable() {
    // Only navigation is undone here; the physics ground is not reset.
    engine().navigation().clear();
}
