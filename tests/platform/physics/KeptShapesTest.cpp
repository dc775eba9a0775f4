// The physics keeps colliders' world shapes between steps. A collider moved by any transform change of
// its own object or an ancestor is seen at its new place by ray casts and moves at once and by
// triggers in the next step, also right after a controller's own move (when the physics skips looking
// at every collider); a collider whose form fields change is seen at its new size from the next step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {
constexpr double kStep = 0.02;  // one fixed step per frame

class Recorder : public ComponentOf<Recorder> {
  public:
    std::vector<std::string> touched;
    void onEnterTrigger(Collider& other) override { touched.push_back(other.object().name()); }
};

// An explorer at the origin, and off to the side a cart carrying a wall and, 3 m before it, a bell (a
// trigger). With the cart at (3, 0, 0) the wall's face stands 2.5 m ahead of the explorer along +x and
// the bell round the explorer.
struct Yard {
    Engine engine;
    Object& explorer = engine.createObject("explorer");
    CharacterController& controller = explorer.addComponent<CharacterController>();
    Object& root = engine.createObject("root");
    Object& cart = engine.createObject("cart", &root);
    Object& wall = engine.createObject("wall", &cart);
    Object& bell = engine.createObject("bell", &cart);

    Yard() {
        engine.physics().setGround(false);
        controller.radius = 0.4f;
        explorer.addComponent<CapsuleCollider>(0.4f, 2.f, true);
        explorer.addComponent<Recorder>();
        cart.setPosition(Vec3(20, 0, 20));
        wall.addComponent<BoxCollider>(Vec3(1, 4, 4));
        bell.setLocalPosition(Vec3(-3, 0, 0));
        bell.addComponent<SphereCollider>(0.5f, true);
        engine.frame(kStep);
        // Leave the physics as quick as it gets: current after a step and the controller's own moves.
        controller.move(Vec3(0, 0, 0.01f));
        controller.move(Vec3(0, 0, -0.01f));
    }
    // Where a ray from the explorer along +x meets the wall, or a negative number. Rays and moves
    // are short, as the game's are, so that they ask only the cells near the explorer.
    float wallFace() {
        RayHit hit;
        const Vec3 from = explorer.position() + Vec3(0, 0.5f, 0);
        if (!engine.physics().raycast(from, Vec3(1, 0, 0), 10, hit)) return -1;
        return &hit.collider->object() == &wall ? from.x + hit.distance : -2;
    }
    // Where a move along +x stops the explorer's front.
    float walkUpToTheWall() {
        controller.move(Vec3(8, 0, 0));
        return explorer.position().x + controller.radius + controller.skin;
    }
    size_t told() { return explorer.getComponent<Recorder>()->touched.size(); }
};
}  // namespace

