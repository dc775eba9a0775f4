// Saved progress: loading the preference store into the shared state, and the write order.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/GameConstants.h"
#include "state/SavedProgress.h"

using platform::Engine;
using platform::Trace;

namespace {
// `paid` and `unlocked` have no defaults of their own on a load, so a case that stores neither key
// expects the 0 that restoreStartValues() left in memory.
struct LoadCase {
    const char* name;
    std::map<std::string, int> stored;
    int coins, gems, paid, unlocked;
    std::array<bool, 3> weapons;
    int logged = 0;  // values outside the game's ranges, each taken at the nearest end and logged
};

// GameConstants is static and outlives each test, so it is reset on both sides: before, so that a
// test starts from known values, and after, so that none leak into later suites.
class SavedProgressTest : public ::testing::Test {
  protected:
    void SetUp() override { GameConstants::restoreStartValues(); }
    void TearDown() override {
        GameConstants::restoreStartValues();
        platform::Log::setQuiet(false);
    }
    // SavedProgress is called without an engine but works on this one's preferences and trace, so
    // it has to be alive during every test, even one that never names it.
    Engine engine;
};
}  // namespace

TEST_F(SavedProgressTest, LoadingRules) {
    const LoadCase cases[] = {
        {"empty store", {}, 1000, 4, 0, 0, {false, false, false}},
        {"weapon 1 only", {{"Weapon1", 1}}, 1000, 4, 0, 0, {false, true, false}},
        {"2 is not owned", {{"Weapon0", 2}, {"Weapon2", 1}}, 1000, 4, 0, 0, {false, false, true}},
        {"all keys",
         {{"CoinsInHand", 250},
          {"GemsInHand", 0},
          {"PaidVisiblePowerTime", 45},
          {"unlockedLevel", 12},
          {"Weapon0", 1}},
         250,
         0,
         45,
         12,
         {true, false, false}},
        // An unlocked level of -7 would lock level 0 too, and a debt cannot be spent from.
        {"below the ranges",
         {{"CoinsInHand", -2147483647},
          {"GemsInHand", -3},
          {"PaidVisiblePowerTime", -20},
          {"unlockedLevel", -7}},
         0,
         0,
         0,
         0,
         {false, false, false},
         4},
        {"past the last level", {{"unlockedLevel", 45}}, 1000, 4, 0, 29, {false, false, false}, 1},
        {"the ends themselves",
         {{"CoinsInHand", 0}, {"unlockedLevel", 29}},
         0,
         4,
         0,
         29,
         {false, false, false},
         0},
    };
    // Quiet mode must not keep log entries out of the trace, because the loop counts them there.
    platform::Log::setQuiet(true);
    engine.trace().setKeepInMemory(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Weapons stay owned across a load, so without this reset weapon 0 from "all keys" would
        // still be owned in "below the ranges", which expects none.
        GameConstants::restoreStartValues();
        // Keys of the previous case have to go too: the coin debt stored in "below the ranges"
        // would otherwise turn the 1000 expected in "past the last level" into 0.
        engine.preferences().deleteAll();
        for (const auto& [key, value] : c.stored) engine.preferences().setInt(key, value);
        // Cleared just before the load, so that only this load's entries are counted. Otherwise
        // the 4 entries of "below the ranges" would make the next case count 5 instead of 1.
        engine.trace().clear();
        SavedProgress::SetGameInitialData();
        int logged = 0;
        // The comparison adds 1 for a log entry and 0 for other kinds. In "below the ranges"
        // coins, gems, paid time and level are each out of range, which gives 4.
        for (const auto& e : engine.trace().events()) logged += e.kind == "log";
        EXPECT_EQ(logged, c.logged);
        EXPECT_EQ(GameConstants::currentCoinsInHand, c.coins);
        EXPECT_EQ(GameConstants::currentGemInHand, c.gems);
        EXPECT_EQ(GameConstants::paidVisiblePowerTime, c.paid);
        EXPECT_EQ(GameConstants::unlockedLevel, c.unlocked);
        EXPECT_EQ(GameConstants::unlockedWeapons, c.weapons);
    }
}

TEST_F(SavedProgressTest, AbsentKeysKeepWhatMemoryHoldsAndOwnedWeaponsStayOwned) {
    // These values differ from the start values (0, 0 and 1000), so a kept value can be told from
    // a reset one.
    GameConstants::paidVisiblePowerTime = 30;
    GameConstants::unlockedLevel = 7;
    GameConstants::currentCoinsInHand = 5;
    GameConstants::unlockedWeapons = {true, false, false};
    SavedProgress::SetGameInitialData();
    EXPECT_EQ(GameConstants::paidVisiblePowerTime, 30);
    EXPECT_EQ(GameConstants::unlockedLevel, 7);
    EXPECT_EQ(GameConstants::currentCoinsInHand, 1000);  // the purses fall back to the defaults instead
    // The store has no Weapon0 key, and its absence does not take the weapon away.
    EXPECT_TRUE(GameConstants::unlockedWeapons[0]);
}

TEST_F(SavedProgressTest, ChangesGoToMemoryThenTheKeysThenOneSave) {
    engine.trace().setKeepInMemory(true);
    // The field already holds 0 after SetUp(), so this also shows that an unchanged value is still
    // written and saved.
    SavedProgress::change(GameConstants::paidVisiblePowerTime, 0, SavedProgress::PaidVisiblePowerTime);
    GameConstants::currentCoinsInHand = 1500;
    GameConstants::currentGemInHand = 9;
    // store() is given values, not fields, so memory is set first by the caller. Passing both
    // purses in one list gives them a single save.
    SavedProgress::store({{SavedProgress::CoinsInHand, GameConstants::currentCoinsInHand},
                          {SavedProgress::GemsInHand, GameConstants::currentGemInHand}});
    SavedProgress::store(SavedProgress::RateUs, 1);

    // Sets and saves go into one list in trace order, so a single comparison checks the order of
    // the writes and the number of saves.
    std::vector<std::string> seen;
    for (const auto& e : engine.trace().events()) {
        if (e.kind == "pref_set")
            seen.push_back(e.data["key"].get<std::string>() + "=" +
                           std::to_string(e.data["value"].get<int>()));
        if (e.kind == "pref_save") seen.push_back("save");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"PaidVisiblePowerTime=0", "save", "CoinsInHand=1500",
                                              "GemsInHand=9", "save", "rateus=1", "save"}));
    EXPECT_EQ(GameConstants::paidVisiblePowerTime, 0);
    // These strings are the names progress is saved under. If one changed, a load would no longer
    // find values stored under the old name.
    EXPECT_EQ(SavedProgress::weaponKey(2), "Weapon2");
    EXPECT_EQ(SavedProgress::UnlockedLevel, std::string("unlockedLevel"));
    EXPECT_EQ(SavedProgress::IsWeaponBuyed, std::string("IsWeaponBuyed"));
}
