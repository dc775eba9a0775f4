// The level interface as built for the gameplay scene: the in-play panel fits a phone held sideways, a
// desktop window and a tablet without two controls overlapping, every button is bound to an operation
// by name, and the map draws the level's plan with the explorer's and the chest's markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "hud/LevelMap.h"
#include "hud/LevelTestScene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/UiRect.h"
#include "state/GameTags.h"

using namespace hud_test;

namespace {

// The screen area of an object and its shown descendants.
ScreenRect extent(const Object& o) {
    ScreenRect r;
    bool any = false;
    auto grow = [&](const ScreenRect& s) {
        if (!any) {
            r = s;
            any = true;
            return;
        }
        const float x0 = std::min(r.x, s.x), y0 = std::min(r.y, s.y);
        const float x1 = std::max(r.x + r.width, s.x + s.width),
                    y1 = std::max(r.y + r.height, s.y + s.height);
        r = {x0, y0, x1 - x0, y1 - y0};
    };
    std::vector<const Object*> open{&o};
    while (!open.empty()) {
        const Object* next = open.back();
        open.pop_back();
        if (!next->activeInHierarchy()) continue;
        if (const auto* rect = next->getComponent<UiRect>()) grow(rect->screenRect());
        for (const Object* child : next->children()) open.push_back(child);
    }
    return r;
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

TEST(LevelInterface, ThePanelFitsPhonesDesktopsAndTabletsWithoutOverlaps) {
    struct Screen {
        int width, height;
    };
    // A phone held sideways (19.5:9), the reference desktop window, a 4:3 tablet.
    const Screen screens[] = {{2340, 1080}, {1280, 720}, {1024, 768}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        LevelScene scene(0);
        scene.engine.ui().setScreenSize(screen.width, screen.height);
        GameConstants::paidVisiblePowerTime = 30;
        HUD& hud = scene.hud();
        scene.play();
        hud.mPlayerVisibilityCounter->setActive(true);
        ASSERT_TRUE(LevelScene::shown(hud.mMap));
        scene.engine.ui().layout();

        std::vector<std::pair<std::string, ScreenRect>> parts;
        for (const Object* child : hud.mHUDMenu->children())
            if (child->activeInHierarchy()) parts.emplace_back(child->name(), extent(*child));
        parts.emplace_back("Map", extent(*hud.mMap));
        ASSERT_GE(parts.size(), 13u);
        for (size_t i = 0; i < parts.size(); ++i) {
            const ScreenRect& r = parts[i].second;
            EXPECT_GE(r.x, 0.f) << parts[i].first;
            EXPECT_GE(r.y, 0.f) << parts[i].first;
            EXPECT_LE(r.x + r.width, static_cast<float>(screen.width)) << parts[i].first;
            EXPECT_LE(r.y + r.height, static_cast<float>(screen.height)) << parts[i].first;
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(overlap(r, parts[j].second)) << parts[i].first << " and " << parts[j].first;
        }
    }
}

TEST(LevelInterface, EveryButtonIsBoundToAnOperationByName) {
    LevelScene scene(0);
    HUD& hud = scene.hud();
    std::vector<Button*> buttons;
    hud.object().getComponentsInChildren(buttons);
    std::set<std::string> bound;
    for (Button* button : buttons) {
        EXPECT_FALSE(button->operations().empty()) << button->object().name();
        for (const std::string& op : button->operations()) bound.insert(op);
    }
    for (const char* op :
         {"PauseGame", "ResumeGame", "Home", "RestartGame", "NextLevel", "HideObjectiveDialog", "ShowMap",
          "RateUS", "PlayerAttacking", "Jump", "ShowNextWeapon", "ShowPreviousWeapon", "UseInvisiblePower",
          "HideStore", "ShowWeaponsDialog", "HideCurrentDialog"})
        EXPECT_EQ(bound.count(op), 1u) << op;
}

TEST(LevelMap, DrawsTheFloorsAndWallsFromAboveWithTheExplorerFacingItsWay) {
    LevelScene scene(0);
    HUD& hud = scene.hud();
    scene.play();
    ASSERT_TRUE(LevelScene::shown(hud.mMap));
    LevelMap& map = *hud.mMap->getComponent<LevelMap>();
    ASSERT_TRUE(map.hasPlan());
    EXPECT_EQ(map.plan->childCount(), 5u);  // one floor, four walls

    // The room with its walls is 21 x 17 and the plan's room 280 x 170: ten pixels a metre, centred.
    EXPECT_EQ(map.toMap({0, 0, 0}), Vec2(0, 0));
    EXPECT_EQ(map.toMap({10, 0, -8}), Vec2(100, -80));
    Object& marker = *map.playerMarker.get();
    Object& player = scene.player()->object();
    player.setPosition({4, 0, 2});
    player.setForward({1, 0, 0});
    scene.frames(1);
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_NEAR(marker.localPosition().x, 40.f, 1e-3f);
    EXPECT_NEAR(marker.localPosition().y, 20.f, 1e-3f);
    const Vec3 nose = marker.localRotation() * Vec3(0, 1, 0);
    EXPECT_NEAR(nose.x, 1.f, 1e-4f);
    EXPECT_NEAR(nose.y, 0.f, 1e-4f);

    Object& chest = *map.chestMarker.get();
    EXPECT_TRUE(chest.activeSelf());
    EXPECT_NEAR(chest.localPosition().y, 60.f, 1e-3f);
    scene.engine.findTagged(tags::Chest)->setActive(false);  // the chest has spilt its holdings
    scene.frames(1);
    EXPECT_FALSE(chest.activeSelf());
}

TEST(LevelMap, TheExplorersMarkerPulsesOnTheMapAndIsNotDrawnInTheLevel) {
    LevelScene scene(0);
    HUD& hud = scene.hud();
    scene.play();
    ASSERT_TRUE(LevelScene::shown(hud.mMap));
    Object& marker = *hud.mMap->getComponent<LevelMap>()->playerMarker.get();
    float smallest = 10, largest = 0;
    for (int i = 0; i < 40; ++i) {  // 0.8 s
        scene.frames(1);
        smallest = std::min(smallest, marker.localScale().x);
        largest = std::max(largest, marker.localScale().x);
    }
    EXPECT_NEAR(smallest, 1.f, 0.01f);
    EXPECT_NEAR(largest, 1.f + LevelMap::kMarkerSwell, 0.01f);

    // The explorer's own marker keeps pulsing (its beat is the map's) but draws nothing in the 3D view.
    Object* arrow = scene.player()->mMapArrow.get();
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(arrow->getComponent<platform::MeshRenderer>(), nullptr);
    const auto& drawn = platform::RenderWorld::of(scene.engine).renderers();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), arrow->getComponent<platform::MeshRenderer>()), 0);
    const float before = arrow->localScale().x;
    scene.frames(7);
    EXPECT_NE(arrow->localScale().x, before);
}
