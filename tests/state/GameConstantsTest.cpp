// The shared state record: a spot check of its tables and constants against the game's tuning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Trace.h"
#include "state/GameConstants.h"

namespace {
// One expected row of the tuning tables. The health and torch tables hold the same number for a
// level, so a single field is checked against both.
struct LevelRow {
    int level;
    int fullHealthAndFuel;
    int killQuota;
    const char* objective1;
    const char* objective2;
};
}  // namespace

TEST(GameConstantsTest, PerLevelTablesSpotCheck) {
    // A sample of levels, with the highest index included. The health figures follow the step rule
    // checked further down: level 3 is 100 + 20 + 30 + 20 = 170, and level 29 is 100 + 15 * 20 +
    // 14 * 30 = 820.
    const LevelRow rows[] = {
        {0, 100, 1, "attack from Mummies.", "the Coins."},
        {3, 170, 3, "attack from Mummies & Witch.", "the Gems,Coins & Key."},
        {4, 200, 9, "attack from Mummies & Witches.", "the Gems & Coins."},
        {7, 270, 7, "attack from Mummies,Witches & Creatures.", "the Gems,Coins & Mask."},
        {13, 420, 7, "attack from Mummies,Witches & Creatures.", "the Gems & Coins."},
        {14, 450, 1, "attack from Mummies,Witches & Creatures.", "the Gems,Coins & Scroll."},
        {15, 470, 4, "attack from Mummies,Witches & Creatures.", "the Gems & Coins."},
        {19, 570, 6, "attack from Mummies,Witches & Creatures.", "the Gems,Coins & Treasure Chest."},
        {22, 650, 12, "attack from Mummies,Witches & Creatures.", "the Gems & Coins."},
        {24, 700, 8, "attack from Mummies,Witches & Creatures.", "the Gems,Coins,Key & Scroll."},
        {29, 820, 9, "attack from Mummies,Witches & Creatures.",
         "the Gems,Coins,Key,Scroll,Mask & Treasure Chest."},
    };
    for (const auto& r : rows) {
        // Adds the level to each failure message inside the loop, since the rows share the same
        // expectations.
        SCOPED_TRACE("level " + std::to_string(r.level));
        EXPECT_EQ(GameConstants::playerHealthInEachLevel[r.level], r.fullHealthAndFuel);
        EXPECT_EQ(GameConstants::playerTorchInEachLevel[r.level], r.fullHealthAndFuel);
        EXPECT_EQ(GameConstants::totalEnemiesKillInEachLevel[r.level], r.killQuota);
        EXPECT_STREQ(GameConstants::Objective_Texts[r.level][0], "the Chest.");
        EXPECT_STREQ(GameConstants::Objective_Texts[r.level][1], r.objective1);
        EXPECT_STREQ(GameConstants::Objective_Texts[r.level][2], r.objective2);
    }
    // 100 at level 0, then alternately +20 and +30.
    for (int level = 1; level < 30; ++level)
        EXPECT_EQ(
            GameConstants::playerHealthInEachLevel[level] - GameConstants::playerHealthInEachLevel[level - 1],
            level % 2 ? 20 : 30);
    // The constant is the highest level index, not the number of levels: 29 + 1 matches a table of
    // 30 entries, levels 0 to 29.
    EXPECT_EQ(GameConstants::Total_Levels_In_Game + 1,
              static_cast<int>(GameConstants::playerHealthInEachLevel.size()));
    // Both tables are indexed by the same level number, so a level added to one needs an entry in
    // the other.
    EXPECT_EQ(GameConstants::Objective_Texts.size(), GameConstants::totalEnemiesKillInEachLevel.size());
}

TEST(GameConstantsTest, ObjectiveTextsMentionOneWitchOnlyOnLevelThree) {
    for (int level = 0; level < 30; ++level) {
        const std::string line = GameConstants::Objective_Texts[level][1];
        // The full stop matters: "Witches." does not contain "Witch.", so the plural lines do not
        // match. Comparing with level == 3 checks both that the text is there on level 3 and that
        // it is absent elsewhere.
        EXPECT_EQ(line.find("Witch.") != std::string::npos, level == 3) << "level " << level;
        EXPECT_STREQ(GameConstants::Objective_Texts[level][0], "the Chest.") << "level " << level;
    }
}

