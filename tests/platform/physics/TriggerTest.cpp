// Trigger entries after the fixed step: once per entry, again after a collider leaves the test and
// comes back, routed to the body's object, never for pairs without a moving body or within one body,
// safe when handlers destroy what they touch, and the same as testing every pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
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
    std::vector<std::string> touched;  // names of the other colliders' objects
    std::function<void(Recorder&, Collider&)> onTouch;
    void onEnterTrigger(Collider& other) override {
        touched.push_back(other.object().name());
        if (onTouch) onTouch(*this, other);
    }
};

struct Scene {
    Engine engine;
    // A walking explorer: a controller and a trigger capsule, standing at the origin.
    Object& explorer() {
        Object& o = engine.createObject("explorer");
        o.addComponent<CharacterController>();
        o.addComponent<CapsuleCollider>(0.4f, 1.8f, true);
        o.addComponent<Recorder>();
        return o;
    }
    Object& coin(std::string name, Vec3 at, Object* parent = nullptr) {
        Object& o = engine.createObject(std::move(name), parent);
        o.setPosition(at);
        o.addComponent<SphereCollider>(0.3f, true);
        o.addComponent<Recorder>();
        return o;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kStep);
    }
};

size_t told(Object& o) {
    return o.getComponent<Recorder>()->touched.size();
}
}  // namespace

