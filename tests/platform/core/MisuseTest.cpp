// Misuse of the engine says what is wrong instead of crashing: parenting an object under itself or its
// own child (which recursed without end), using destroyed objects as parents, following a reference
// to nothing. A debug build (the sanitizer build) stops at the call with the message; a release build
// logs it once, refuses the call and goes on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

using namespace platform;

namespace {

// A small hierarchy: Root > Middle > Leaf, and a second root Other.
struct Tree {
    Engine engine;
    Object& root = engine.createObject("Root");
    Object& middle = engine.createObject("Middle", &root);
    Object& leaf = engine.createObject("Leaf", &middle);
    Object& other = engine.createObject("Other");
};

struct Misuse {
    const char* what;
    std::function<void(Tree&)> call;
    const char* says;
    std::function<void(Tree&)> afterwards;  // in a release build: what the refused call left
};

}  // namespace

TEST(EngineMisuseDeathTest, IsSaidAndRefusedInsteadOfCrashing) {
    const Misuse misuses[] = {
        {"parented under its own grandchild", [](Tree& t) { t.root.setParent(&t.leaf); },
         "an object cannot be parented under itself or its own child",
         [](Tree& t) {
             EXPECT_EQ(t.root.parent(), nullptr);
             EXPECT_EQ(t.leaf.parent(), &t.middle);
             EXPECT_EQ(t.root.position(), Vec3(0));  // the chain still ends
         }},
        {"parented under itself", [](Tree& t) { t.middle.setParent(&t.middle); },
         "an object cannot be parented under itself", [](Tree& t) { EXPECT_EQ(t.middle.parent(), &t.root); }},
        {"parented under a destroyed object",
         [](Tree& t) {
             t.engine.destroy(t.other);
             t.leaf.setParent(&t.other);
         },
         "the new parent is destroyed", [](Tree& t) { EXPECT_EQ(t.leaf.parent(), &t.middle); }},
        {"a destroyed object parented",
         [](Tree& t) {
             t.engine.destroy(t.leaf);
             t.leaf.setParent(&t.other);
         },
         "the object is destroyed", [](Tree& t) { EXPECT_EQ(t.other.childCount(), 0u); }},
        {"created under a destroyed parent",
         [](Tree& t) {
             t.engine.destroy(t.other);
             t.engine.createObject("Orphan", &t.other);
         },
         "which is destroyed: it is made a root object instead",
         [](Tree& t) {
             t.engine.frame(0.02);  // the parent's memory goes; the orphan must not point at it
             Object* orphan = t.engine.find("Orphan");
             ASSERT_NE(orphan, nullptr);
             EXPECT_EQ(orphan->parent(), nullptr);
         }},
    };
    Log::setQuiet(true);
    for (const Misuse& m : misuses) {
        SCOPED_TRACE(m.what);
        Tree tree;
        tree.engine.trace().setKeepInMemory(true);
        EXPECT_DEBUG_DEATH(m.call(tree), m.says);
#ifdef NDEBUG
        m.afterwards(tree);
        int said = 0;
        for (const TraceEvent& e : tree.engine.trace().events())
            said += e.kind == "log" && e.data["line"].get<std::string>().find(m.says) != std::string::npos;
        EXPECT_EQ(said, 1);
        m.call(tree);  // once is enough: the same misuse again is not logged again
        said = 0;
        for (const TraceEvent& e : tree.engine.trace().events()) said += e.kind == "log";
        EXPECT_EQ(said, 1);
#endif
    }
    Log::setQuiet(false);
}

// A reference followed to nothing has no way on: every build says which and stops.
TEST(EngineMisuseDeathTest, AReferenceFollowedToNothingSaysSoAndStops) {
    Engine engine;
    Object& gone = engine.createObject("Gone");
    ObjectRef stale(gone);
    engine.destroy(gone);
    ObjectRef never;
    EXPECT_DEATH(stale->setActive(true), "a reference to an object that has been destroyed was followed");
    EXPECT_DEATH((*never).setActive(true), "a reference to an object that was never set was followed");
}
