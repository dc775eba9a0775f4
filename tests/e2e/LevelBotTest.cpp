// Every level file there is, played by the bot in the game's own scenes from the objectives dialog to
// the level-complete report, bare-handed with a fresh save: the man on even levels, the woman on odd
// ones. Each level completes within its torch, never fails, and leaves fuel to spare for a player
// slower than the bot. Small rooms show it with what the levels hold only here and there: a witch
// that vanishes when touched, a coffin to open, a merchant in the way, a chest of treasure, and an
// enemy it cannot reach, where it gives up and says so.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/ScriptedRun.h"
#include "bot/LevelBot.h"
#include "e2e/LevelRoute.h"

namespace e2e {
namespace {

// The bot may burn at most this part of the level's torch: a person who plays it for the first time
// is slower, and needs the rest.
constexpr double kMostOfTheTorchTheBotMayUse = 0.75;

// Game seconds of play after which a run is cut off, far beyond any level's torch.
constexpr double kCutOff = 1200;

std::vector<int> levelsWithFiles() {
    std::vector<int> levels;
    for (int n = 0; n <= GameConstants::Total_Levels_In_Game; ++n)
        if (std::ifstream(LevelBuilder::levelPath(n))) levels.push_back(n);
    return levels;
}

// The bot's run of a level exactly as `torchtomb --headless --level N --explorer E --bot SKILL [--seed S]`
// plays it: the same scripted run, start, frame time and seed, so a level the test proves is proven from
// the command line too.
class BotRun {
  public:
    BotRun(int level, int explorer, const std::string& skill = "expert", std::optional<uint32_t> seed = {})
        : run_(app::ScriptedRun::levelScenario(level, explorer, app::ScriptedRun::kBotTimeLimit),
               options(skill, seed)) {
        Log::setQuiet(true);
        run_.playHeadless();
    }
    ~BotRun() { GameConstants::restoreStartValues(); }
    const LevelBot& bot() { return *run_.bot(); }

