// The level builder: the copy of the chosen level holds only the chosen explorer active, sits at the
// origin, and the game runs at normal speed again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "state/GameConstants.h"
#include "state/GameTags.h"
#include "state/LevelLoader.h"

using platform::Engine;
using platform::Object;

namespace {

struct Choice {
    int level;
    int player;
};

void PrintTo(const Choice& c, std::ostream* os) {
    *os << "level " << c.level << ", explorer " << c.player;
}

class LevelLoaderTest : public testing::TestWithParam<Choice> {
  protected:
    void SetUp() override { GameConstants::restoreStartValues(); }
    void TearDown() override { GameConstants::restoreStartValues(); }

    // Three small levels, each with its two explorers named "Player" and a chest; the templates stand
    // away from the origin, and both explorers start active, as a level file may leave them.
    std::vector<platform::ObjectRef> levels() {
        std::vector<platform::ObjectRef> out;
        for (int i = 0; i < 3; ++i) {
            Object& level = engine.createTemplate("Level" + std::to_string(i));
            level.setPosition({5.f * static_cast<float>(i + 1), 0, 2});
            engine.createObject("Player", &level).setPosition({1, 0, 0});
            engine.createObject("Player", &level).setPosition({-1, 0, 0});
            engine.createObject("Chest", &level).setTag(tags::Chest);
            out.emplace_back(level);
        }
        return out;
    }

    Engine engine;
};

}  // namespace

TEST_P(LevelLoaderTest, CopiesTheChosenLevelWithOnlyTheChosenExplorerActive) {
    const Choice choice = GetParam();
    GameConstants::currentLevel = choice.level;
    GameConstants::currentPlayer = choice.player;
    engine.time().setTimeScale(0.25f);
    std::vector<platform::ObjectRef> templates = levels();
    Object& loaderObject = engine.createObject("LevelLoader", nullptr, false);
    loaderObject.addComponent<LevelLoader>().levelsArray = templates;
    loaderObject.setActive(true);
    // The copy is made as the loader goes live, so the explorer starts in the first frame.
    EXPECT_NE(engine.find("Player"), nullptr);
    engine.frame(1.0 / 60);

    EXPECT_EQ(engine.time().timeScale(), 1.f);
    Object* copy = nullptr;
    int copies = 0;
    for (Object* root : engine.roots())
        if (root->name().rfind("Level", 0) == 0 && root->name() != "LevelLoader") {
            copy = root;
            ++copies;
        }
    ASSERT_EQ(copies, 1);
    EXPECT_EQ(copy->name(), "Level" + std::to_string(choice.level));
    EXPECT_EQ(copy->position(), platform::Vec3(0, 0, 0));
    EXPECT_EQ(copy->rotation(), platform::identityRotation());

    const size_t chosen = static_cast<size_t>(choice.player), other = 1 - chosen;
    EXPECT_TRUE(copy->child(chosen)->activeInHierarchy());
    EXPECT_FALSE(copy->child(other)->activeSelf());
    EXPECT_TRUE(copy->child(2)->activeInHierarchy());
    // The only "Player" the game finds is the chosen explorer of the copy.
    EXPECT_EQ(engine.find("Player"), copy->child(chosen));
    EXPECT_EQ(engine.findAllTagged(tags::Chest).size(), 1u);
    // The choice was made on the template itself.
    Object& level = *templates[static_cast<size_t>(choice.level)].get();
    EXPECT_TRUE(level.child(chosen)->activeSelf());
    EXPECT_FALSE(level.child(other)->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Table, LevelLoaderTest,
                         testing::Values(Choice{0, 0}, Choice{0, 1}, Choice{2, 1}, Choice{1, 0}),
                         [](const testing::TestParamInfo<Choice>& info) {
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.player == 0 ? "Male" : "Female");
                         });

TEST(LevelLoaderTest, ALevelWithoutATemplateBuildsNothing) {
    GameConstants::restoreStartValues();
    Engine engine;
    Object& level = engine.createTemplate("Level0");
    engine.createObject("Player", &level);
    engine.createObject("Player", &level);
    // Level 1 has an empty entry; -1 and 2 are outside the array.
    for (int current : {1, 2, -1}) {
        SCOPED_TRACE("level " + std::to_string(current));
        GameConstants::currentLevel = current;
        Object& loaderObject = engine.createObject("LevelLoader", nullptr, false);
        loaderObject.addComponent<LevelLoader>().levelsArray = {platform::ObjectRef(level),
                                                                platform::ObjectRef()};
        loaderObject.setActive(true);
        engine.frame(1.0 / 60);
        EXPECT_EQ(engine.find("Player"), nullptr);
    }
    GameConstants::restoreStartValues();
}
