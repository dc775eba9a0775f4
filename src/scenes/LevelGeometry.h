// The level's ground plan on its template's root: when the level enters the scene it builds the
// navigation grid from its floors and walls and puts the physics ground at the floor height, before
// any of the level's enemies is created; when the level leaves, the grid goes with it.
#pragma once

#include "platform/core/Component.h"
#include "platform/nav/NavBuildSettings.h"

class LevelGeometry : public platform::ComponentOf<LevelGeometry> {
  public:
    platform::NavBuildSettings settings;

    void onEnable() override;
    void onDisable() override;
};
