// Objects: weak references, copies of templates, finds and transforms.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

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
    // Hands over every reference the component holds, the vector as a whole. The count is no
    // reference and stays out.
    void visitRefs(RefVisitor& v) override {
        v(inside);
        v(outside);
        v(self);
        v(list);
    }
};

// Compares with a small tolerance, since turning by sines and cosines rounds: a quarter turn does
// not give exact zeros.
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
    // One reference of each kind, so that the elements of a vector are seen to be remapped one by
    // one.
    holder.list = {ObjectRef(sparkle), ObjectRef(world)};
    EXPECT_EQ(holder.created, 0) << "no hook runs on a template";
    EXPECT_EQ(engine.find("Coin"), nullptr) << "finds do not see templates";

    Object& copy = engine.instantiate(coin, Vec3(1, 2, 3), identityRotation());
    auto* copied = copy.getComponent<Holder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->created, 1);
    // The first child of the copy is the copy of Sparkle. World lies outside the template, so the
    // copy's reference to it stays as it was.
    EXPECT_EQ(copied->inside.get(), copy.child(0));
    EXPECT_NE(copied->inside.get(), &sparkle);
    EXPECT_EQ(copied->outside.get(), &world);
    EXPECT_EQ(copied->self.get(), copied);
    EXPECT_EQ(copied->list[0].get(), copy.child(0));
    EXPECT_EQ(copied->list[1].get(), &world);
    expectNear(copy.position(), Vec3(1, 2, 3));
    // Sparkle has no offset of its own, so its copy stands exactly where the copied parent was
    // placed.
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
    // The references read empty straight after destroy, with no frame in between.
    EXPECT_FALSE(toObject);
    EXPECT_FALSE(toComponent);
    EXPECT_FALSE(child) << "children go with their parent";
    EXPECT_EQ(engine.find("Merchant"), nullptr);
    // The frame clears away what was destroyed, so that the object made next has the chance to
    // take over its slot.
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
    // Only the room is switched off; the enemy drops out of the finds because its parent is
    // inactive.
    room.setActive(false);
    EXPECT_EQ(engine.findTagged(platform::Tag("Enemy")), nullptr);
    EXPECT_EQ(engine.find("Mummy"), nullptr);
    EXPECT_TRUE(engine.findAllTagged(platform::Tag("Enemy")).empty());
    room.setActive(true);
    EXPECT_EQ(engine.find("Mummy"), &enemy);
}

// Of several objects of one name, find answers the active one that joined the name's list first. An
// object joins when it enters the scene, and joins again at the end when it is renamed or retagged.
TEST(ObjectTest, OfObjectsSharingANameFindAnswersTheFirstToJoin) {
    Engine engine;
    Object& a = engine.createObject("Torch");
    Object& b = engine.createObject("Torch");
    Object& c = engine.createObject("Torch");
    EXPECT_EQ(engine.find("Torch"), &a);
    a.setActive(false);
    EXPECT_EQ(engine.find("Torch"), &b);
    a.setActive(true);
    EXPECT_EQ(engine.find("Torch"), &a) << "an inactive object keeps its place";

    a.setName("Lamp");
    EXPECT_EQ(engine.find("Lamp"), &a);
    a.setName("Torch");  // now b, c, a
    EXPECT_EQ(engine.find("Torch"), &b);
    EXPECT_EQ(engine.find("Lamp"), nullptr);
    b.setTag(Tag("Light"));  // now c, a, b
    EXPECT_EQ(engine.find("Torch"), &c);
    engine.destroy(c);  // now a, b
    EXPECT_EQ(engine.find("Torch"), &a);
    a.setActive(false);
    engine.destroy(b);
    // The name still has an object on its list, but a is inactive and b destroyed, so there is
    // none to answer.
    EXPECT_EQ(engine.find("Torch"), nullptr);
    a.setActive(true);
    EXPECT_EQ(engine.find("Torch"), &a);
    engine.destroy(a);
    engine.frame(1.0 / 60);
    EXPECT_EQ(engine.find("Torch"), nullptr);
    // A name whose list has run empty must take new objects again.
    Object& d = engine.createObject("Torch");
    EXPECT_EQ(engine.find("Torch"), &d);
}

