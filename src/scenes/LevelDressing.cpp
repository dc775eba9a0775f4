/*
 * Decides where a level's props stand and then draws them as groups of simple shapes. plan() walks
 * along the four upright faces of each wall, lets a hash of level number, wall and place decide
 * whether a prop is tried there and which kind, and keeps it if it passes every test of distance,
 * floor, walls and walkable cells. build() takes that list and adds each prop's shapes to one
 * holder object through Placer and model(). No state outlives a call, and the hash replaces a
 * random generator, so equal input gives equal props. The sizes in footprint() have to cover the
 * shapes in model(), because the tests see nothing but the footprint.
 */
#include "scenes/LevelDressing.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/nav/NavGrid.h"
#include "scenes/LevelBuilder.h"
#include "scenes/Meshes.h"
#include "scenes/Palette.h"

using platform::mixBits;
using platform::Object;
using platform::Vec2;
using platform::Vec3;

namespace {

// Each input is mixed in before the next is added, so swapping two arguments generally gives
// another result. The casts to unsigned make a negative level number such as -1 wrap in a defined
// way.
uint32_t hash(int a, int b, int c) {
    return mixBits(
        mixBits(mixBits(static_cast<uint32_t>(a) + 0x51ed27U) ^ static_cast<uint32_t>(b) * 0x9e3779b9U) ^
        static_cast<uint32_t>(c) * 0x85ebca6bU);
}

// Half extents of a prop's footprint: along its wall, and out from it.
Vec2 footprint(PropKind kind) {
    switch (kind) {
        case PropKind::Urn:
            return {0.17f, 0.17f};
        case PropKind::Statue:
            return {0.21f, 0.21f};
        case PropKind::Column:
            return {0.2f, 0.2f};
        case PropKind::Brazier:
            return {0.17f, 0.17f};
        case PropKind::Sarcophagus:
            return {0.56f, 0.27f};
        case PropKind::BrokenColumn:
            return {0.19f, 0.19f};
    }
    // Reached just for a value outside the enumeration; the switch has no default.
    return {0.2f, 0.2f};
}

constexpr float kWallGap = 0.03f;     // between a prop and its wall
constexpr float kStep = 0.7f;         // between the places tried along a wall
constexpr float kPropSpacing = 2.4f;  // between two props' centres
constexpr float kKeepClear = 1.1f;    // from the level's things and its start
// Coffins get a wider berth than the other things. Like the two distances above, it is measured
// between centres, so the prop's own size is part of it.
constexpr float kKeepClearCoffin = 1.4f;

// Seen from above: height is ignored, and a point on the edge counts as inside.
bool inside(const LevelBox& b, float x, float z) {
    return std::abs(x - b.center.x) <= b.size.x * 0.5f && std::abs(z - b.center.z) <= b.size.z * 0.5f;
}

// A footprint lying on the world axes. `half.x` is the extent along x and `half.y` the extent
// along z, whichever way the wall runs.
struct Spot {
    Vec3 centre;
    Vec2 half;
};

// Each corner needs a floor box under it, but not the same one, so a prop may stand across the
// seam of two boxes.
bool supported(const LevelDescription& level, const Spot& s) {
    for (float dx : {-1.f, 1.f})
        for (float dz : {-1.f, 1.f}) {
            const float x = s.centre.x + dx * s.half.x, z = s.centre.z + dz * s.half.y;
            bool on = false;
            for (const LevelBox& f : level.floors) on = on || inside(f, x, z);
            if (!on) return false;
        }
    return true;
}

// Two boxes overlap when they overlap on both axes. The comparison is strict, so merely touching a
// wall is allowed.
bool clearOfWalls(const LevelDescription& level, const Spot& s) {
    for (const LevelBox& w : level.walls)
        if (std::abs(s.centre.x - w.center.x) < s.half.x + w.size.x * 0.5f &&
            std::abs(s.centre.z - w.center.z) < s.half.y + w.size.z * 0.5f)
            return false;
    return true;
}

// No walkable cell under any part of the footprint: points at half a cell apart, edges included, meet
// every cell the footprint touches.
bool offTheWay(const platform::NavGrid& grid, const Spot& s) {
    // The small inset keeps the outermost points off the exact edge, so a cell the footprint
    // merely touches does not count as covered.
    const float step = grid.cellSize() * 0.5f, eps = 1e-3f;
    const float x0 = s.centre.x - s.half.x + eps, x1 = s.centre.x + s.half.x - eps;
    const float z0 = s.centre.z - s.half.y + eps, z1 = s.centre.z + s.half.y - eps;
    // The last step is cut short to land on the far edge, and the loop ends after testing it. With
    // cells of 0.4 and an urn of half size 0.17 centred on 0, x takes -0.169, 0.031 and 0.169.
    for (float x = x0;; x = std::min(x + step, x1)) {
        for (float z = z0;; z = std::min(z + step, z1)) {
            if (grid.walkableAt(Vec3(x, 0, z))) return false;
            if (z >= z1) break;
        }
        if (x >= x1) break;
    }
    return true;
}

// Coffins go to a separate list because plan() holds props further away from them.
std::vector<Vec2> thingsToKeepClearOf(const LevelDescription& level, std::vector<Vec2>& coffins) {
    std::vector<Vec2> points;
    auto add = [&](Vec3 p) { points.emplace_back(p.x, p.z); };
    add(level.start.position);
    for (const LevelWaypoint& w : level.waypoints) add(w.position);
    for (const LevelEnemy& e : level.enemies) add(e.at.position);
    add(level.chest.at.position);
    for (const LevelPickUp& p : level.pickUps) add(p.position);
    for (const LevelMerchant& m : level.merchants) add(m.at.position);
    for (const LevelCoffin& c : level.coffins) coffins.emplace_back(c.at.position.x, c.at.position.z);
    return points;
}

// Compares squared lengths, which spares the root. A point at exactly `distance` is far enough,
// and an empty list is far from everything.
bool farFrom(const std::vector<Vec2>& points, Vec2 p, float distance) {
    for (const Vec2& q : points)
        if (glm::dot(q - p, q - p) < distance * distance) return false;
    return true;
}

}  // namespace

