/*
 * Keeps the table of chapter looks and turns a row of it into materials. chapterOf gives a level's
 * chapter number; look and materials take that number and read the same row of kLooks. materials
 * draws the wall and floor pictures, adds them to the shared SurfaceTextures and keeps the
 * finished set in a static slot, so later calls for that chapter draw nothing. In all three
 * functions a number out of range falls back to chapter 0, so the table is not indexed outside its
 * rows.
 */
#include "scenes/ChapterLooks.h"

#include <array>
#include <optional>

#include "platform/render/SurfaceTextures.h"

using platform::Color;
using platform::Material;
using FloorPattern = ProceduralTextures::FloorPattern;
using P = PropKind;

namespace {

// clang-format off
const ChapterLook kLooks[ChapterLooks::kChapters] = {
    {"The Sand Gate",
     {11, {0.80f, 0.66f, 0.45f, 1}, {0.50f, 0.40f, 0.28f, 1}, {0.86f, 0.75f, 0.54f, 1}, {0.42f, 0.28f, 0.16f, 1},
      {0.66f, 0.36f, 0.22f, 1}, 4, 0.22f, false},
     {12, FloorPattern::Sand, {0.80f, 0.66f, 0.45f, 1}, {0.64f, 0.50f, 0.32f, 1}, {0.5f, 0.4f, 0.3f, 1}, 2, 0.2f},
     {0.20f, 0.15f, 0.10f, 1}, {0.78f, 0.64f, 0.50f, 1},
     {0.62f, 0.36f, 0.22f, 1}, {0.76f, 0.64f, 0.46f, 1}, {0.66f, 0.30f, 0.18f, 1}, {0.72f, 0.50f, 0.25f, 1},
     {P::Urn, P::Urn, P::Urn, P::BrokenColumn, P::BrokenColumn, P::Statue}, 0.4f},
    {"The Painted Halls",
     {21, {0.88f, 0.82f, 0.70f, 1}, {0.66f, 0.58f, 0.48f, 1}, {0.92f, 0.86f, 0.68f, 1}, {0.14f, 0.30f, 0.62f, 1},
      {0.68f, 0.20f, 0.14f, 1}, 2, 0.12f, true},
     {22, FloorPattern::Checker, {0.64f, 0.38f, 0.25f, 1}, {0.84f, 0.74f, 0.56f, 1}, {0.30f, 0.22f, 0.16f, 1}, 4, 0.12f},
     {0.18f, 0.13f, 0.10f, 1}, {0.72f, 0.68f, 0.64f, 1},
     {0.58f, 0.30f, 0.20f, 1}, {0.86f, 0.80f, 0.68f, 1}, {0.16f, 0.34f, 0.66f, 1}, {0.85f, 0.66f, 0.28f, 1},
     {P::Column, P::Column, P::Statue, P::Statue, P::Urn}, 0.4f},
    {"The Granite Vaults",
     {31, {0.44f, 0.43f, 0.46f, 1}, {0.18f, 0.18f, 0.20f, 1}, {0.26f, 0.26f, 0.30f, 1}, {0.90f, 0.72f, 0.32f, 1},
      {0.72f, 0.56f, 0.26f, 1}, 5, 0.25f, true},
     {32, FloorPattern::Tiles, {0.40f, 0.40f, 0.44f, 1}, {0.40f, 0.40f, 0.44f, 1}, {0.12f, 0.12f, 0.14f, 1}, 2, 0.22f},
     {0.08f, 0.08f, 0.09f, 1}, {0.52f, 0.60f, 0.82f, 1},
     {0.30f, 0.30f, 0.34f, 1}, {0.16f, 0.16f, 0.19f, 1}, {0.90f, 0.72f, 0.30f, 1}, {0.95f, 0.76f, 0.30f, 1},
     {P::Sarcophagus, P::Sarcophagus, P::Statue, P::Statue, P::Brazier}, 0.4f},
    {"The Green Crypts",
     {41, {0.58f, 0.62f, 0.50f, 1}, {0.28f, 0.34f, 0.26f, 1}, {0.50f, 0.58f, 0.48f, 1}, {0.14f, 0.44f, 0.40f, 1},
      {0.30f, 0.42f, 0.34f, 1}, 6, 0.3f, true},
     {42, FloorPattern::Slabs, {0.48f, 0.50f, 0.42f, 1}, {0.48f, 0.50f, 0.42f, 1}, {0.20f, 0.26f, 0.18f, 1}, 2, 0.3f},
     {0.08f, 0.11f, 0.08f, 1}, {0.52f, 0.72f, 0.62f, 1},
     {0.44f, 0.52f, 0.40f, 1}, {0.54f, 0.58f, 0.48f, 1}, {0.16f, 0.46f, 0.42f, 1}, {0.45f, 0.60f, 0.50f, 1},
     {P::BrokenColumn, P::BrokenColumn, P::Urn, P::Urn, P::Column}, 0.4f},
    {"The Ember Halls",
     {51, {0.62f, 0.34f, 0.26f, 1}, {0.28f, 0.13f, 0.10f, 1}, {0.72f, 0.46f, 0.32f, 1}, {0.30f, 0.11f, 0.07f, 1},
      {0.88f, 0.62f, 0.25f, 1}, 4, 0.22f, false},
     {52, FloorPattern::Tiles, {0.30f, 0.26f, 0.26f, 1}, {0.30f, 0.26f, 0.26f, 1}, {0.62f, 0.24f, 0.08f, 1}, 2, 0.25f},
     {0.14f, 0.05f, 0.03f, 1}, {0.88f, 0.52f, 0.42f, 1},
     {0.50f, 0.26f, 0.18f, 1}, {0.56f, 0.30f, 0.22f, 1}, {0.90f, 0.62f, 0.24f, 1}, {0.30f, 0.27f, 0.26f, 1},
     {P::Brazier, P::Brazier, P::Brazier, P::Statue, P::Column}, 0.4f},
    {"The King's Chambers",
     {61, {0.94f, 0.70f, 0.24f, 1}, {0.38f, 0.24f, 0.08f, 1}, {0.16f, 0.24f, 0.52f, 1}, {0.96f, 0.82f, 0.42f, 1},
      {0.76f, 0.20f, 0.14f, 1}, 3, 0.1f, true},
     {62, FloorPattern::Checker, {0.88f, 0.86f, 0.80f, 1}, {0.22f, 0.22f, 0.26f, 1}, {0.62f, 0.52f, 0.30f, 1}, 4, 0.1f},
     {0.16f, 0.12f, 0.06f, 1}, {0.74f, 0.62f, 0.82f, 1},
     {0.18f, 0.26f, 0.55f, 1}, {0.90f, 0.74f, 0.36f, 1}, {0.16f, 0.26f, 0.58f, 1}, {1.00f, 0.80f, 0.30f, 1},
     {P::Statue, P::Statue, P::Brazier, P::Brazier, P::Sarcophagus, P::Column}, 0.4f},
};
// clang-format on

platform::MaterialRef plain(Color c) {
    return Material::create(c);
}

// Makes a material in the picture's mean colour, then hangs the picture on it. The size of repeat
// counts pictures per unit of length, so 0.5 lays one over two units.
platform::MaterialRef pictured(const platform::TextureImage& image, Color mean, float repeat) {
    auto m = Material::create(mean);
    m->texture = platform::SurfaceTextures::shared().add(image);
    m->textureRepeat = repeat;
    return m;
}

}  // namespace