TEST(ObjectTest, ObjectsOfATagAreFoundInTheOrderTheyJoined) {
    Engine engine;
    const Tag coin("Coin");
    std::vector<Object*> coins;
    for (int i = 0; i < 6; ++i) {
        Object& o = engine.createObject("Coin-" + std::to_string(i));
        o.setTag(coin);
        coins.push_back(&o);
    }
    // Takes indices into coins in the order expected and checks both finds: the full list, and the
    // single one, which must be its front or null when the list is empty.
    auto expect = [&](std::vector<int> order) {
        std::vector<Object*> expected;
        for (int i : order) expected.push_back(coins[static_cast<size_t>(i)]);
        EXPECT_EQ(engine.findAllTagged(coin), expected);
        EXPECT_EQ(engine.findTagged(coin), expected.empty() ? nullptr : expected.front());
    };
    // The first, the last and one in the middle leave.
    engine.destroy(coins[0]);
    engine.destroy(coins[5]);
    engine.destroy(coins[2]);
    expect({1, 3, 4});
    coins[1]->setName("Gold");  // a rename joins the tag's list again too
    expect({3, 4, 1});
    // Untagging takes the coin off the list, and tagging it again puts it at the end, not back in
    // its old place.
    coins[3]->setTag(kUntagged);
    expect({4, 1});
    coins[3]->setTag(coin);
    expect({4, 1, 3});
    for (int i : {4, 1, 3}) engine.destroy(coins[static_cast<size_t>(i)]);
    expect({});
    Object& late = engine.createObject("Coin-6");
    late.setTag(coin);
    EXPECT_EQ(engine.findAllTagged(coin), std::vector<Object*>{&late});
}

// Many objects joining and leaving a few names and tags in a mixed order, against lists kept the
// plain way: every find answers as they do.
TEST(ObjectTest, FindsFollowManyJoinsAndLeaves) {
    Engine engine;
    const std::string names[] = {"Coin", "Torch", "Mummy"};
    const Tag tagsUsed[] = {kUntagged, Tag("Coin"), Tag("Enemy")};
    std::map<std::string, std::vector<Object*>> byName;
    std::map<uint64_t, std::vector<Object*>> byTag;
    std::vector<Object*> live;
    // Must run before the object is renamed, retagged or destroyed, because it looks up the lists
    // by the name and tag the object has now. Its counterpart join runs after the change for the
    // same reason.
    auto leave = [&](Object* o) {
        std::erase(byName[o->name()], o);
        std::erase(byTag[o->tag().value()], o);
    };
    auto join = [&](Object* o) {
        byName[o->name()].push_back(o);
        byTag[o->tag().value()].push_back(o);
    };
    // The fixed seed makes each run take the same steps, so a failure at some step can be
    // repeated.
    std::mt19937 random(7);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    for (int step = 0; step < 3000; ++step) {
        // Below 20 live objects a step only creates. From then on 0 and 1 create, 2 destroys, 3
        // renames and 4 retags: two in five add and one in five removes, so the crowd grows by
        // about one object every five steps, to some 600 at the end.
        const size_t what = live.size() < 20 ? 0 : pick(5);
        if (what <= 1) {
            Object& o = engine.createObject(names[pick(3)]);
            join(&o);
            live.push_back(&o);
        } else {
            Object* o = live[pick(live.size())];
            // The object leaves both lists whichever of the two changes, since a rename or a retag
            // sends it to the end of both, even when the value picked is the one it already has.
            leave(o);
            if (what == 2) {
                std::erase(live, o);
                engine.destroy(o);
            } else {
                if (what == 3)
                    o->setName(names[pick(3)]);
                else
                    o->setTag(tagsUsed[pick(3)]);
                join(o);
            }
        }
        // Steps 0, 50, 100 and so on to 2950 are checked, 60 in all. The frame at the end of a
        // check is the only one played, so up to 50 steps of destroyed objects await clearing when
        // the finds are asked, and none may show up.
        if (step % 50 != 0) continue;
        for (const std::string& name : names) {
            // No object here is ever inactive, so the front of the plain list is the right answer.
            const auto& list = byName[name];
            ASSERT_EQ(engine.find(name), list.empty() ? nullptr : list.front()) << name << " at " << step;
        }
        for (Tag tag : tagsUsed) ASSERT_EQ(engine.findAllTagged(tag), byTag[tag.value()]) << tag.name();
        engine.frame(1.0 / 60);
    }
}

