/*
 * Turns a checked level description into a template object tree, copying each record's numbers
 * onto the objects and components made for it. load() gets the description from LevelFile and
 * hands it to build(), which creates the root's children one after another, so the order of its
 * statements fixes the child numbers in LevelBuilder::Child. Records refer to each other by index.
 * For that reason build() keeps the waypoints and enemies it makes in lists of the same order as
 * the description, and fills each list before the enemies or coffins that look into it.
 */
#include "scenes/LevelBuilder.h"

#include <cstdio>

#include "actors/Chest.h"
#include "actors/EnemyAI.h"
#include "actors/StoneCoffin.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "presentation/SeeThroughWalls.h"
#include "scenes/ChapterLooks.h"
#include "scenes/CharacterModels.h"
#include "scenes/GameContent.h"
#include "scenes/LevelDressing.h"
#include "scenes/LevelGeometry.h"
#include "scenes/Meshes.h"
#include "scenes/SharedTemplates.h"
#include "state/GameTags.h"

using platform::Engine;
using platform::Object;
using platform::ObjectRef;
using platform::Vec3;

namespace {

// Position and heading are relative to the parent. The heading turns about +y from +z towards +x,
// so a facing of 90 looks along +x.
void place(Object& o, const LevelPlacement& at) {
    o.setLocalPosition(at.position);
    o.setLocalRotation(glm::angleAxis(glm::radians(at.facing), Vec3(0, 1, 0)));
}

// The shape and the collider take the same size, so a solid box blocks exactly where it is seen.
// Walls are built solid, floors are not.
Object& box(Engine& e, Object& parent, const std::string& name, const LevelBox& b,
            platform::MaterialRef material, bool solid) {
    Object& o = e.createObject(name, &parent);
    o.setLocalPosition(b.center);
    Meshes::add(o, Form::Box, b.size, material);
    if (solid) o.addComponent<platform::BoxCollider>(b.size, false);
    return o;
}

// Resolves tag names to references to the shared treasure templates, keeping their order. A tag
// listed twice gives two entries, and an empty list gives none.
std::vector<ObjectRef> treasures(Engine& e, const std::vector<std::string>& tags) {
    std::vector<ObjectRef> refs;
    for (const std::string& tag : tags) refs.emplace_back(SharedTemplates::treasure(e, tags::named(e, tag)));
    return refs;
}

}  // namespace

// Both the level's root and LevelDressing::plan take their settings from here, so props are
// planned against the same grid the level is walked on. A change to a value here moves both.
platform::NavBuildSettings LevelBuilder::navSettings(const LevelDescription& level) {
    platform::NavBuildSettings nav;
    nav.floorHeight = level.floorHeight;
    nav.cellSize = level.cellSize;
    nav.agentRadius = kAgentRadius;
    for (const LevelBox& f : level.floors)
        nav.floors.push_back(platform::NavFloor::fromCenterSize(f.center, f.size));
    for (const LevelBox& w : level.walls) nav.walls.push_back(platform::NavBox{w.center, w.size});
    return nav;
}

