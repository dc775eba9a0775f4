// Asking an object for a component: the first one, in the order they were added, that is of the type
// asked for or derives from it. Answers are kept per object and type, so these check that a kept
// answer never outlives what it answered: a component added later, a copy of the object, a second base.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"

using namespace platform;

namespace {

// A base of several kinds, as the colliders and the interface controls are.
class Shape : public Component {};
class Round : public ComponentOf<Round, Shape> {};
class Square : public ComponentOf<Square, Shape> {};
class Plain : public ComponentOf<Plain> {};
class Absent : public ComponentOf<Absent> {};

// A component that is also something else (as a panel that receives rewards is): the second base sits
// at another address than the component.
class Listener {
  public:
    virtual ~Listener() = default;
    int heard = 0;
};
class Panel : public ComponentOf<Panel>, public Listener {
  public:
    int padding[4] = {};
};

// Asks for itself and its neighbours while its hooks run.
class Asker : public ComponentOf<Asker> {
  public:
    Asker* selfOnCreate = nullptr;
    Round* roundOnEnable = nullptr;
    void onCreate() override { selfOnCreate = getComponent<Asker>(); }
    void onEnable() override { roundOnEnable = getComponent<Round>(); }
};

}  // namespace

TEST(ComponentLookup, FindsTheFirstComponentOfTheTypeOrDerivedFromIt) {
    Engine engine;
    Object& o = engine.createObject("Stall");
    Plain& plain = o.addComponent<Plain>();
    Square& square = o.addComponent<Square>();
    Round& round = o.addComponent<Round>();
    Panel& panel = o.addComponent<Panel>();
    // Twice each: the second answer is the kept one.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(o.getComponent<Shape>(), &square) << "the first of the two shapes";
        EXPECT_EQ(o.getComponent<Round>(), &round);
        EXPECT_EQ(o.getComponent<Square>(), &square);
        EXPECT_EQ(o.getComponent<Component>(), &plain);
        EXPECT_EQ(o.getComponent<Absent>(), nullptr);
        EXPECT_EQ(o.getComponent<Listener>(), static_cast<Listener*>(&panel));
        EXPECT_EQ(o.getComponent<Panel>(), &panel);
    }
    // The same types asked of another object answer for that object.
    Object& other = engine.createObject("Stall");
    Round& otherRound = other.addComponent<Round>();
    EXPECT_EQ(other.getComponent<Shape>(), &otherRound);
    EXPECT_EQ(other.getComponent<Square>(), nullptr);
    EXPECT_EQ(other.getComponent<Listener>(), nullptr);
    EXPECT_EQ(o.getComponent<Shape>(), &square);
}

TEST(ComponentLookup, AComponentAddedLaterIsFoundWhereNoneWasBefore) {
    Engine engine;
    Object& o = engine.createObject("Altar");
    Round& first = o.addComponent<Round>();
    EXPECT_EQ(o.getComponent<Shape>(), &first);
    EXPECT_EQ(o.getComponent<Square>(), nullptr);
    EXPECT_EQ(o.getComponent<Absent>(), nullptr);

    Square& square = o.addComponent<Square>();
    EXPECT_EQ(o.getComponent<Square>(), &square);
    EXPECT_EQ(o.getComponent<Shape>(), &first) << "the earlier shape stays the first";
    EXPECT_EQ(o.getComponent<Absent>(), nullptr);
    o.addComponent<Round>();
    EXPECT_EQ(o.getComponent<Round>(), &first);

    // Hooks of a newly added component already see it and what came before it.
    Asker& asker = o.addComponent<Asker>();
    EXPECT_EQ(asker.selfOnCreate, &asker);
    EXPECT_EQ(asker.roundOnEnable, &first);
    EXPECT_EQ(asker.getComponent<Square>(), &square);
}

TEST(ComponentLookup, ACopyAnswersWithItsOwnComponents) {
    Engine engine;
    Object& mummy = engine.createTemplate("Mummy");
    mummy.addComponent<Plain>();
    Object& bandage = engine.createObject("Bandage", &mummy);
    bandage.addComponent<Square>();
    // The template is asked first, so that it keeps answers, including one for a type it lacks.
    ASSERT_NE(mummy.getComponent<Plain>(), nullptr);
    ASSERT_EQ(mummy.getComponent<Shape>(), nullptr);
    ASSERT_NE(mummy.getComponentInChildren<Shape>(), nullptr);

    std::vector<Object*> copies;
    for (int i = 0; i < 3; ++i)
        copies.push_back(&engine.instantiate(mummy, Vec3(static_cast<float>(i)), identityRotation()));
    for (Object* copy : copies) {
        const Component* own = copy->components().front().get();
        EXPECT_EQ(copy->getComponent<Plain>(), own);
        EXPECT_EQ(copy->getComponent<Shape>(), nullptr);
        EXPECT_EQ(copy->getComponentInChildren<Shape>(), copy->child(0)->components().front().get());
        Round& round = copy->addComponent<Round>();
        EXPECT_EQ(copy->getComponent<Shape>(), &round);
    }
    EXPECT_EQ(mummy.getComponent<Shape>(), nullptr) << "the copies' components are theirs alone";
}
