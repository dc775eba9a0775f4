// Level files: the test level reads with its defaults and coffin membership, and every fault of a bad
// file is answered with the place in the file and what is wrong.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelFile.h"

using nlohmann::json;

namespace {

// Feeds level documents to the reader as parsed JSON, as text and as files, then checks either the
// level that comes back or the LevelProblem filled in on refusal. Each fault case starts from
// minimalLevel and changes a single place, so the reported fault can only come from that change.
// This works only while minimalLevel itself is accepted, so a new required field has to be added
// there too. The test level's path starts from the source folder, which makes it independent of
// the working directory.
const std::string kTestLevel = std::string(TT_SOURCE_DIR) + "/content/levels/level-test.json";

// The smallest level that has one of everything.
json minimalLevel() {
    // The values depend on one another. The floor box is centred at -0.1 and is 0.2 high, so its
    // top is at -0.1 + 0.1 = 0, the floor height. It reaches from -5 to 5 in x and z, so every
    // position below lies on it. The enemy's route needs waypoint "a", while coffin "c" starts
    // empty so that a case can put the enemy into it.
    return json::parse(R"({
      "name": "t",
      "floor": [{"center": [0, -0.1, 0], "size": [10, 0.2, 10]}],
      "start": {"position": [0, 0, 0]},
      "waypoints": [{"name": "a", "position": [1, 0, 1]}],
      "enemies": [{"kind": "mummy", "health": 10, "position": [1, 0, 1], "waypoints": ["a"]}],
      "coffins": [{"name": "c", "position": [2, 0, 2], "upright": true}],
      "chest": {"position": [0, 0, 3], "coins": 5, "gems": 2},
      "pickUps": [{"tag": "Potion", "name": "Potion-050", "position": [1, 0, 0]}],
      "merchants": [{"position": [-1, 0, 0]}]
    })");
}

// One row of the fault table: a change to the document and the answer expected. A wrong value is
// reported at the value, but a missing field at the object that lacks it: removing
// /enemies/0/health expects enemies[0], and removing the top-level /chest expects an empty path.
struct BadCase {
    const char* what;  // the change, as a JSON pointer and a value; "-" removes the field
    // May also name something not there yet: /helth adds a field, and /waypoints/1 adds a second
    // element to a list of one.
    const char* pointer;
    // Parsed as JSON, so a string value needs its own quotes inside the C++ literal.
    const char* value;
    // Written with dots and brackets, as in pickUps[0].tag, unlike the slashes of the pointer.
    const char* path;  // where the message must point
    const char* says;  // and a part of what it must say
};

// Adds no state of its own; it only ties the table's rows to the test body, which runs once for
// each row.
class BadLevelFile : public testing::TestWithParam<BadCase> {};

TEST_P(BadLevelFile, NamesThePlaceAndTheFault) {
    const BadCase& c = GetParam();
    json doc = minimalLevel();
    const json::json_pointer at(c.pointer);
    // Removal goes through the parent: for /enemies/0/health it erases the key health from
    // /enemies/0. The key is a string, so this removes fields of objects, not elements of arrays.
    if (std::string(c.value) == "-")
        doc[at.parent_pointer()].erase(at.back());
    else
        doc[at] = json::parse(c.value);
    LevelProblem problem;
    EXPECT_FALSE(LevelFile::parse(doc, "bad.json", problem)) << c.what;
    EXPECT_EQ(problem.file, "bad.json");
    // The place must match exactly, while the wording is checked only in part, so a message can be
    // extended without touching the table.
    EXPECT_EQ(problem.path, c.path) << c.what << ": " << problem.message();
    EXPECT_NE(problem.what.find(c.says), std::string::npos) << c.what << ": " << problem.message();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Faults, BadLevelFile, testing::Values(
    BadCase{"misspelt field", "/helth", "1", "helth", "unknown field"},
    BadCase{"no name", "/name", "-", "", "missing field 'name'"},
    BadCase{"unknown pick-up tag", "/pickUps/0/tag", R"("Potions")", "pickUps[0].tag", "unknown pick-up tag \"Potions\""},
    BadCase{"two-digit amount", "/pickUps/0/name", R"("Potion-50")", "pickUps[0].name", "last three characters, all digits"},
    BadCase{"amount with a letter", "/pickUps/0/name", R"("BerserkerDoll-01x")", "pickUps[0].name", "all digits"},
    BadCase{"waypoint that names nothing", "/enemies/0/waypoints/0", R"("b")", "enemies[0].waypoints[0]", "\"b\" names no waypoint"},
    BadCase{"unknown enemy kind", "/enemies/0/kind", R"("vampire")", "enemies[0].kind", "unknown kind \"vampire\""},
    BadCase{"enemy without health", "/enemies/0/health", "-", "enemies[0]", "missing field 'health'"},
    BadCase{"fractional health", "/enemies/0/health", "2.5", "enemies[0].health", "whole number"},
    BadCase{"coffin that names nothing", "/enemies/0/coffin", R"("d")", "enemies[0].coffin", "\"d\" names no coffin"},
    BadCase{"coffin enemy with a route", "/enemies/0/coffin", R"("c")", "enemies[0].waypoints", "in a coffin has no waypoints"},
    BadCase{"unknown treasure item", "/chest/extraItems", R"(["Crown"])", "chest.extraItems[0]", "unknown treasure item"},
    BadCase{"negative coins", "/chest/coins", "-1", "chest.coins", "outside 0 .. 1000"},
    BadCase{"no chest", "/chest", "-", "", "missing field 'chest'"},
    BadCase{"flat box", "/floor/0/size/1", "0", "floor[0].size[1]", "greater than 0"},
    BadCase{"floor top off the floor height", "/floor/0/center/1", "0", "floor[0].center", "not at the floor height 0"},
    BadCase{"two numbers for a point", "/start/position", "[0, 0]", "start.position", "three numbers"},
    BadCase{"waypoint off the floor", "/waypoints/0/position", "[50, 0, 0]", "waypoints[0].position", "lies on no floor box"},
    BadCase{"two waypoints of one name", "/waypoints/1", R"({"name": "a", "position": [0, 0, 1]})", "waypoints[1].name", "earlier waypoint"},
    BadCase{"unknown merchant field", "/merchants/0/greeting", R"("hi")", "merchants[0].greeting", "unknown field"},
    BadCase{"coffin without its stance", "/coffins/0/upright", "-", "coffins[0]", "missing field 'upright'"}));