TEST(GameConstantsTest, StoreTablesAndNamedConstants) {
    using G = GameConstants;
    // The parentheses around each array keep its commas from being read as separate macro
    // arguments.
    EXPECT_EQ(G::weaponPowers, (std::array<int, 3>{10, 20, 50}));
    EXPECT_EQ(G::Required_Coins_For_Fuel_Percent, (std::array<int, 3>{500, 900, 1200}));
    EXPECT_EQ(G::Required_Coins_For_Health_Percent, (std::array<int, 3>{500, 900, 1200}));
    EXPECT_EQ(G::Required_Gems_For_Invisible_Power, (std::array<int, 3>{3, 5, 8}));
    EXPECT_EQ(G::Required_Gems_For_Weapon, (std::array<int, 3>{5, 50, 300}));
    EXPECT_EQ(G::Get_Fuel_On_Coins, (std::array<int, 3>{33, 66, 100}));
    EXPECT_EQ(G::Get_Health_On_Coins, (std::array<int, 3>{33, 66, 100}));
    EXPECT_EQ(G::Get_Invisible_Power_On_Gems, (std::array<int, 3>{20, 30, 60}));
    EXPECT_EQ(G::Total_Levels_In_Game, 29);
    EXPECT_EQ(G::Enemey_Green_Ball_Power, 20);
    EXPECT_EQ(G::Weapon_Introduced_Level, 3);
    EXPECT_EQ(G::Default_Coins_In_Hand, 1000);
    EXPECT_EQ(G::Default_Gems_In_Hand, 4);
    EXPECT_EQ(G::Default_Gems_In_Coins_Rate, 100);
    EXPECT_EQ(G::Default_Invisible_Power_Time, 60);
    // The four level states are compared as one group, because their numbers must stay distinct.
    // The -1 used for no level in progress lies outside them.
    EXPECT_EQ((std::array<int, 4>{G::Level_Play, G::Level_Paused, G::Level_Failed, G::Level_Success}),
              (std::array<int, 4>{0, 1, 2, 3}));
    // These strings are the names under which scenes are registered and loaded, so a changed
    // spelling breaks the lookup.
    EXPECT_STREQ(G::PlugIn_Screen, "PlugIn");
    EXPECT_STREQ(G::Loading_Screen, "Loading");
    EXPECT_STREQ(G::Home_Screen, "MainMenu");
    EXPECT_STREQ(G::Game_Play_Screen, "Level_Size_Test");
    // Searching backwards from position 0 can match only at the very start, so a URL with the
    // prefix further along would fail.
    for (const char* url : {G::More_Game_URL, G::Rate_Us_URL, G::Privacy_Policy_URL})
        EXPECT_EQ(std::string(url).rfind("https://", 0), 0u) << url;
}

TEST(GameConstantsTest, StartValues) {
    // Three fields are moved off their start values first; otherwise the checks on them could pass
    // without the restore doing anything.
    GameConstants::currentWeapon = 2;
    GameConstants::Current_Scene = "MainMenu";
    GameConstants::unlockedWeapons[1] = true;
    GameConstants::restoreStartValues();
    EXPECT_EQ(GameConstants::currentWeapon, -1);  // bare hands
    // The start value is 0, the same number as Level_Play, and not the -1 that start-up sets
    // later.
    EXPECT_EQ(GameConstants::currentGameState, 0);
    EXPECT_EQ(GameConstants::currentCoinsInHand, 0);
    EXPECT_EQ(GameConstants::unlockedWeapons, (std::array<bool, 3>{false, false, false}));
    EXPECT_TRUE(GameConstants::Current_Scene.empty());
}

TEST(GameConstantsTest, WatchedFieldsReportTheirChanges) {
    platform::Trace trace;
    trace.setKeepInMemory(true);
    // The fields are static and may hold values from an earlier test, so they are reset before the
    // watch begins to give a known baseline.
    GameConstants::restoreStartValues();
    GameConstants::watchInTrace(trace);
    // Drops whatever was recorded while the watches were set up, leaving just the changes made
    // below.
    trace.clear();
    GameConstants::currentGameState = -1;
    GameConstants::unlockedWeapons[2] = true;
    // The assignments above are plain writes to static fields; this call is what compares the
    // watched fields and records the differences.
    trace.checkWatches();
    std::vector<std::string> changed;
    for (const auto& e : trace.events())
        if (e.kind == "watch")
            changed.push_back(e.data["name"].get<std::string>() + "=" + e.data["value"].dump());
    // An array is reported whole, even though one element changed. The exact list also shows that
    // the untouched watched fields stay silent and that the order is fixed.
    EXPECT_EQ(changed, (std::vector<std::string>{"GameConstants.currentGameState=-1",
                                                 "GameConstants.unlockedWeapons=[false,false,true]"}));
    GameConstants::restoreStartValues();
}