std::vector<LevelProp> LevelDressing::plan(const LevelDescription& level, int index) {
    std::vector<LevelProp> props;
    platform::NavGrid grid;
    std::string error;
    // Without a grid there is no telling which cells are walkable, so the level goes undressed and
    // the error text is dropped.
    if (!grid.build(LevelBuilder::navSettings(level), error)) return props;
    const ChapterLook& look = ChapterLooks::look(ChapterLooks::chapterOf(index));
    // An empty list must leave here, since the choice of kind below takes a remainder by its size.
    if (look.props.empty()) return props;
    std::vector<Vec2> coffins;
    const std::vector<Vec2> things = thingsToKeepClearOf(level, coffins);
    // Grows as props are accepted, so earlier walls and faces win: a later place within 2.4 of an
    // accepted prop is refused.
    std::vector<Vec2> placed;

    for (size_t i = 0; i < level.walls.size(); ++i) {
        const LevelBox& w = level.walls[i];
        // The four upright faces: out along +x, -x, +z, -z.
        for (int face = 0; face < 4; ++face) {
            const bool alongZ = face < 2;  // the face runs along z
            const float out = face % 2 == 0 ? 1.f : -1.f;
            const Vec3 normal = alongZ ? Vec3(out, 0, 0) : Vec3(0, 0, out);
            const Vec3 tangent = alongZ ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
            const float length = alongZ ? w.size.z : w.size.x;
            const float depth = (alongZ ? w.size.x : w.size.z) * 0.5f;
            // A wall 3 long gets floor(4.28) = 4 places. One shorter than 0.7 gets none, so the
            // division by `places` below never meets zero.
            const int places = static_cast<int>(std::floor(length / kStep));
            for (int s = 0; s < places; ++s) {
                // The factor 4096 keeps the places of one face apart from those of the next as
                // long as a face has no more than 4096 places.
                const uint32_t h = hash(index, static_cast<int>(i), face * 4096 + s);
                // The low 16 bits become a fraction from 0 up to, but not including, 1. A density
                // of 0.25 therefore keeps about a quarter of the places, 0 keeps none and 1 keeps
                // them all.
                if (static_cast<float>(h & 0xffff) / 65536.f >= look.density) continue;
                // Uses the high 16 bits, so the kind does not depend on the bits that passed the
                // density test.
                const PropKind kind = look.props[(h >> 16) % look.props.size()];
                const Vec2 fp = footprint(kind);
                // Places share the whole length evenly and sit in the middle of their share: 4
                // places on a length of 3 lie at -1.125, -0.375, 0.375 and 1.125 from the wall's
                // centre.
                const float along = -length * 0.5f + (static_cast<float>(s) + 0.5f) * (length / places);
                Spot spot;
                // Moves from the middle of the wall out to its face, across the gap, then by half
                // the prop's depth. For an urn at a wall 0.4 thick that is 0.2 + 0.03 + 0.17 =
                // 0.4.
                spot.centre = w.center + normal * (depth + kWallGap + fp.y) + tangent * along;
                // The wall's centre lies at the wall's own mid height, so the height has to be
                // replaced.
                spot.centre.y = level.floorHeight;
                // Turns the footprint from wall terms into world terms: a sarcophagus of 0.56 by
                // 0.27 becomes 0.27 by 0.56 against a face that runs along z.
                spot.half = alongZ ? Vec2(fp.y, fp.x) : Vec2(fp.x, fp.y);
                const Vec2 at(spot.centre.x, spot.centre.z);
                // The tests change nothing, so their order affects cost alone; the scan over grid
                // cells comes last.
                if (!farFrom(placed, at, kPropSpacing) || !farFrom(things, at, kKeepClear) ||
                    !farFrom(coffins, at, kKeepClearCoffin) || !supported(level, spot) ||
                    !clearOfWalls(level, spot) || !offTheWay(grid, spot))
                    continue;
                // Gives 90 for +x, -90 for -x, 0 for +z and 180 for -z, the multiples of 90 that
                // build() relies on.
                const float facing = glm::degrees(std::atan2(normal.x, normal.z));
                props.push_back({kind, spot.centre, facing, spot.half});
                placed.push_back(at);
            }
        }
    }
    return props;
}