TEST(Triggers, OneEntryPerOverlapAndAnotherAfterLeavingTheTest) {
    struct Case {
        const char* name;
        std::function<void(Object&coin, Object&holder)> leave, back;
        bool stepBetween;
        size_t entries;  // after the coin comes back
    };
    auto collider = [](Object& o) { return o.getComponent<SphereCollider>(); };
    const Case cases[] = {
        {"collider disabled and enabled", [&](Object& c, Object&) { collider(c)->setEnabled(false); },
         [&](Object& c, Object&) { collider(c)->setEnabled(true); }, true, 2},
        {"re-enabled before the next step", [&](Object& c, Object&) { collider(c)->setEnabled(false); },
         [&](Object& c, Object&) { collider(c)->setEnabled(true); }, false, 2},
        {"object deactivated and activated", [](Object& c, Object&) { c.setActive(false); },
         [](Object& c, Object&) { c.setActive(true); }, true, 2},
        {"parent deactivated and activated", [](Object&, Object& h) { h.setActive(false); },
         [](Object&, Object& h) { h.setActive(true); }, true, 2},
        {"moved away and back", [](Object& c, Object&) { c.setPosition(Vec3(20, 0, 0)); },
         [](Object& c, Object&) { c.setPosition(Vec3(0.5f, 0, 0)); }, true, 2},
        {"moved away and back between steps", [](Object& c, Object&) { c.setPosition(Vec3(20, 0, 0)); },
         [](Object& c, Object&) { c.setPosition(Vec3(0.5f, 0, 0)); }, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        Object& player = s.explorer();
        Object& holder = s.engine.createObject("holder");
        Object& coin = s.coin("coin", Vec3(0.5f, 0, 0), &holder);
        s.steps(3);
        EXPECT_EQ(told(player), 1u);
        EXPECT_EQ(told(coin), 1u);
        c.leave(coin, holder);
        if (c.stepBetween) s.steps(1);
        c.back(coin, holder);
        s.steps(3);
        EXPECT_EQ(told(player), c.entries);
        EXPECT_EQ(told(coin), c.entries);
    }
}

TEST(Triggers, ChildColliderReportsToItsBodysObjectAndASweepOutAndBackIsANewEntry) {
    Scene s;
    Object& player = s.explorer();
    player.getComponent<CapsuleCollider>()->setEnabled(false);  // only the fist touches
    Object& fist = s.engine.createObject("fist", &player);
    fist.addComponent<SphereCollider>(0.2f, true);
    fist.addComponent<Recorder>();
    Object& enemy = s.engine.createObject("enemy");
    enemy.setPosition(Vec3(0, 1, 1.5f));
    enemy.addComponent<BoxCollider>(Vec3(1, 2, 1));
    enemy.addComponent<Recorder>();

    // The fist sweeps forward into the enemy and back, twice, with a held strike in between.
    const float reach[] = {0.2f, 1.2f, 1.2f, 1.2f, 0.2f, 0.2f, 1.2f, 1.2f};
    const size_t expected[] = {0, 1, 1, 1, 1, 1, 2, 2};
    for (size_t i = 0; i < std::size(reach); ++i) {
        fist.setLocalPosition(Vec3(0, 1, reach[i]));
        s.steps(1);
        EXPECT_EQ(told(player), expected[i]) << "frame " << i;
    }
    EXPECT_EQ(told(enemy), 2u);
    EXPECT_EQ(enemy.getComponent<Recorder>()->touched.front(), "fist");
    EXPECT_EQ(player.getComponent<Recorder>()->touched.front(), "enemy");
    EXPECT_TRUE(fist.getComponent<Recorder>()->touched.empty());  // the fist's own object is not told
}

TEST(Triggers, PairsNeedATriggerAndAMovingBodyAndTwoBodies) {
    struct Case {
        const char* name;
        std::function<void(Engine&, Object& a, Object& b)> build;
        size_t entries;
    };
    auto at = [](Object& o, Vec3 p) { o.setPosition(p); };
    const Case cases[] = {
        {"two static triggers",
         [](Engine&, Object& a, Object& b) {
             a.addComponent<SphereCollider>(1.f, true);
             b.addComponent<SphereCollider>(1.f, true);
         },
         0},
        {"static trigger and static solid",
         [](Engine&, Object& a, Object& b) {
             a.addComponent<SphereCollider>(1.f, true);
             b.addComponent<BoxCollider>(Vec3(1));
         },
         0},
        {"two solids, one on a body",
         [](Engine&, Object& a, Object& b) {
             a.addComponent<Rigidbody>().kinematic = true;
             a.addComponent<SphereCollider>(1.f);
             b.addComponent<BoxCollider>(Vec3(1));
         },
         0},
        {"trigger and solid of one body",
         [](Engine& e, Object& a, Object& b) {
             a.addComponent<CharacterController>();
             a.addComponent<SphereCollider>(1.f, true);
             b.setParent(&a);  // a child without a body of its own belongs to a's body
             b.addComponent<BoxCollider>(Vec3(1));
             (void)e;
         },
         0},
        {"body trigger and static solid",
         [](Engine&, Object& a, Object& b) {
             a.addComponent<CharacterController>();
             a.addComponent<SphereCollider>(1.f, true);
             b.addComponent<BoxCollider>(Vec3(1));
         },
         1},
        {"static trigger and the solid of a body added after its collider",
         [](Engine&, Object& a, Object& b) {
             a.addComponent<SphereCollider>(1.f);
             a.addComponent<Rigidbody>().kinematic = true;
             b.addComponent<SphereCollider>(1.f, true);
         },
         1},
        {"two bodies, one trigger",
         [](Engine&, Object& a, Object& b) {
             a.addComponent<CharacterController>();
             a.addComponent<SphereCollider>(1.f, true);
             b.addComponent<Rigidbody>().kinematic = true;
             b.addComponent<CapsuleCollider>(0.5f, 2.f);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Object& a = engine.createObject("a");
        Object& b = engine.createObject("b");
        a.addComponent<Recorder>();
        b.addComponent<Recorder>();
        at(a, Vec3(0, 3, 0));
        at(b, Vec3(0.5f, 3, 0));
        c.build(engine, a, b);
        for (int i = 0; i < 3; ++i) engine.frame(kStep);
        b.setPosition(Vec3(0.2f, 3, 0.3f));  // moving about inside is still the same overlap
        for (int i = 0; i < 3; ++i) engine.frame(kStep);
        EXPECT_EQ(told(a) + told(b), 2 * c.entries);
    }
}

TEST(Triggers, HandlersMayDestroyDeactivateOrCreateDuringDelivery) {
    struct Case {
        const char* name;
        // What the explorer's first component does with what it touched.
        std::function<void(Engine&, Collider& other, Object& explorer)> handle;
        size_t explorerLaterComponent;  // entries seen by the explorer's second component
        size_t coinsTold;
        size_t entriesNextStep;
    };
    const Case cases[] = {
        {"destroy what it touched", [](Engine& e, Collider& o, Object&) { e.destroy(o.object()); }, 0, 0, 0},
        {"deactivate what it touched", [](Engine&, Collider& o, Object&) { o.object().setActive(false); }, 0,
         0, 0},
        {"disable what it touched", [](Engine&, Collider& o, Object&) { o.setEnabled(false); }, 0, 0, 0},
        {"destroy every coin",
         [](Engine& e, Collider&, Object&) {
             for (Object* c : e.findAllTagged(platform::Tag("Coin"))) e.destroy(*c);
         },
         0, 0, 0},
        {"destroy itself", [](Engine& e, Collider&, Object& x) { e.destroy(x); }, 0, 0, 0},
        {"drop loot onto itself",
         [](Engine& e, Collider&, Object& x) {
             Object& loot = e.createObject("loot");
             loot.setPosition(x.position());
             loot.addComponent<SphereCollider>(0.3f, true);
         },
         3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        Object& player = s.explorer();
        player.getComponent<Recorder>()->onTouch = [&](Recorder&, Collider& other) {
            if (other.object().name() != "loot") c.handle(s.engine, other, player);
        };
        Ref<Recorder> later(player.addComponent<Recorder>());
        auto laterTold = [&]() -> size_t { return later ? later->touched.size() : 0; };
        std::vector<Object*> coins;
        for (int i = 0; i < 3; ++i) {
            coins.push_back(&s.coin("coin" + std::to_string(i), Vec3(0.2f * static_cast<float>(i), 0, 0)));
            coins.back()->setTag(platform::Tag("Coin"));
        }
        std::vector<Ref<Recorder>> coinRecorders;
        for (Object* o : coins) coinRecorders.emplace_back(o->getComponent<Recorder>());
        s.steps(1);
        EXPECT_EQ(laterTold(), c.explorerLaterComponent);
        size_t coinsTold = 0;
        for (auto& r : coinRecorders)
            if (r) coinsTold += r->touched.size();
        EXPECT_EQ(coinsTold, c.coinsTold);
        size_t before = laterTold();
        s.steps(1);
        EXPECT_EQ(laterTold() - before, c.entriesNextStep);
    }
}

TEST(Triggers, GridFindsTheSameEntriesAsTestingEveryPair) {
    // A dense room: a floor and long walls (many cells each), pick-ups, and bodies with fists walking
    // through them.
    Engine engine;
    engine.physics().setCellSize(1.f);
    Random random(7);
    using Told = std::pair<Object*, Collider*>;  // the object told, the other collider
    std::vector<Told> log;
    struct Logger : ComponentOf<Logger> {
        std::vector<Told>* log = nullptr;
        void onEnterTrigger(Collider& other) override { log->emplace_back(&object(), &other); }
    };
    std::vector<Collider*> all;
    auto listen = [&](Object& o) { o.addComponent<Logger>().log = &log; };
    auto item = [&](Vec3 at) -> Object& {
        Object& o = engine.createObject("item");
        o.setPosition(at);
        listen(o);
        return o;
    };
    all.push_back(&item(Vec3(0, -0.5f, 0)).addComponent<BoxCollider>(Vec3(40, 1, 40)));
    for (int i = 0; i < 4; ++i) {
        Object& wall = item(Vec3(-15.f + 10.f * static_cast<float>(i), 1, 0));
        if (i % 2) wall.setRotation(eulerDegrees(0, 90, 0));
        all.push_back(&wall.addComponent<BoxCollider>(Vec3(0.5f, 2, 30), i == 3));
    }
    for (int i = 0; i < 200; ++i) {
        Object& o = item(Vec3(random.range(-20.f, 20.f), random.range(0.f, 2.f), random.range(-20.f, 20.f)));
        Collider& c = i % 3 == 0
                          ? static_cast<Collider&>(o.addComponent<BoxCollider>(Vec3(random.range(0.2f, 3.f))))
                          : o.addComponent<SphereCollider>(random.range(0.1f, 1.f));
        c.trigger = i % 2 == 0;
        all.push_back(&c);
    }
    std::vector<Object*> bodies;
    for (int i = 0; i < 30; ++i) {
        Object& o = item(Vec3(random.range(-20.f, 20.f), 1, random.range(-20.f, 20.f)));
        if (i % 2)
            o.addComponent<CharacterController>();
        else
            o.addComponent<Rigidbody>().kinematic = true;
        all.push_back(&o.addComponent<CapsuleCollider>(0.4f, 1.8f, i % 3 != 0));
        Object& fist = engine.createObject("fist", &o);
        fist.setLocalPosition(Vec3(0, 1, 0.6f));
        all.push_back(&fist.addComponent<SphereCollider>(0.25f, true));
        bodies.push_back(&o);
    }
    auto owner = [](Collider* c) -> Object* {
        Body* b = Physics::findBody(c->object());
        return b ? &b->object() : &c->object();
    };

    std::vector<Body*> bodyOf;
    for (Collider* c : all) bodyOf.push_back(Physics::findBody(c->object()));
    std::set<std::pair<Collider*, Collider*>> overlapping;
    size_t entries = 0;
    const size_t statics = all.size() - 2 * bodies.size();  // the walkers' colliders come last
    std::set<Collider*> off;
    for (int frame = 0; frame < 60; ++frame) {
        for (Object* b : bodies) b->translate(Vec3(random.range(-0.6f, 0.6f), 0, random.range(-0.6f, 0.6f)));
        // Pick-ups are thrown about (by tweens, in the game) and switched off and on.
        for (int k = 0; k < 5; ++k) {
            Collider* c = all[static_cast<size_t>(random.range(5, static_cast<int>(statics)))];
            c->object().translate(Vec3(random.range(-3.f, 3.f), 0, random.range(-3.f, 3.f)));
        }
        if (frame % 10 == 9) {  // between switches the kept grid must follow the moves alone
            Collider* toggled = all[static_cast<size_t>(random.range(5, static_cast<int>(statics)))];
            toggled->setEnabled(!toggled->enabled());
            if (toggled->enabled()) {
                off.erase(toggled);
            } else {
                off.insert(toggled);
                for (auto it = overlapping.begin(); it != overlapping.end();)
                    it =
                        it->first == toggled || it->second == toggled ? overlapping.erase(it) : std::next(it);
            }
        }
        log.clear();
        engine.frame(kStep);

        std::set<std::pair<Collider*, Collider*>> now;
        std::multiset<Told> expected;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                Collider* a = all[i];
                Collider* b = all[j];
                if (off.count(a) || off.count(b)) continue;
                Body* ba = bodyOf[i];
                Body* bb = bodyOf[j];
                if (!(a->trigger || b->trigger) || !(ba || bb) || ba == bb) continue;
                if (!overlaps(a->worldShape(), b->worldShape())) continue;
                now.insert({a, b});
                if (overlapping.count({a, b})) continue;
                expected.insert({owner(a), b});
                expected.insert({owner(b), a});
            }
        overlapping = now;
        std::multiset<Told> got(log.begin(), log.end());
        ASSERT_EQ(got, expected) << "frame " << frame;
        entries += expected.size();
    }
    EXPECT_GT(entries, 100u);  // the scene really exercises the grid
}

TEST(Triggers, EntriesComeInTheOrderTheirCollidersJoinedTheTest) {
    // A crowd: 120 bodies (enemies with a trigger capsule, most with a fist, and kinematic rigid bodies
    // with one or two solids) milling about a 16 m room among pick-ups and crates, so that hundreds of pairs
    // overlap at once and bodies meet bodies. Each step's entries must come pair by pair in the order the two
    // colliders joined the test, by the earlier of the two and then by the later (a collider switched
    // off and on joins anew, at the end), the earlier one's object told first.
    Engine engine;
    Random random(11);
    using Told = std::pair<Object*, Collider*>;  // the object told, the other collider
    std::vector<Told> log;
    struct Logger : ComponentOf<Logger> {
        std::vector<Told>* log = nullptr;
        void onEnterTrigger(Collider& other) override { log->emplace_back(&object(), &other); }
    };
    std::vector<Collider*> joined;  // the colliders in the test, in the order they joined it
    std::vector<Collider*> statics;
    std::vector<Object*> bodies;
    auto item = [&](const char* name, Vec3 at) -> Object& {
        Object& o = engine.createObject(name);
        o.setPosition(at);
        o.addComponent<Logger>().log = &log;
        return o;
    };
    auto anywhere = [&](float y) { return Vec3(random.range(-8.f, 8.f), y, random.range(-8.f, 8.f)); };
    auto add = [&](Collider& c) -> Collider& {
        joined.push_back(&c);
        return c;
    };
    for (int i = 0; i < 240; ++i) {
        // Bodies and pick-ups are made in turns, so that neither kind holds all the early places.
        if (i % 2 == 0) {
            Object& o = item("enemy", anywhere(0));
            if (i % 6 == 0) {
                o.addComponent<Rigidbody>().kinematic = true;
                add(o.addComponent<BoxCollider>(Vec3(0.8f, 1.8f, 0.8f)));
                if (i % 12 == 0) {  // the others stand alone, solid bodies of one collider
                    Object& shield = engine.createObject("shield", &o);
                    shield.setLocalPosition(Vec3(0, 1, 0.5f));
                    add(shield.addComponent<SphereCollider>(0.4f));
                }
            } else {
                o.addComponent<CharacterController>();
                add(o.addComponent<CapsuleCollider>(0.4f, 1.8f, true));
                if (i % 6 != 2) {  // the others are bodies of one collider
                    Object& fist = engine.createObject("fist", &o);
                    fist.setLocalPosition(Vec3(0, 1, 0.6f));
                    add(fist.addComponent<SphereCollider>(0.25f, true));
                }
            }
            bodies.push_back(&o);
        } else {
            Object& o = item(i % 3 ? "coin" : "crate", anywhere(0.5f));
            Collider& c = i % 3 ? static_cast<Collider&>(o.addComponent<SphereCollider>(0.4f, true))
                                : o.addComponent<BoxCollider>(Vec3(1));
            statics.push_back(&add(c));
        }
    }
    auto owner = [](Collider* c) -> Object* {
        Body* b = Physics::findBody(c->object());
        return b ? &b->object() : &c->object();
    };

    std::set<std::pair<Collider*, Collider*>> overlapping;  // earlier joined first
    size_t entries = 0, mostAtOnce = 0;
    for (int frame = 0; frame < 40; ++frame) {
        for (Object* b : bodies) b->translate(Vec3(random.range(-0.5f, 0.5f), 0, random.range(-0.5f, 0.5f)));
        // Every few steps a body collider and a pick-up leave the test and come back, which moves them
        // to the end of the order (and, in the physics' own list, moves another collider into their place).
        if (frame % 4 == 1) {
            Collider* pickUp =
                statics[static_cast<size_t>(random.range(0, static_cast<int>(statics.size())))];
            Collider* own = bodies[static_cast<size_t>(random.range(0, static_cast<int>(bodies.size())))]
                                ->getComponent<Collider>();
            for (Collider* c : {pickUp, own}) {
                c->setEnabled(false);
                joined.erase(std::find(joined.begin(), joined.end(), c));
                for (auto it = overlapping.begin(); it != overlapping.end();)
                    it = it->first == c || it->second == c ? overlapping.erase(it) : std::next(it);
            }
            for (Collider* c : {own, pickUp}) {
                c->setEnabled(true);
                joined.push_back(c);
            }
        }
        log.clear();
        engine.frame(kStep);

        std::set<std::pair<Collider*, Collider*>> now;
        std::vector<Told> expected;
        std::vector<Body*> bodyOf;
        std::vector<CollisionShape> shapes;
        for (Collider* c : joined) {
            bodyOf.push_back(Physics::findBody(c->object()));
            shapes.push_back(c->worldShape());
        }
        for (size_t i = 0; i < joined.size(); ++i)
            for (size_t j = i + 1; j < joined.size(); ++j) {
                Collider* a = joined[i];
                Collider* b = joined[j];
                if (!(a->trigger || b->trigger) || !(bodyOf[i] || bodyOf[j]) || bodyOf[i] == bodyOf[j])
                    continue;
                if (!overlaps(shapes[i], shapes[j])) continue;
                now.insert({a, b});
                if (overlapping.count({a, b})) continue;
                expected.emplace_back(owner(a), b);
                expected.emplace_back(owner(b), a);
            }
        overlapping = now;
        mostAtOnce = std::max(mostAtOnce, now.size());
        ASSERT_EQ(log, expected) << "frame " << frame;
        entries += expected.size();
    }
    // The crowd really is one: many pairs at once, and many new ones in every step.
    EXPECT_GT(mostAtOnce, 200u);
    EXPECT_GT(entries, 40u * 20u);
}
