// Tags are compile-time values of their names; each engine keeps the names it has met. A tag read from
// text is the same tag as the one the code names, engines do not share names, and two names with the
// same value stop the game wherever the second one reaches an engine.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Engine.h"

using namespace platform;

namespace {

// Two names whose 64-bit hashes are equal (found by a collision search; there are no tags like them).
constexpr Tag kFirstOfPair{"hlfidacpmjmnmien"};
constexpr Tag kSecondOfPair{"hhohmgjlnngicjeg"};
static_assert(kFirstOfPair == kSecondOfPair && kFirstOfPair.name() != kSecondOfPair.name());
// A list of tags defined together catches such a pair before the game is built.
static_assert(!distinctTags({Tag("Crate"), kFirstOfPair, kSecondOfPair}));
static_assert(distinctTags({Tag("Crate"), Tag("Barrel"), kUntagged, kMainCameraTag}));

}  // namespace

TEST(Tags, ATagReadFromTextIsTheTagTheCodeNames) {
    Engine engine;
    constexpr Tag kCrate{"Crate"};
    const std::string text = "Crate";  // as a level file gives it
    Object& crate = engine.createObject("Crate-1");
    crate.setTag(engine.tag(text));
    EXPECT_EQ(engine.tag(text), kCrate);
    EXPECT_EQ(engine.findTagged(kCrate), &crate);
    EXPECT_TRUE(crate.compareTag(kCrate));
    EXPECT_EQ(crate.tag().name(), "Crate");
    // The other way round: the code's tag first, then the same name as text.
    Object& barrel = engine.createObject("Barrel-1");
    barrel.setTag(Tag("Barrel"));
    EXPECT_EQ(engine.findAllTagged(engine.tag(std::string("Barrel"))), std::vector<Object*>{&barrel});
    // Objects start untagged, and an unknown tag finds nothing.
    EXPECT_EQ(engine.createObject("Rock").tag(), kUntagged);
    EXPECT_EQ(engine.findTagged(engine.tag("Nothing")), nullptr);
    EXPECT_TRUE(engine.findAllTagged(Tag("Nothing either")).empty());
}

TEST(Tags, EachEngineKeepsItsOwnNames) {
    // Each engine meets one name of the colliding pair: neither knows the other's, so both go on.
    Engine first;
    Engine second;
    Object& a = first.createObject("A");
    a.setTag(kFirstOfPair);
    Object& b = second.createObject("B");
    b.setTag(kSecondOfPair);
    EXPECT_EQ(first.findTagged(kFirstOfPair), &a);
    EXPECT_EQ(second.findTagged(kSecondOfPair), &b);
    EXPECT_EQ(first.tag("hlfidacpmjmnmien").name(), "hlfidacpmjmnmien");
    // A name one engine made from text lives with that engine; the other one keeps its own copy.
    const Tag fromFirst = first.tag("Lantern");
    const Tag fromSecond = second.tag("Lantern");
    EXPECT_EQ(fromFirst, fromSecond);
    EXPECT_NE(fromFirst.name().data(), fromSecond.name().data());
    EXPECT_EQ(first.findTagged(fromFirst), nullptr);
}

TEST(TagsDeathTest, TwoNamesWithOneValueStopTheGameWithBothNames) {
    struct Case {
        const char* name;
        std::function<void(Engine&)> second;
    };
    const Case cases[] = {
        {"set on an object", [](Engine& e) { e.createObject("Y").setTag(kSecondOfPair); }},
        {"set on a template", [](Engine& e) { e.createTemplate("Y").setTag(kSecondOfPair); }},
        {"found", [](Engine& e) { e.findTagged(kSecondOfPair); }},
        {"found all", [](Engine& e) { e.findAllTagged(kSecondOfPair); }},
        {"read from text", [](Engine& e) { e.tag(std::string("hhohmgjlnngicjeg")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                Engine engine;
                engine.createObject("X").setTag(kFirstOfPair);
                c.second(engine);
            },
            "the tags 'hlfidacpmjmnmien' and 'hhohmgjlnngicjeg' have the same value");
    }
    // The first name met may come from text as well.
    EXPECT_DEATH(
        {
            Engine engine;
            engine.tag("hhohmgjlnngicjeg");
            engine.findTagged(kFirstOfPair);
        },
        "the tags 'hhohmgjlnngicjeg' and 'hlfidacpmjmnmien' have the same value");
}
