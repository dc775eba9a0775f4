// Dialog slides: each showing enters from the edge its draw names (one coordinate, from the screen's
// size at that moment) and comes to rest in 2 s; the slide-out goes to twice the screen beyond an edge
// drawn anew and hides the dialog when it ends, and a dialog shown again enters from an edge, not from
// where it left.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"
#include "presentation/DialogAnimation.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 64;  // exact in binary
constexpr float kWidth = 1600.f, kHeight = 900.f;
const Vec3 kRest{kWidth / 2, kHeight / 2, 0};  // a centred dialog under the canvas, in screen pixels

// A seed whose first draw in 1 .. 9999 falls on `side` modulo 4.
uint32_t seedForSide(int side) {
    for (uint32_t seed = 1;; ++seed)
        if (Random(seed).range(1, 10000) % 4 == side) return seed;
}

struct DialogScene {
    DialogScene() {
        engine.ui().setScreenSize(static_cast<int>(kWidth), static_cast<int>(kHeight));
        Object& canvas = engine.createObject("Canvas");
        canvas.addComponent<Canvas>();
        dialog = &engine.ui().createElement("PauseMenu", &canvas, false);
        dialog->addComponent<DialogAnimation>();
        engine.ui().layout();  // puts the canvas at the screen's centre
    }
    void show(int side) {
        engine.random().seed(seedForSide(side));
        dialog->setActive(true);
    }
    void run(double seconds) {
        for (long i = 0, n = std::lround(seconds / kFrame); i < n; ++i) engine.frame(kFrame);
    }
    void expectAt(Vec3 expected) {
        const Vec3 p = dialog->position();
        EXPECT_NEAR(p.x, expected.x, 0.01f);
        EXPECT_NEAR(p.y, expected.y, 0.01f);
        EXPECT_NEAR(p.z, expected.z, 0.01f);
    }
    Engine engine;
    Object* dialog = nullptr;
};

struct Edge {
    int side;
    const char* name;
    Vec3 entry;  // where a showing starts
    Vec3 exit;   // where a slide-out ends
};
const Edge kEdges[] = {
    {0, "right", {kWidth, kRest.y, 0}, {-2 * kWidth, kRest.y, 0}},
    {1, "left", {0, kRest.y, 0}, {2 * kWidth, kRest.y, 0}},
    {2, "bottom", {kRest.x, 0, 0}, {kRest.x, -2 * kHeight, 0}},
    {3, "top", {kRest.x, kHeight, 0}, {kRest.x, 2 * kHeight, 0}},
};

}  // namespace

TEST(DialogAnimation, SlidesInFromTheDrawnEdgeAlongOneAxisToItsRestingPlace) {
    for (const Edge& e : kEdges) {
        SCOPED_TRACE(e.name);
        DialogScene scene;
        scene.dialog->setLocalPosition({37, -12, 0});  // wherever the layout left it
        scene.show(e.side);
        scene.expectAt(e.entry);
        scene.run(0.5);
        const Vec3 halfway = scene.dialog->position();
        const bool alongX = e.side < 2;
        EXPECT_NEAR(alongX ? halfway.y : halfway.x, alongX ? kRest.y : kRest.x, 0.01f);
        EXPECT_GT(glm::length(halfway - kRest), 1.f);
        scene.run(1.5);
        scene.expectAt(kRest);
        EXPECT_EQ(scene.dialog->localPosition(), Vec3(0));
    }
}

TEST(DialogAnimation, SlidesOutPastAFreshlyDrawnEdgeThenHidesAndReturnsFromAnEdge) {
    for (const Edge& out : kEdges) {
        SCOPED_TRACE(std::string("out past ") + out.name);
        DialogScene scene;
        scene.show((out.side + 1) % 4);  // the way in does not decide the way out
        scene.run(2.0);
        scene.engine.random().seed(seedForSide(out.side));
        scene.dialog->getComponent<DialogAnimation>()->exitAnimation();
        scene.run(1.25 - kFrame);
        EXPECT_TRUE(scene.dialog->activeSelf());
        scene.run(kFrame);
        EXPECT_FALSE(scene.dialog->activeSelf());
        scene.expectAt(out.exit);

        // Shown again: from an edge towards the resting place, not from the far point it left at.
        const Edge& in = kEdges[(out.side + 2) % 4];
        scene.show(in.side);
        scene.expectAt(in.entry);
        scene.run(2.0);
        scene.expectAt(kRest);
    }
}

TEST(DialogAnimation, EachShowingDrawsItsEdgeAnewAndReadsTheScreenSizeThen) {
    DialogScene scene;
    const uint32_t seed = 7;
    scene.engine.random().seed(seed);
    Random probe(seed);
    bool sidesSeen[4] = {false, false, false, false};
    for (int showing = 0; showing < 8; ++showing) {
        SCOPED_TRACE("showing " + std::to_string(showing));
        const float width = 1000.f + 100.f * showing, height = 500.f;
        scene.engine.ui().setScreenSize(static_cast<int>(width), static_cast<int>(height));
        scene.engine.ui().layout();
        const int side = probe.range(1, 10000) % 4;
        sidesSeen[side] = true;
        scene.dialog->setActive(true);
        const Vec3 rest{width / 2, height / 2, 0};
        const Vec3 entry[] = {{width, rest.y, 0}, {0, rest.y, 0}, {rest.x, 0, 0}, {rest.x, height, 0}};
        scene.expectAt(entry[side]);
        scene.run(0.25);
        scene.dialog->setActive(false);
    }
    EXPECT_GE(sidesSeen[0] + sidesSeen[1] + sidesSeen[2] + sidesSeen[3], 3);
}
