// The chapters' looks: which chapter a level is in, pictures painted the same byte for byte, and the
// props of every level kept off the walkable floor and out of the walls, drawn without objects of their
// own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavGrid.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/ChapterLooks.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelDressing.h"
#include "scenes/LevelFile.h"
#include "scenes/ProceduralTextures.h"

using namespace platform;

namespace {

std::string levelFile(int index) {
    char name[64];
    std::snprintf(name, sizeof name, "/content/levels/level-%02d.json", index);
    return std::string(TT_SOURCE_DIR) + name;
}

bool overlaps(float a0, float a1, float b0, float b1) {
    return a0 < b1 && b0 < a1;
}

}  // namespace

TEST(ChapterLooks, FiveLevelsToAChapterAndStrayNumbersInTheFirst) {
    const struct {
        int level, chapter;
    } cases[] = {{0, 0},  {4, 0},  {5, 1},  {9, 1},  {10, 2}, {14, 2},
                 {15, 3}, {20, 4}, {25, 5}, {29, 5}, {-1, 0}, {30, 0}};
    for (const auto& c : cases) EXPECT_EQ(ChapterLooks::chapterOf(c.level), c.chapter) << "level " << c.level;
}

TEST(ChapterLooks, PicturesAreTheSameBytesEachTimeAndDifferByChapter) {
    std::vector<std::vector<uint8_t>> walls, floors;
    for (int c = 0; c < ChapterLooks::kChapters; ++c) {
        SCOPED_TRACE(c);
        const ChapterLook& look = ChapterLooks::look(c);
        Color meanA, meanB;
        const TextureImage a = ProceduralTextures::wall(look.wall, look.wallTop, meanA);
        const TextureImage b = ProceduralTextures::wall(look.wall, look.wallTop, meanB);
        ASSERT_EQ(a.rgba.size(), size_t(TextureImage::kSize) * TextureImage::kSize * 4);
        EXPECT_EQ(a.rgba, b.rgba);
        EXPECT_EQ(meanA.r, meanB.r);
        // Texels are factors of the mean colour, halved: they average near 128 (in linear light, so
        // the bytes a little lower), and the glyph band stands out from the stone.
        long sum = 0;
        for (size_t i = 0; i < a.rgba.size(); i += 4) sum += a.rgba[i + 1];
        EXPECT_NEAR(double(sum) / (a.rgba.size() / 4), 128.0, 12.0);
        walls.push_back(a.rgba);
        Color floorMean;
        floors.push_back(ProceduralTextures::floor(look.floor, floorMean).rgba);
        EXPECT_EQ(floors.back(), ProceduralTextures::floor(look.floor, floorMean).rgba);
    }
    for (size_t i = 0; i < walls.size(); ++i)
        for (size_t j = i + 1; j < walls.size(); ++j) {
            EXPECT_NE(walls[i], walls[j]) << i << " " << j;
            EXPECT_NE(floors[i], floors[j]) << i << " " << j;
        }
}

// Every level: its props stand on its floor, touch no cell the navigation grid lets anyone walk, enter
// no wall, come out the same each time, and at least a few dress each level.
TEST(LevelDressing, EveryLevelsPropsStayOffTheWalkableFloorAndOutOfTheWalls) {
    Log::setQuiet(true);
    for (int index = 0; index < 30; ++index) {
        SCOPED_TRACE("level " + std::to_string(index));
        LevelProblem problem;
        const auto level = LevelFile::read(levelFile(index), problem);
        ASSERT_TRUE(level) << problem.message();
        const std::vector<LevelProp> props = LevelDressing::plan(*level, index);
        EXPECT_GE(props.size(), 4u);
        NavGrid grid;
        std::string error;
        ASSERT_TRUE(grid.build(LevelBuilder::navSettings(*level), error)) << error;
        const float half = grid.cellSize() * 0.5f;
        for (const LevelProp& p : props) {
            SCOPED_TRACE(std::string(LevelDressing::name(p.kind)) + " at " + std::to_string(p.position.x) +
                         ", " + std::to_string(p.position.z));
            const float x0 = p.position.x - p.halfSize.x, x1 = p.position.x + p.halfSize.x;
            const float z0 = p.position.z - p.halfSize.y, z1 = p.position.z + p.halfSize.y;
            for (int cell = 0; cell < static_cast<int>(grid.cellCount()); ++cell) {
                if (!grid.walkable(cell)) continue;
                const Vec3 c = grid.center(cell);
                ASSERT_FALSE(overlaps(x0, x1, c.x - half, c.x + half) &&
                             overlaps(z0, z1, c.z - half, c.z + half))
                    << "over the walkable cell at " << c.x << ", " << c.z;
            }
            for (const LevelBox& w : level->walls)
                ASSERT_FALSE(overlaps(x0, x1, w.center.x - w.size.x / 2, w.center.x + w.size.x / 2) &&
                             overlaps(z0, z1, w.center.z - w.size.z / 2, w.center.z + w.size.z / 2))
                    << "inside the wall at " << w.center.x << ", " << w.center.z;
            EXPECT_EQ(p.position.y, level->floorHeight);
            EXPECT_EQ(std::fmod(p.facing + 360.f, 90.f), 0.f);
        }
        const std::vector<LevelProp> again = LevelDressing::plan(*level, index);
        ASSERT_EQ(again.size(), props.size());
        for (size_t i = 0; i < props.size(); ++i) EXPECT_EQ(again[i].position, props[i].position);
    }
}

// The props are shapes on the level's "Geometry" object: it still holds just the floors and walls as
// objects, so the level has exactly the objects the game logic knows.
TEST(LevelDressing, PropsAreShapesOnTheGeometryNotObjects) {
    Log::setQuiet(true);
    Engine engine;
    LevelProblem problem;
    const auto level = LevelFile::read(levelFile(12), problem);
    ASSERT_TRUE(level) << problem.message();
    Object& root = LevelBuilder::build(engine, *level, 12);
    Object& geometry = *root.child(LevelBuilder::kGeometry);
    EXPECT_EQ(geometry.childCount(), level->floors.size() + level->walls.size());
    std::vector<MeshRenderer*> shapes;
    for (const auto& c : geometry.components())
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) shapes.push_back(r);
    EXPECT_GT(shapes.size(), LevelDressing::plan(*level, 12).size());
    // Floors and walls wear the chapter's pictures.
    EXPECT_EQ(geometry.child(0)->getComponent<MeshRenderer>()->material, ChapterLooks::materials(2).floor);
    EXPECT_NE(ChapterLooks::materials(2).floor->texture, 0);
}