  private:
    static app::ScriptedRun::Options options(const std::string& skill, std::optional<uint32_t> seed) {
        GameConstants::restoreStartValues();
        app::ScriptedRun::Options o;
        o.bot = true;
        o.botSkill = skill;
        o.seed = seed;
        return o;
    }
    app::ScriptedRun run_;
};

class LevelBotPlays : public testing::TestWithParam<int> {};

TEST_P(LevelBotPlays, TheLevelCompletesWithinItsTorchWithFuelToSpare) {
    const int level = GetParam();
    const int explorer = level % 2;
    BotRun run(level, explorer);
    const LevelBot& bot = run.bot();

    const int fuel = GameConstants::playerTorchInEachLevel[static_cast<size_t>(level)];
    std::printf("%s\n", bot.summary().c_str());
    ASSERT_EQ(bot.outcome(), LevelBot::Outcome::Complete) << bot.failure();
    EXPECT_EQ(LevelStage::gameEvents("ShowLevelCompleteDialog"), 1);
    EXPECT_EQ(LevelStage::gameEvents("ShowLevelFailedDialog"), 0);
    EXPECT_EQ(LevelStage::gameEvents("PauseGame"), 0) << "the bot never pauses";
    EXPECT_GT(bot.healthLeft(), 0);
    EXPECT_GT(bot.fuelLeft(), 0);
    // Burnt while playing, pick-ups taken into account: the full torch, plus what they added, minus
    // what is left.
    const double played = bot.endedAt() - bot.startedAt();
    EXPECT_LE(played, fuel * kMostOfTheTorchTheBotMayUse)
        << "the bot took " << played << " s of a " << fuel << " s torch";
}

// The program's own bot run (`torchtomb --headless --level N --explorer E --bot`) starts the level the
// same way, frame for frame, so it ends exactly as the test's does: a run that differs by a single
// frame at the start plays out differently, and a level could pass here and be given up there.
struct ProgramBotCase {
    int level;
    int explorer;
    const char* skill;  // "" for a bare --bot
    int seed;           // -1: none given
};

class LevelBotAsTheProgramPlaysIt : public testing::TestWithParam<ProgramBotCase> {};

TEST_P(LevelBotAsTheProgramPlaysIt, EndsWithTheSameSummary) {
    const auto [level, explorer, skill, seed] = GetParam();
    std::string programSays;
    {
        // From a fresh game, as the test's own stage is, and leaving the tests' shared save folder alone.
        const std::string command = std::string("env -u TORCHTOMB_SAVE_DIR '") + TT_TORCHTOMB_BINARY +
                                    "' --headless --bot " + skill + " --level " + std::to_string(level) +
                                    " --explorer " + std::to_string(explorer) +
                                    (seed >= 0 ? " --seed " + std::to_string(seed) : "") + " 2>/dev/null";
        FILE* out = popen(command.c_str(), "r");
        ASSERT_TRUE(out);
        char line[1024];
        while (std::fgets(line, sizeof line, out))
            if (std::string(line).rfind("bot: ", 0) == 0) programSays = std::string(line + 5);
        pclose(out);
        if (!programSays.empty() && programSays.back() == '\n') programSays.pop_back();
    }
    BotRun run(level, explorer, skill[0] ? skill : "expert",
               seed >= 0 ? std::optional<uint32_t>(seed) : std::nullopt);
    EXPECT_EQ(programSays, run.bot().summary());
    EXPECT_EQ(run.bot().skill().name, skill[0] ? skill : "expert");
}

// Level 26 with both explorers is the one that once played out differently; level 1 stands for the rest. The
// novice's misjudgements come from the seed: the same seed, the same run.
INSTANTIATE_TEST_SUITE_P(Levels, LevelBotAsTheProgramPlaysIt,
                         testing::Values(ProgramBotCase{26, 0, "", -1}, ProgramBotCase{26, 1, "", -1},
                                         ProgramBotCase{1, 1, "expert", 5},
                                         ProgramBotCase{3, 0, "novice", 7}),
                         [](const testing::TestParamInfo<ProgramBotCase>& info) {
                             return "Level" + std::to_string(info.param.level) + "Explorer" +
                                    std::to_string(info.param.explorer) +
                                    (info.param.skill[0] ? std::string(info.param.skill) : "") +
                                    (info.param.seed >= 0 ? "Seed" + std::to_string(info.param.seed) : "");
                         });

// The novice plays the first level as a newcomer does: it still wins, later than the expert and with
// its own misjudgements for each seed; the same seed plays the same run.
TEST(LevelBotNovice, WinsTheFirstLevelLaterThanTheExpertInItsOwnWayPerSeed) {
    double expert = 0;
    {
        BotRun run(0, 0, "expert", 1);
        ASSERT_EQ(run.bot().outcome(), LevelBot::Outcome::Complete) << run.bot().failure();
        expert = run.bot().endedAt() - run.bot().startedAt();
    }
    std::vector<std::string> summaries;
    for (uint32_t seed : {1u, 2u, 1u}) {
        BotRun run(0, 0, "novice", seed);
        const LevelBot& bot = run.bot();
        std::printf("novice, seed %u: %s\n", seed, bot.summary().c_str());
        EXPECT_EQ(bot.outcome(), LevelBot::Outcome::Complete) << bot.failure();
        EXPECT_GT(bot.endedAt() - bot.startedAt(), expert) << "seed " << seed;
        summaries.push_back(bot.summary());
    }
    EXPECT_NE(summaries[0], summaries[1]) << "another seed, other misjudgements";
    EXPECT_EQ(summaries[0], summaries[2]) << "the same seed, the same run";
}

// A walled room 16 m square, the explorer at its south end, the chest at its north end; each case
// adds its enemies, coffins, merchants and the chest's hold.
std::string room(const std::string& name, const std::string& rest) {
    return R"({"name": ")" + name + R"(",
  "floor": [{"center": [0, -0.1, 0], "size": [16, 0.2, 16]}],
  "walls": [{"center": [0, 1.2, 8.25], "size": [17, 2.4, 0.5]}, {"center": [0, 1.2, -8.25], "size": [17, 2.4, 0.5]},
            {"center": [8.25, 1.2, 0], "size": [0.5, 2.4, 16]}, {"center": [-8.25, 1.2, 0], "size": [0.5, 2.4, 16]},
            {"center": [-5, 1.2, 4], "size": [6, 2.4, 0.5]}, {"center": [-2.25, 1.2, 6], "size": [0.5, 2.4, 4]}],
  "start": {"position": [0, 0, -6], "facing": 0},
  "waypoints": [{"name": "West", "position": [-5, 0, 0]}, {"name": "East", "position": [5, 0, 0]}],
)" + rest + "}";
}

struct RoomCase {
    const char* name;
    int level;  // whose tables (kill quota, health, fuel) the room is played with
    const char* rest;
    LevelBot::Outcome outcome;
    const char* failureMentions;  // in the failure message, or ""
    const char* falls;            // an enemy that must fall, or ""
    const char* spared;           // an enemy that must not fall, or ""
    const char* pickedUp;         // a pick-up tag that must be taken, or ""
    const char* event;            // a game event that must happen, or ""
};

class LevelBotRooms : public testing::TestWithParam<RoomCase> {};

