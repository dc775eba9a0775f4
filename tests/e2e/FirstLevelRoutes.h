// The scripted routes through the first three levels (docs/levels-guide.md), one row a level: the way
// straight to the chest by a player who knows the level, and a first visit by one who looks into every
// room before finding the way on. The level play-throughs walk both; the game-loop scenarios walk
// level 0's straight route through the home scene.
#pragma once

#include <array>

#include "e2e/LevelRoute.h"

namespace e2e {

// Level 0 straight in: the corridor's two coins, the mummy in front of the chest, the spare torch in
// the east niche while the body fades, then the chest's coins.
inline void level0StraightIn(LevelRoute& r) {
    r.runThrough({{0, -9}, {0, -6.5}, {0, -1}}, "the corridor and its coins") && r.defeat("Mummy") &&
        r.runThrough({{7, 3}, {9.5, 3}}, "the spare torch in the east niche") &&
        r.runThrough({{3, 4.5}}, "back to the chest") && r.waitForChest() &&
        r.collect({"Coin"}, {0, 7.5}, 5, "the chest's coins");
}

// Level 0, a first visit: the west niche first, its mummy and its potion, then the east niche and its
// torch, then the mummy in front of the chest, then the coins.
inline void level0FirstVisit(LevelRoute& r) {
    r.runThrough({{0, -9}, {0, -6.5}, {0, -1}, {-6, 2}, {-8.5, 5}}, "into the west niche") &&
        r.defeat("Mummy-Niche") && r.runThrough({{-11, 3}}, "the potion") &&
        r.runThrough({{-7, 4.5}, {-2, 8}, {7, 3}, {9.5, 3}}, "across to the east niche") &&
        r.defeat("Mummy") && r.waitForChest() && r.collect({"Coin"}, {0, 7.5}, 6, "the chest's coins");
}

// Level 1 straight on: the gallery's mummy, east to the embalming room and its coffin, north and back
// west along the upper passage to the chest room, where the chest has opened meanwhile.
inline void level1StraightOn(LevelRoute& r) {
    r.runThrough({{0, -10}, {0, -1}}, "the south corridor") && r.defeat("Mummy") &&
        r.runThrough({{7.5, 4}, {10, 7.5}, {19, 7.5}}, "the east corridor") &&
        r.runThrough({{19.5, 1.5}, {22.5, 1.5}, {26, 3}}, "the coins and the coffin") &&
        r.defeat("Embalmer") &&
        r.runThrough({{24, 12}, {22.5, 14}, {22.5, 26}, {6, 26}, {2, 26}},
                     "up and along the upper passage") &&
        r.waitForChest() && r.collect({"Coin"}, {0, 29.5}, 5, "the chest's coins");
}

// Level 1, a first visit: the gallery's mummy, the coffin in the west alcove and its mummy, a look
// along the gallery's north wall, the embalming room with everything in it, the upper passage, the
// keeper in the chest room, then the chest.
inline void level1FirstVisit(LevelRoute& r) {
    r.runThrough({{0, -10}, {0, -1}}, "the south corridor") && r.defeat("Mummy") &&
        r.runThrough({{-8.5, 4}, {-11, 5}}, "the west alcove") && r.defeat("Mummy-Alcove") &&
        r.runThrough({{-12, 7}, {-8, 10.5}, {8, 10.5}, {10, 7.5}, {19, 7.5}},
                     "the gallery's north wall, then east") &&
        r.runThrough({{19.5, 1.5}, {22.5, 1.5}, {26, 3}}, "the coins and the coffin") &&
        r.defeat("Embalmer") &&
        r.runThrough({{26.5, 12.5}, {24, 12}, {22.5, 14}, {22.5, 26}, {6, 26}, {0, 25}},
                     "the upper passage") &&
        r.defeat("Keeper") && r.waitForChest() && r.collect({"Coin"}, {0, 29.5}, 6, "the chest's coins");
}

// Level 2 straight on: the hall's mummy and the west sleeper, through the crypt (its torch) and past
// the warden's coffin, up the stair (its torch) and along the upper passage to the sanctum.
inline void level2StraightOn(LevelRoute& r) {
    r.runThrough({{0, -4}, {0, 6}}, "the hall corridor") && r.defeat("Mummy") &&
        r.runThrough({{-8, 13.5}, {-9, 13.5}}, "the west coffin") && r.defeat("Sleeper-West") &&
        r.runThrough({{-11, 20.5}, {-22, 20.5}, {-24.5, 24}, {-26, 28.5}}, "the crypt") &&
        r.defeat("Crypt-Warden") &&
        r.runThrough({{-26, 36}, {-26, 46}, {-7, 46}, {-2, 46.5}}, "up the stair to the sanctum") &&
        r.waitForChest() && r.collect({"Coin", "Gem"}, {0, 48.5}, 5, "the chest's coins and gems");
}

// Level 2, a first visit: the merchant's room (its potion, not the merchant), the hall's mummy, the
// treasury and its keeper, the sleeper that wakes on the way back, the crypt with everything in it,
// the stair, the sanctum's guardian, then the chest.
inline void level2FirstVisit(LevelRoute& r) {
    r.runThrough({{-2, -9.5}, {-10, -9.5}, {-13, -12}, {-16, -13}}, "the merchant's room and its potion") &&
        r.runThrough({{-12, -12}, {-8, -9.5}, {0, -6}, {0, 6}}, "back and up to the hall") &&
        r.defeat("Mummy") && r.runThrough({{8, 19}, {13, 20.5}, {21, 20.5}}, "east into the treasury") &&
        r.defeat("Treasurer") &&
        r.runThrough({{22, 24}, {28, 24}, {28, 14}, {22, 14}, {21, 20.5}, {12.5, 20.5}},
                     "round the treasury") &&
        r.defeat("Sleeper-East") &&
        r.runThrough({{0, 19}, {-11, 20.5}, {-22, 20.5}}, "across the hall to the crypt") &&
        r.runThrough({{-22, 14}, {-30, 14.5}, {-30, 20}, {-30, 26}, {-24.5, 25}, {-26, 28.5}},
                     "round the crypt") &&
        r.defeat("Crypt-Warden") &&
        r.runThrough({{-26, 36}, {-26, 46}, {-7, 46}, {-4, 44}}, "up the stair to the sanctum") &&
        r.defeat("Guardian") && r.waitForChest() &&
        r.collect({"Coin", "Gem"}, {0, 48.5}, 6, "the chest's coins and gems");
}

// What sets one of the first levels apart in its play-throughs.
struct FirstLevel {
    int index;
    const char* levelFile;
    const char* scenarioFile;
    const char* straightName;  // how the figures name the straight route ("straight in")
    // The share of the full torch the straight route must win within, with either explorer.
    double straightShare;
    void (*straight)(LevelRoute&);
    void (*firstVisit)(LevelRoute&);
    const char* scenarioDescription;  // the head of the recorded scenario: the straight route, the man
};

// Level 0 is a teaching level: half the torch is plenty. Level 2's first visit on the torch alone is
// the tightest of the three, with little to spare.
inline const std::array<FirstLevel, 3> kFirstLevels{{
    {0, "content/levels/level-00.json", "content/scenarios/level-00.json", "straight in", 0.5,
     level0StraightIn, level0FirstVisit,
     "Level 0, the antechamber, with the male explorer: up the corridor over its two coins, beat the mummy "
     "in front of the chest with combos, fetch the spare torch from the east niche while the body fades, "
     "wait for the chest and sweep up its coins."},
    {1, "content/levels/level-01.json", "content/scenarios/level-01.json", "straight on", 0.6,
     level1StraightOn, level1FirstVisit,
     "Level 1, the embalmers' gallery, with the male explorer: beat the gallery's mummy, run east to the "
     "embalming room, pick up its coins, open the upright coffin and beat the embalmer, take the spare "
     "torch, climb north and follow the upper passage west to the chest room, where the chest has "
     "opened, and sweep up its coins."},
    {2, "content/levels/level-02.json", "content/scenarios/level-02.json", "straight on", 0.6,
     level2StraightOn, level2FirstVisit,
     "Level 2, the hall of coffins, with the male explorer: beat the hall's mummy, wake the sleeper in the "
     "west coffin and beat it, cross the crypt over its spare torch, beat the warden that breaks out at "
     "the foot of the stair, climb to the sanctum, where the chest has opened, and sweep up its coins "
     "and gems."},
}};

}  // namespace e2e
