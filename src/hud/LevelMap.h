// The level's map overlay: a top-down plan of the tomb's floors and walls, fitted into the overlay's
// rectangle with +x to the right and +z up, and markers for the explorer (turned the way it faces and
// swelling gently every 0.8 s, the beat of the explorer's own marker) and for the chest while it stands
// closed. The plan is drawn from the level's "Geometry" object the first
// time the map is shown after the level is in the scene.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class LevelMap : public platform::ComponentOf<LevelMap> {
  public:
    // Set by the scene: the object the plan's pieces go under, and the two markers above it.
    platform::ObjectRef plan;
    platform::ObjectRef playerMarker;
    platform::ObjectRef chestMarker;
    static constexpr double kMarkerPulseSeconds = 0.8;
    static constexpr float kMarkerSwell = 0.35f;  // the largest size, past 1
    float padding = 10.f;                         // reference pixels kept free inside the overlay's edge
    platform::Color floorColor{0.55f, 0.45f, 0.30f, 0.9f};
    platform::Color wallColor{0.93f, 0.78f, 0.45f, 1.f};

    LevelMap();

    // Where a world point lies on the plan, in reference pixels from the overlay's centre.
    platform::Vec2 toMap(platform::Vec3 world) const;
    bool hasPlan() const { return built_; }

    void lateUpdate() override;
    // Shown and hidden, for the trace.
    void onEnable() override;
    void onDisable() override;
    void visitRefs(platform::RefVisitor& visitor) override;

  private:
    void buildPlan();
    void placeMarkers();

    bool built_ = false;
    platform::Vec2 centre_{0, 0};  // world x, z at the overlay's centre
    float scale_ = 1.f;            // reference pixels per world unit
};
