// Objects: weak references, copies of templates, finds and transforms.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

using namespace platform;

namespace {
// Holds one reference inside its own hierarchy and one outside it.
class Holder : public ComponentOf<Holder> {
  public:
    ObjectRef inside;
    ObjectRef outside;
    Ref<Holder> self;
    std::vector<ObjectRef> list;
    int created = 0;
    void onCreate() override { ++created; }
    void visitRefs(RefVisitor& v) override {
        v(inside);
        v(outside);
        v(self);
        v(list);
    }
};

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(ObjectTest, CopyRemapsInternalReferencesAndKeepsExternalOnes) {
    Engine engine;
    Object& world = engine.createObject("World");
    Object& coin = engine.createTemplate("Coin");
    Object& sparkle = engine.createObject("Sparkle", &coin);
    auto& holder = coin.addComponent<Holder>();
    holder.inside = sparkle;
    holder.outside = world;
    holder.self = holder;
    holder.list = {ObjectRef(sparkle), ObjectRef(world)};
    EXPECT_EQ(holder.created, 0) << "no hook runs on a template";
    EXPECT_EQ(engine.find("Coin"), nullptr) << "finds do not see templates";

    Object& copy = engine.instantiate(coin, Vec3(1, 2, 3), identityRotation());
    auto* copied = copy.getComponent<Holder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->created, 1);
    EXPECT_EQ(copied->inside.get(), copy.child(0));
    EXPECT_NE(copied->inside.get(), &sparkle);
    EXPECT_EQ(copied->outside.get(), &world);
    EXPECT_EQ(copied->self.get(), copied);
    EXPECT_EQ(copied->list[0].get(), copy.child(0));
    EXPECT_EQ(copied->list[1].get(), &world);
    expectNear(copy.position(), Vec3(1, 2, 3));
    expectNear(copy.child(0)->position(), Vec3(1, 2, 3));
}

TEST(ObjectTest, ReferencesReadEmptyOnceTheTargetIsDestroyed) {
    Engine engine;
    Object& merchant = engine.createObject("Merchant");
    auto& holder = merchant.addComponent<Holder>();
    ObjectRef toObject(merchant);
    Ref<Holder> toComponent(holder);
    ObjectRef child(engine.createObject("Child", &merchant));
    engine.destroy(merchant);
    EXPECT_FALSE(toObject);
    EXPECT_FALSE(toComponent);
    EXPECT_FALSE(child) << "children go with their parent";
    EXPECT_EQ(engine.find("Merchant"), nullptr);
    engine.frame(1.0 / 60);
    // A new object may reuse the slot; the old reference must not see it.
    engine.createObject("Other");
    EXPECT_FALSE(toObject);
}

TEST(ObjectTest, FindsSeeOnlyObjectsActiveInTheHierarchy) {
    Engine engine;
    Object& room = engine.createObject("Room");
    Object& enemy = engine.createObject("Mummy", &room);
    enemy.setTag(platform::Tag("Enemy"));
    EXPECT_EQ(engine.findTagged(platform::Tag("Enemy")), &enemy);
    room.setActive(false);
    EXPECT_EQ(engine.findTagged(platform::Tag("Enemy")), nullptr);
    EXPECT_EQ(engine.find("Mummy"), nullptr);
    EXPECT_TRUE(engine.findAllTagged(platform::Tag("Enemy")).empty());
    room.setActive(true);
    EXPECT_EQ(engine.find("Mummy"), &enemy);
}

TEST(ObjectTest, TransformsGoThroughTheParentChain) {
    Engine engine;
    Object& parent = engine.createObject("Parent");
    parent.setPosition(Vec3(10, 0, 0));
    parent.setRotation(eulerDegrees(0, 90, 0));  // +z turns to +x
    Object& child = engine.createObject("Child", &parent);
    child.setLocalPosition(Vec3(0, 0, 2));
    expectNear(child.position(), Vec3(12, 0, 0));
    expectNear(parent.transformDirection(kForward), Vec3(1, 0, 0));
    expectNear(parent.inverseTransformPoint(Vec3(12, 0, 0)), Vec3(0, 0, 2));

    child.lookAt(Vec3(12, 0, 5));
    expectNear(child.forward(), Vec3(0, 0, 1));
    child.setParent(nullptr, true);
    expectNear(child.position(), Vec3(12, 0, 0));
}