// The waypoint and enemy indices in `level` are used as they are, so they must lie within their
// lists, as LevelFile leaves them. A new child of the root must be created at the place its number
// in Child gives it.
Object& LevelBuilder::build(Engine& e, const LevelDescription& level, int index) {
    Object& root = e.createTemplate(level.name);
    auto& geometry = root.addComponent<LevelGeometry>();
    geometry.settings = navSettings(level);
    const int chapter = ChapterLooks::chapterOf(index);
    const ChapterLooks::Materials& looks = ChapterLooks::materials(chapter);

    // 0, 1: the explorers at the start; the gameplay scene keeps the chosen one active.
    for (bool female : {false, true}) {
        Object& explorer = CharacterModels::explorer(e, &root, female);
        place(explorer, level.start);
        // Both explorers stand on the same start, so one of them has to be inactive; the template
        // leaves the man active.
        explorer.setActive(!female);
    }

    Object& ground = e.createObject("Geometry", &root);
    for (size_t i = 0; i < level.floors.size(); ++i) {
        const LevelBox& f = level.floors[i];
        // The physics ground holds everything up; the floor boxes are what is walked on and seen.
        box(e, ground, "Floor-" + std::to_string(i), f, looks.floor, false);
    }
    for (size_t i = 0; i < level.walls.size(); ++i) {
        const LevelBox& w = level.walls[i];
        Object& wall = box(e, ground, "Wall-" + std::to_string(i), w, looks.wall, true);
        wall.setTag(tags::Wall);
        // The picture's dark top row is the wall's top: seen from above, the walls read as solid
        // masses between the lit floors.
    }

    LevelDressing::build(ground, LevelDressing::plan(level, index), chapter);

    Object& lights = e.createObject("Lights", &root);
    // The tomb is dark: a faint ambient term in the chapter's colour, and the torches do the rest.
    lights.addComponent<platform::Light>(platform::Light::Kind::Ambient, ChapterLooks::look(chapter).ambient,
                                         0.35f);

    Object& waypoints = e.createObject("Waypoints", &root);
    std::vector<ObjectRef> waypointRefs;
    for (const LevelWaypoint& w : level.waypoints) {
        Object& o = e.createObject(w.name, &waypoints);
        o.setLocalPosition(w.position);
        waypointRefs.emplace_back(o);
    }

    Object& enemies = e.createObject("Enemies", &root);
    std::vector<ObjectRef> enemyRefs;
    for (const LevelEnemy& d : level.enemies) {
        Object& o = CharacterModels::enemy(e, &enemies, d.kind, d.name);
        place(o, d.at);
        auto& ai = *o.getComponent<EnemyAI>();
        ai.enemyHealth = d.health;
        ai.mHittingPower = d.hittingPower;
        ai.isAlwaysTracking = d.tracking;
        ai.enemyDisappearCounter = d.disappearCount;
        ai.coinsHold = d.coins;
        ai.gemsHold = d.gems;
        ai.isExtraItemsExist = !d.extraItems.empty();
        ai.mExtraIteams = treasures(e, d.extraItems);
        // Indices count waypoints in the order waypointRefs was filled: a route of 2, 0 stores the
        // third waypoint, then the first.
        for (int w : d.waypoints) ai.patrolWayPoints.push_back(waypointRefs[static_cast<size_t>(w)]);
        // An enemy in a coffin waits, inactive, until the coffin lets it out.
        if (d.coffin >= 0) o.setActive(false);
        // Inactive enemies are listed too, so that entry i here stays enemy i of the description,
        // which the coffins below count on.
        enemyRefs.emplace_back(o);
    }

    Object& coffins = e.createObject("Coffins", &root);
    for (const LevelCoffin& d : level.coffins) {
        Object& o = CharacterModels::coffin(e, &coffins, d.upright, d.name);
        place(o, d.at);
        auto& stone = *o.getComponent<StoneCoffin>();
        stone.isCoffinExist = d.exists;
        for (int i : d.enemies) stone.mEnemies.push_back(enemyRefs[static_cast<size_t>(i)]);
    }

    Object& chest = CharacterModels::chest(e, &root);
    place(chest, level.chest.at);
    auto& c = *chest.getComponent<Chest>();
    c.coinsHold = level.chest.coins;
    c.gemsHold = level.chest.gems;
    c.mExtraIteams = treasures(e, level.chest.extraItems);
    c.isExtraItemsExist = !level.chest.extraItems.empty();

    Object& pickUps = e.createObject("PickUps", &root);
    for (const LevelPickUp& p : level.pickUps) {
        Object& o = SharedTemplates::buildPickUp(e, &pickUps, tags::named(e, p.tag), p.name);
        o.setLocalPosition(p.position);
    }

    Object& merchants = e.createObject("Merchants", &root);
    for (const LevelMerchant& m : level.merchants)
        place(CharacterModels::merchant(e, &merchants, m.name), m.at);
    return root;
}

// The fault goes to a local first, because the log line needs it even when the caller passes no
// `problem`.
Object* LevelBuilder::load(Engine& e, const std::string& path, LevelProblem* problem, int index) {
    LevelProblem fault;
    std::optional<LevelDescription> level = LevelFile::read(path, fault);
    if (!level) {
        platform::Log::line("Level: " + fault.message());
        if (problem) *problem = fault;
        return nullptr;
    }
    return &build(e, *level, index);
}

std::string LevelBuilder::levelPath(int index) {
    char name[32];
    // One-digit numbers are padded with a zero: index 7 gives levels/level-07.json.
    std::snprintf(name, sizeof name, "levels/level-%02d.json", index);
    return GameContent::file(name);
}