// clang-format on

TEST(LevelFile, TextThatIsNotJsonSaysWhere) {
    LevelProblem problem;
    EXPECT_FALSE(LevelFile::parseText("{ \"name\": ", "broken.json", problem));
    // Text that fails to parse has no fields to point at, so the path stays empty and the message
    // goes straight from the file name to the reason.
    EXPECT_EQ(problem.path, "");
    EXPECT_NE(problem.message().find("broken.json: is not JSON"), std::string::npos) << problem.message();
}

TEST(LevelFile, AFileThatCannotBeUsedIsRefusedWithoutBuilding) {
    platform::Log::setQuiet(true);
    // Messages are compared whole here. The paths are absolute and /dev/zero is a device file, so
    // these cases assume a Unix-like system.
    const struct {
        const char* path;
        const char* message;
    } cases[] = {
        {"/nonexistent/level.json", "/nonexistent/level.json: cannot be read: no such file"},
        {"/dev/zero", "/dev/zero: is not a regular file"},  // endless: never read into memory
        {"/", "/: is a folder, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A new engine for each case, so an object count of 0 shows that this very load created
        // nothing before it gave up.
        platform::Engine engine;
        LevelProblem problem;
        EXPECT_EQ(LevelBuilder::load(engine, c.path, &problem), nullptr);
        EXPECT_EQ(problem.message(), c.message);
        EXPECT_EQ(engine.objectCount(), 0u);
    }
}

TEST(LevelFile, TheTestLevelReadsWithDefaultsAndCoffinMembership) {
    LevelProblem problem;
    auto level = LevelFile::read(kTestLevel, problem);
    ASSERT_TRUE(level) << problem.message();
    // Fatal, since the checks below index up to enemies[2].
    ASSERT_EQ(level->enemies.size(), 3u);
    const LevelEnemy& mummy = level->enemies[0];
    EXPECT_EQ(mummy.kind, EnemyKind::Mummy);
    // The file names waypoints, while the level read from it holds their indexes, in route order.
    EXPECT_EQ(mummy.waypoints, (std::vector<int>{0, 1}));
    EXPECT_EQ(mummy.disappearCount, 3);
    EXPECT_EQ(level->enemies[1].name, "Hag");
    // The jackal waits in the coffin, where the coffin stands, and the coffin knows it.
    const LevelEnemy& jackal = level->enemies[2];
    // The link is kept in both directions as indexes: enemy 2 stores coffin 0, and coffin 0 lists
    // enemy 2. Reordering either list would break both ends.
    EXPECT_EQ(jackal.coffin, 0);
    EXPECT_EQ(jackal.at.position, level->coffins[0].at.position);
    EXPECT_EQ(level->coffins[0].enemies, std::vector<int>{2});
    EXPECT_TRUE(level->coffins[0].exists);
    EXPECT_EQ(level->chest.coins, 5);
    EXPECT_EQ(level->chest.gems, 2);
    ASSERT_EQ(level->pickUps.size(), 3u);
    EXPECT_EQ(level->pickUps[1].name, "TorchPickUp-025");
    EXPECT_EQ(level->merchants[0].name, "Merchant");
}

TEST(LevelFile, NamesWithoutAnAmountAndDefaultNamesAreAccepted) {
    json doc = minimalLevel();
    // Replaces the whole list: the first entry has no name and takes its tag as one, the second
    // has a name that does not end in three digits. Such an ending is refused for a potion, as the
    // Potion-50 case shows, but accepted for a coin.
    doc["pickUps"] = json::parse(R"([{"tag": "Potion", "position": [1, 0, 0]},
                                     {"tag": "Coin", "name": "Coin-x", "position": [1, 0, 0]}])");
    LevelProblem problem;
    auto level = LevelFile::parse(doc, "ok.json", problem);
    ASSERT_TRUE(level) << problem.message();
    EXPECT_EQ(level->pickUps[0].name, "Potion");  // full health
    EXPECT_EQ(level->pickUps[1].name, "Coin-x");  // a coin's name carries nothing
    // The enemy has no name in the document, so it is named after its kind, with a capital: mummy
    // becomes Mummy.
    EXPECT_EQ(level->enemies[0].name, "Mummy");
    EXPECT_EQ(level->merchants[0].name, "Merchant");
}

}  // namespace