const char* LevelDressing::name(PropKind kind) {
    switch (kind) {
        case PropKind::Urn:
            return "Urn";
        case PropKind::Statue:
            return "Statue";
        case PropKind::Column:
            return "Column";
        case PropKind::Brazier:
            return "Brazier";
        case PropKind::Sarcophagus:
            return "Sarcophagus";
        case PropKind::BrokenColumn:
            return "BrokenColumn";
    }
    return "Prop";
}

namespace {

// Lays a prop's shapes out on the holder: at the prop's place, turned by its facing (a quarter turn at
// a time, so a box turns by trading its width for its depth).
struct Placer {
    Object& holder;
    Vec3 at;
    int quarters;  // of a turn about the vertical, from +z towards +x

    void operator()(Form form, Vec3 size, const platform::MaterialRef& material, Vec3 offset) const {
        Vec3 o = offset;
        for (int q = 0; q < quarters; ++q) {
            // One quarter turn takes +z to +x and +x to -z. An offset of 0.38 along x ends up at
            // -0.38 along z.
            o = Vec3(o.z, o.y, -o.x);
            std::swap(size.x, size.z);
        }
        Meshes::add(holder, form, size, material, at + o);
    }
};

// Each model stands on its place and looks along +z, its back to the wall; a sarcophagus lies along x.
void model(const Placer& add, PropKind kind, const ChapterLooks::Materials& m, uint32_t variant) {
    // Offsets are measured from the floor to the middle of a shape, so a box 0.28 high sits at
    // 0.14. Neighbouring shapes meet or overlap slightly so that no gap shows between them.
    switch (kind) {
        case PropKind::Urn: {
            // Three heights: 0.32, 0.4 or 0.48. The band and the neck are placed from it, so they
            // follow the body.
            const float tall = 0.32f + 0.08f * static_cast<float>(variant % 3);
            add(Form::Sphere, Vec3(0.3f, tall, 0.3f), m.clay, Vec3(0, tall * 0.5f, 0));
            add(Form::Cylinder, Vec3(0.31f, 0.05f, 0.31f), m.accent, Vec3(0, tall * 0.55f, 0));
            add(Form::Cylinder, Vec3(0.15f, 0.12f, 0.15f), m.clay, Vec3(0, tall + 0.02f, 0));
            break;
        }
        case PropKind::Statue:
            // A standing guardian on a plinth: body, head, the tall crown.
            add(Form::Box, Vec3(0.42f, 0.28f, 0.42f), m.carving, Vec3(0, 0.14f, 0));
            add(Form::Capsule, Vec3(0.28f, 1.0f, 0.22f), m.carving, Vec3(0, 0.78f, 0));
            add(Form::Sphere, Vec3(0.2f, 0.23f, 0.2f), m.carving, Vec3(0, 1.38f, 0));
            add(Form::Cone, Vec3(0.2f, 0.32f, 0.2f), m.metal, Vec3(0, 1.6f, 0));
            break;
        case PropKind::Column:
            add(Form::Box, Vec3(0.4f, 0.14f, 0.4f), m.wallTop, Vec3(0, 0.07f, 0));
            add(Form::Cylinder, Vec3(0.3f, 2.1f, 0.3f), m.wall, Vec3(0, 1.19f, 0));
            add(Form::Cylinder, Vec3(0.38f, 0.16f, 0.38f), m.accent, Vec3(0, 2.3f, 0));
            break;
        case PropKind::Brazier:
            add(Form::Cylinder, Vec3(0.09f, 0.66f, 0.09f), m.metal, Vec3(0, 0.32f, 0));
            add(Form::Cylinder, Vec3(0.34f, 0.1f, 0.34f), m.metal, Vec3(0, 0.68f, 0));
            // The flame's colours come from the common palette, so they are the same in every
            // chapter, unlike the metal.
            add(Form::Cone, Vec3(0.24f, 0.34f, 0.24f), Palette::get("Flame"), Vec3(0, 0.88f, 0));
            add(Form::Sphere, Vec3(0.16f, 0.16f, 0.16f), Palette::get("FlameCore"), Vec3(0, 0.8f, 0));
            break;
        case PropKind::Sarcophagus:
            // The long side lies along x, which is along the wall once turned. The lid, 1.12 by
            // 0.54, fills the footprint's half extents of 0.56 and 0.27 exactly.
            add(Form::Box, Vec3(1.1f, 0.42f, 0.5f), m.carving, Vec3(0, 0.21f, 0));
            add(Form::Box, Vec3(1.12f, 0.08f, 0.54f), m.accent, Vec3(0, 0.46f, 0));
            add(Form::Sphere, Vec3(0.26f, 0.1f, 0.3f), m.metal, Vec3(0.38f, 0.52f, 0));
            break;
        case PropKind::BrokenColumn: {
            // The stump is 0.5, 0.75 or 1 high and stands on the 0.12 of its base.
            const float tall = 0.5f + 0.25f * static_cast<float>(variant % 3);
            add(Form::Box, Vec3(0.38f, 0.12f, 0.38f), m.wallTop, Vec3(0, 0.06f, 0));
            add(Form::Cylinder, Vec3(0.3f, tall, 0.3f), m.wall, Vec3(0, 0.12f + tall * 0.5f, 0));
            break;
        }
    }
}

}  // namespace

// `chapter` should be the one plan() worked with, or the props wear another chapter's stone. The
// variant follows from a prop's place in the list, so reordering the list can change the heights
// of urns and stumps.
void LevelDressing::build(Object& holder, const std::vector<LevelProp>& props, int chapter) {
    const ChapterLooks::Materials& materials = ChapterLooks::materials(chapter);
    uint32_t variant = 0;
    for (const LevelProp& p : props) {
        // The mask brings negative turns into 0 to 3: a facing of -90 rounds to -1 and becomes 3
        // quarter turns.
        const int quarters = static_cast<int>(std::lround(p.facing / 90.f)) & 3;
        // Shapes are laid out relative to the holder, so its position is taken off. Its rotation
        // is not, so the holder must stand unturned.
        model(Placer{holder, p.position - holder.position(), quarters}, p.kind, materials,
              mixBits(++variant));
    }
}
