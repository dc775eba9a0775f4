// The game's materials by name (skins, cloth, stone, gold, flames, magic), made on first use and shared
// by everything built from shapes, like material assets: a change to one shows on all its users.
#pragma once

#include <string_view>

#include "platform/render/Material.h"

class Palette {
  public:
    Palette() = delete;
    // The material of that name; an unknown name is logged once and gets a plain grey.
    static platform::MaterialRef get(std::string_view name);
};