// A copy is made untagged and then takes its original's tag: it is listed under that tag only.
TEST(ObjectTest, ACopyOfATaggedTemplateIsListedUnderItsTagOnly) {
    Engine engine;
    const Tag enemy("Enemy");
    Object& mummy = engine.createTemplate("Mummy");
    mummy.setTag(enemy);
    engine.createObject("Wrap", &mummy);
    Object& rock = engine.createObject("Rock");
    Object& copy = engine.instantiate(mummy);
    EXPECT_EQ(engine.findAllTagged(enemy), std::vector<Object*>{&copy});
    // Rock was made before the copy and comes first. The copied Wrap follows, while the template's
    // own Wrap is not listed.
    EXPECT_EQ(engine.findAllTagged(kUntagged), (std::vector<Object*>{&rock, copy.child(0)}));
    engine.destroy(copy);
    engine.frame(1.0 / 60);
    EXPECT_EQ(engine.findAllTagged(kUntagged), std::vector<Object*>{&rock});
    EXPECT_TRUE(engine.findAllTagged(enemy).empty());
}

// A scene's objects join the lists when it is swapped in, after the objects kept across scenes.
TEST(ObjectTest, AKeptObjectIsFoundBeforeALoadedSceneObjectOfTheSameName) {
    Engine engine;
    Object& kept = engine.createObject("Music");
    engine.keepAcrossScenes(kept);
    engine.scenes().registerScene("Tomb", [](SceneBuild& build) {
        build.engine().createObject("Music");
        build.engine().createObject("Door");
    });
    engine.scenes().loadScene("Tomb");
    engine.frame(1.0 / 60);
    // Door exists only in the scene, so finding it proves that the scene is in. Without this the
    // next check would pass with the kept object alone.
    ASSERT_NE(engine.find("Door"), nullptr);
    EXPECT_EQ(engine.find("Music"), &kept);
    // Switching the kept object off uncovers the scene's object of the same name behind it.
    kept.setActive(false);
    Object* loaded = engine.find("Music");
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, &kept);
    // Loading the scene again replaces its objects; the kept one stays first.
    kept.setActive(true);
    engine.scenes().loadScene("Tomb");
    engine.frame(1.0 / 60);
    EXPECT_EQ(engine.find("Music"), &kept);
    kept.setActive(false);
    // The earlier scene object has been replaced, so its pointer is only compared here and never
    // followed.
    EXPECT_NE(engine.find("Music"), loaded);
    EXPECT_NE(engine.find("Music"), nullptr);
}

TEST(ObjectTest, TransformsGoThroughTheParentChain) {
    Engine engine;
    Object& parent = engine.createObject("Parent");
    parent.setPosition(Vec3(10, 0, 0));
    parent.setRotation(eulerDegrees(0, 90, 0));  // +z turns to +x
    Object& child = engine.createObject("Child", &parent);
    child.setLocalPosition(Vec3(0, 0, 2));
    // The parent's quarter turn takes the local (0, 0, 2) to (2, 0, 0), and adding its position
    // (10, 0, 0) gives (12, 0, 0).
    expectNear(child.position(), Vec3(12, 0, 0));
    expectNear(parent.transformDirection(kForward), Vec3(1, 0, 0));
    // The same way back: less the position leaves (2, 0, 0), which turned back is (0, 0, 2).
    expectNear(parent.inverseTransformPoint(Vec3(12, 0, 0)), Vec3(0, 0, 2));

    // The target is a world point: from (12, 0, 0) it lies along +z, and the child must face that
    // way although its parent is turned.
    child.lookAt(Vec3(12, 0, 5));
    expectNear(child.forward(), Vec3(0, 0, 1));
    // The true keeps the child where it is in the world, so its local position has to change from
    // (0, 0, 2) to (12, 0, 0) once no parent adds to it.
    child.setParent(nullptr, true);
    expectNear(child.position(), Vec3(12, 0, 0));
}