TEST(KeptShapes, ACollidersNewPlaceIsSeenAtOnceWhateverMovedIt) {
    struct Case {
        const char* name;
        std::function<void(Yard&)> move;
        float face;
        bool bellReaches;
    };
    const Case cases[] = {
        {"the parent placed in the world", [](Yard& y) { y.cart.setPosition(Vec3(3, 0, 0)); }, 2.5f, true},
        {"the parent moved locally", [](Yard& y) { y.cart.setLocalPosition(Vec3(3, 0, 0)); }, 2.5f, true},
        {"the parent moved a little after a step",
         [](Yard& y) {
             y.cart.setPosition(Vec3(3.3f, 0, 0));
             y.engine.frame(kStep);
             y.cart.translate(Vec3(-0.3f, 0, 0));
         },
         2.5f, true},
        {"the grandparent moved", [](Yard& y) { y.root.setPosition(Vec3(-17, 0, -20)); }, 2.5f, true},
        {"the grandparent turned, the parent turned back",
         [](Yard& y) {
             y.cart.setPosition(Vec3(0, 0, -3));
             y.engine.frame(kStep);
             y.root.setRotation(eulerDegrees(0, -90, 0));  // takes the cart from -z round to +x
             y.cart.setLocalRotation(eulerDegrees(0, 90, 0));
         },
         2.5f, true},
        {"the grandparent scaled",
         [](Yard& y) {
             y.cart.setLocalPosition(Vec3(30, 0, 0));
             y.engine.frame(kStep);
             y.root.setLocalScale(Vec3(0.1f, 1, 1));  // the wall, 0.1 m thick now, round x = 3
         },
         2.95f, false},
        {"the collider's own object moved",
         [](Yard& y) {
             y.wall.setPosition(Vec3(3, 0, 0));
             y.bell.setPosition(Vec3(0, 0, 0));
         },
         2.5f, true},
        {"re-parented, keeping its local place under its new parent",
         [](Yard& y) {
             Object& dolly = y.engine.createObject("dolly");
             dolly.setPosition(Vec3(-17, 0, -20));
             y.engine.frame(kStep);
             y.cart.setParent(&dolly, false);
         },
         2.5f, true},
        {"carried by a kinematic body that the game moves",
         [](Yard& y) {
             y.cart.addComponent<Rigidbody>().kinematic = true;
             y.engine.frame(kStep);
             y.cart.setPosition(Vec3(3, 0, 0));
         },
         2.5f, true},
        {"carried by a body on the moving explorer",
         [](Yard& y) {
             // A shield with a body of its own on a child of the explorer: the explorer's move moves it.
             Object& shield = y.engine.createObject("shield", &y.explorer);
             shield.addComponent<Rigidbody>().kinematic = true;
             y.cart.setParent(&shield, false);
             y.cart.setLocalPosition(Vec3(8, 0, 0));
             y.engine.frame(kStep);
             y.controller.move(Vec3(-5, 0, 0));
         },
         2.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Yard y;
        EXPECT_LT(y.wallFace(), 0.f);
        c.move(y);
        EXPECT_NEAR(y.wallFace(), c.face, 1e-3f);
        y.engine.frame(kStep);
        EXPECT_EQ(y.told(), c.bellReaches ? 1u : 0u);
        EXPECT_NEAR(y.walkUpToTheWall(), c.face, 1e-3f);
    }
}

TEST(KeptShapes, ACollidersNewSizeIsSeenFromTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(Yard&)> resize;
        float face;  // negative: the wall stays out of the way
        bool bellReaches;
    };
    auto box = [](Yard& y) -> BoxCollider& { return *y.wall.getComponent<BoxCollider>(); };
    const Case cases[] = {
        {"box size", [&](Yard& y) { box(y).size = Vec3(35, 4, 44); }, 2.5f, false},
        {"box centre", [&](Yard& y) { box(y).center = Vec3(-17, 0, -20); }, 2.5f, false},
        {"capsule height",
         [&](Yard& y) {
             // A post under the ray's height and below the explorer's feet, grown up through both.
             box(y).setEnabled(false);
             CapsuleCollider& post = y.wall.addComponent<CapsuleCollider>(0.5f, 1.f);
             post.center = Vec3(-17, -3, -20);
             y.engine.frame(kStep);
             EXPECT_LT(y.wallFace(), 0.f);
             post.height = 8;
         },
         2.5f, false},
        {"sphere radius", [](Yard& y) { y.bell.getComponent<SphereCollider>()->radius = 26; }, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Yard y;
        c.resize(y);
        y.engine.frame(kStep);
        EXPECT_EQ(y.told(), c.bellReaches ? 1u : 0u);
        if (c.face < 0) {
            EXPECT_LT(y.wallFace(), 0.f);
            continue;
        }
        EXPECT_NEAR(y.wallFace(), c.face, 1e-3f);
        EXPECT_NEAR(y.walkUpToTheWall(), c.face, 1e-3f);
    }
}

TEST(KeptShapes, AMovingControllersOwnCollidersAreSeenWhereEachMoveLeftThem) {
    Yard y;
    Object& mummy = y.engine.createObject("mummy");
    mummy.setPosition(Vec3(0, 0, 5));
    mummy.addComponent<CharacterController>().radius = 0.4f;
    mummy.addComponent<CapsuleCollider>(0.4f, 2.f);
    y.engine.frame(kStep);
    for (int i = 1; i <= 5; ++i) {
        mummy.getComponent<CharacterController>()->move(Vec3(0.5f, 0, 0));
        RayHit hit;
        ASSERT_TRUE(y.engine.physics().raycast(Vec3(-2, 0.5f, 5), Vec3(1, 0, 0), 10, hit));
        EXPECT_EQ(hit.object, &mummy);
        EXPECT_NEAR(hit.distance, 2 + 0.5f * static_cast<float>(i) - 0.4f, 1e-4f) << "move " << i;
    }
}