TEST_P(LevelBotRooms, PlaysTheRoomToItsEnd) {
    const RoomCase& c = GetParam();
    const std::string file = testing::TempDir() + "bot_room_" + c.name + ".json";
    std::ofstream(file) << room(c.name, c.rest);
    GameStage game(c.level, 0);
    GameplayScene::useLevelFile(file);
    LevelBot bot(game.engine);
    while (game.engine.time().time() < kCutOff && bot.betweenFrames()) game.runner.step();
    GameplayScene::useLevelFiles();

    std::printf("%s: %s\n", c.name, bot.summary().c_str());
    EXPECT_EQ(bot.outcome(), c.outcome) << bot.summary();
    if (c.failureMentions[0]) {
        EXPECT_NE(bot.failure().find(c.failureMentions), std::string::npos) << bot.failure();
    }
    EXPECT_EQ(LevelStage::gameEvents("PauseGame"), 0);
    EXPECT_EQ(LevelStage::gameEvents("ShowLevelFailedDialog"), 0);
    EXPECT_EQ(LevelStage::gameEvents("StorePurchase"), 0) << "nothing is bought";
    if (c.falls[0]) {
        EXPECT_EQ(LevelStage::count("enemy", "object", c.falls), 2) << c.falls << " falls and goes";
    }
    if (c.spared[0]) {
        EXPECT_EQ(LevelStage::count("enemy", "object", c.spared), 0) << c.spared << " is left alone";
    }
    if (c.pickedUp[0]) {
        EXPECT_GE(LevelStage::count("game", "tag", c.pickedUp), 1) << c.pickedUp;
    }
    if (c.event[0]) {
        EXPECT_GE(LevelStage::gameEvents(c.event), 1) << c.event;
    }
}

const RoomCase kRooms[] = {
    // Touched outside a combo she vanishes and comes back three metres off; struck, she falls.
    {"Hag", 0,
     R"("enemies": [{"kind": "witch", "name": "Hag", "position": [-5, 0, 0], "health": 20, "waypoints": ["West", "East"]}],
  "chest": {"position": [4, 0, 5], "coins": 2})",
     LevelBot::Outcome::Complete, "", "Hag", "", "Coin", ""},
    // The only enemies wait in coffins: one is opened, the other (beside the chest) is kept off.
    {"Coffins", 0,
     R"("enemies": [{"kind": "jackal", "name": "Jackal", "coffin": "Coffin-West", "health": 20, "tracking": true},
              {"kind": "mummy", "name": "Watcher", "coffin": "Coffin-Chest", "health": 20, "tracking": true}],
  "coffins": [{"name": "Coffin-West", "position": [-6.5, 0, -5], "facing": 90, "upright": true},
              {"name": "Coffin-Chest", "position": [6.5, 0, 5], "facing": 270, "upright": true}],
  "chest": {"position": [4, 0, 5], "coins": 2})",
     LevelBot::Outcome::Complete, "", "Jackal", "Watcher", "Coin", ""},
    // The merchant stands where the explorer starts: his store opens and is closed again.
    {"Merchant", 0,
     R"("enemies": [{"kind": "mummy", "name": "Mummy", "position": [0, 0, 0], "health": 20, "waypoints": ["West", "East"]}],
  "merchants": [{"position": [0, 0, -6], "facing": 180}],
  "chest": {"position": [4, 0, 5], "coins": 1})",
     LevelBot::Outcome::Complete, "", "Mummy", "", "Coin", "ShowStoreDialog"},
    // Two kills open a chest of treasure; a golem drops a mask of its own when its body goes.
    {"Treasure", 1,
     R"("enemies": [{"kind": "golem", "name": "Golem", "position": [5, 0, 0], "health": 30, "waypoints": ["East", "West"],
               "extraItems": ["Mask"]},
              {"kind": "mummy", "name": "Mummy", "position": [-5, 0, 0], "health": 20, "waypoints": ["West", "East"]}],
  "chest": {"position": [4, 0, 5], "coins": 3, "extraItems": ["Key", "Scroll"]})",
     LevelBot::Outcome::Complete, "", "Golem", "", "Mask", "ChestOpening"},
    // A golem that takes many blows walks its patrol away from the explorer: it is struck from behind as
    // near as its broad body lets the explorer come, and the long fight counts as progress blow by blow.
    {"Colossus", 0,
     R"("enemies": [{"kind": "golem", "name": "Colossus", "position": [-5, 0, 0], "health": 160, "hittingPower": 1,
               "waypoints": ["East", "West"]}],
  "chest": {"position": [4, 0, 5], "coins": 1})",
     LevelBot::Outcome::Complete, "", "Colossus", "", "Coin", ""},
    // The only enemy stands in the walled-off corner behind the chest: there is no way to it.
    {"Unreachable", 0,
     R"("enemies": [{"kind": "mummy", "name": "Mummy", "position": [-5, 0, 6], "health": 20}],
  "chest": {"position": [4, 0, 5], "coins": 1})",
     LevelBot::Outcome::GaveUp, "1 more kill needed", "", "Mummy", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Rooms, LevelBotRooms, testing::ValuesIn(kRooms),
                         [](const testing::TestParamInfo<RoomCase>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Levels, LevelBotPlays, testing::ValuesIn(levelsWithFiles()),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace e2e
