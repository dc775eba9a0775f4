// The tomb's six chapters of five levels each, and the look of each: the stone and pictures of its
// walls and floors, the colour of its ambient light and the props that dress its rooms. Levels 0-4
// lie in the sand-choked gate, 5-9 in the painted halls, 10-14 in the granite vaults, 15-19 in the
// green crypts, 20-24 in the ember halls and 25-29 in the king's chambers.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Material.h"
#include "scenes/ProceduralTextures.h"

// What stands along the walls: purely seen, never touched (LevelDressing).
enum class PropKind : uint8_t { Urn, Statue, Column, Brazier, Sarcophagus, BrokenColumn };

struct ChapterLook {
    const char* name;
    ProceduralTextures::WallRecipe wall;
    ProceduralTextures::FloorRecipe floor;
    platform::Color wallTop;      // the dark caps seen from above
    platform::Color ambient;      // the ambient light's colour (its strength is the game's)
    platform::Color clay;         // urns
    platform::Color carving;      // statues and sarcophagi
    platform::Color accent;       // paint on them
    platform::Color metal;        // brazier bowls, masks, capitals
    std::vector<PropKind> props;  // drawn from evenly, so a kind listed twice comes twice as often
    float density;                // share of the places along the walls that get a prop
};

class ChapterLooks {
  public:
    ChapterLooks() = delete;
    static constexpr int kChapters = 6;
    static constexpr int kLevelsPerChapter = 5;

    // The chapter of game level `level` (0..29); any other number (a level built without an index,
    // a level file of one's own) is in the first.
    static int chapterOf(int level);
    static const ChapterLook& look(int chapter);

    // The chapter's materials, made with their pictures on first use and shared by all its levels.
    struct Materials {
        platform::MaterialRef floor, wall, wallTop, clay, carving, accent, metal;
    };
    static const Materials& materials(int chapter);
};