// Whole division by five: level 17 is in chapter 3 and level 29 in chapter 5, while 30 and -1 give
// 0. The range is tested first because -7 / 5 would give -1, which is no chapter.
int ChapterLooks::chapterOf(int level) {
    if (level < 0 || level >= kChapters * kLevelsPerChapter) return 0;
    return level / kLevelsPerChapter;
}

// The reference points into the constant table, so it stays valid as long as the program runs.
const ChapterLook& ChapterLooks::look(int chapter) {
    return kLooks[chapter >= 0 && chapter < kChapters ? chapter : 0];
}

// A slot of the static array is filled once and not reset, so the returned reference may be kept.
// The refs inside lead to shared materials: a change made through one shows wherever the chapter's
// set is used.
const ChapterLooks::Materials& ChapterLooks::materials(int chapter) {
    static std::array<std::optional<Materials>, kChapters> made;
    // Settled before made is indexed; -1 and 6 both land on slot 0 and share the first chapter's
    // set.
    const int c = chapter >= 0 && chapter < kChapters ? chapter : 0;
    std::optional<Materials>& m = made[static_cast<size_t>(c)];
    if (!m) {
        const ChapterLook& look = kLooks[c];
        // Filled in by the two calls below, so both pictures must be drawn before the materials
        // that take these colours are made.
        Color wallMean, floorMean;
        const platform::TextureImage wall = ProceduralTextures::wall(look.wall, look.wallTop, wallMean);
        const platform::TextureImage floor = ProceduralTextures::floor(look.floor, floorMean);
        // The wall's picture spans its full height (2.4 units) once, capped: its top row is the wall's
        // dark top. The floor's picture spans two units.
        m = Materials{pictured(floor, floorMean, 0.5f),
                      pictured(wall, wallMean, -1.f / 2.4f),
                      plain(look.wallTop),
                      plain(look.clay),
                      plain(look.carving),
                      plain(look.accent),
                      plain(look.metal)};
        // Set inside the first-use branch, before the set is handed out.
        m->metal->emission = 0.08f;
    }
    return *m;
}
