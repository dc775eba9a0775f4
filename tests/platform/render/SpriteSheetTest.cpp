// Every built-in sprite is painted, and the weapons answer to their slot names as well.
#include <gtest/gtest.h>

#include "platform/render/SpriteSheet.h"

using namespace platform;

// Looks up each listed sprite in the sheet and counts its well-covered pixels, then checks alias
// names, an unknown name and a border.
TEST(SpriteSheet, EverySpriteHasPixelsAndTheWeaponsHaveSlotNames) {
    SpriteSheet sheet;
    for (const auto& name : SpriteSheet::names()) {
        const auto* e = sheet.find(name);
        ASSERT_NE(e, nullptr) << name;
        int covered = 0;
        // Pixels take four bytes, and offset 3 is alpha; more than a tenth of the sprite's area
        // must have alpha above 128.
        for (int y = e->y; y < e->y + e->height; ++y)
            for (int x = e->x; x < e->x + e->width; ++x)
                covered += sheet.pixels()[(static_cast<size_t>(y) * sheet.width() + x) * 4 + 3] > 128;
        EXPECT_GT(covered, e->width * e->height / 10) << name;
    }
    EXPECT_EQ(sheet.find("weapon0"), sheet.find("sword"));
    EXPECT_EQ(sheet.find("weapon2"), sheet.find("hammer"));
    EXPECT_EQ(sheet.find("no such sprite"), nullptr);
    EXPECT_GT(sheet.find("panel")->border, 0);
}
