// The synthesised clip bank: every field gets its own audible, bounded clip of a fitting length.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "audio/SoundBank.h"
#include "audio/SoundManager.h"

namespace {
#define TT_FIELD(f) \
    { &SoundManager::f, #f }
const std::pair<SoundManager::Clip SoundManager::*, const char*> kFields[] = {
    TT_FIELD(levelSuccessSound),
    TT_FIELD(levelFailSound),
    TT_FIELD(buttonClickSound),
    TT_FIELD(weaponHitSound1),
    TT_FIELD(weaponHitSound2),
    TT_FIELD(punchHitSound1),
    TT_FIELD(punchHitSound2),
    TT_FIELD(gotHitFemaleSound),
    TT_FIELD(gotHitSound),
    TT_FIELD(maleDeathSound),
    TT_FIELD(femaleDeathSound),
    TT_FIELD(enemyDeathSound01),
    TT_FIELD(enemyDeathSound02),
    TT_FIELD(enemyDeathSound03),
    TT_FIELD(treasureCollectionSound),
    TT_FIELD(footStepSound),
    TT_FIELD(coffinDestroySound),
    TT_FIELD(coffinStandOpenSound),
    TT_FIELD(coffinDownOpenSound),
    TT_FIELD(coinPickSound),
    TT_FIELD(hammerHitSound),
    TT_FIELD(healthItemPickSound),
    TT_FIELD(visibilityPickSound),
    TT_FIELD(itemsDroppedSound),
    TT_FIELD(thunderStormSound),
    TT_FIELD(swordOutSound),
    TT_FIELD(menuPlayerAppearenceSound),
    TT_FIELD(loadingSceneSound),
    TT_FIELD(coinsReducedSound),
    TT_FIELD(coinsDroppingSound),
    TT_FIELD(PickItem01VO),
    TT_FIELD(PickItem02VO),
    TT_FIELD(PickItem03VO),
    TT_FIELD(PlayerHurt01VO),
    TT_FIELD(PlayerHurt02VO),
    TT_FIELD(PlayerHurt03VO),
    TT_FIELD(PlayerHurt04VO),
    TT_FIELD(PlayerIdle01VO),
    TT_FIELD(PlayerIdle02VO),
    TT_FIELD(PlayerIdle03VO),
    TT_FIELD(PickItemFemale01VO),
    TT_FIELD(PickItemFemale02VO),
    TT_FIELD(PickItemFemale03VO),
    TT_FIELD(PlayerHurtFemale01VO),
    TT_FIELD(PlayerHurtFemale02VO),
    TT_FIELD(PlayerHurtFemale03VO),
    TT_FIELD(PlayerHurtFemale04VO),
    TT_FIELD(PlayerIdleFemale01VO),
    TT_FIELD(PlayerIdleFemale02VO),
    TT_FIELD(PlayerIdleFemale03VO),
    TT_FIELD(Merchant01VO),
    TT_FIELD(Merchant02VO),
    TT_FIELD(Merchant03VO),
    TT_FIELD(Merchant04VO),
    TT_FIELD(Merchant05VO),
    TT_FIELD(Enemy01AttackVO),
    TT_FIELD(Enemy02AttackVO),
    TT_FIELD(Enemy03AttackVO),
    TT_FIELD(Enemy04AttackVO),
    TT_FIELD(spiningSound),
    TT_FIELD(spingingFailed1Sound),
    TT_FIELD(spingingFailed2Sound),
    TT_FIELD(spingingSuccess1Sound),
    TT_FIELD(spingingSuccess2Sound),
    TT_FIELD(menuMusic),
    TT_FIELD(gamePlayMusic01),
    TT_FIELD(gamePlayMusic02),
    TT_FIELD(gamePlayMusic03),
    TT_FIELD(otherMenuMusic),
};
#undef TT_FIELD
}  // namespace

TEST(SoundBankTest, EveryClipIsItsOwnAudibleBoundedSound) {
    SoundManager m;
    SoundBank::fill(m);
    std::set<std::string> names;
    std::set<size_t> fingerprints;
    for (const auto& [field, name] : kFields) {
        SCOPED_TRACE(name);
        const platform::ClipRef& clip = m.*field;
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), name);
        names.insert(clip->name());
        const std::string n = name;
        const bool music = n.find("Music") != std::string::npos;
        if (music) {
            EXPECT_GT(clip->length(), 7.f);
            EXPECT_LT(clip->length(), 16.f);
        } else {
            EXPECT_GT(clip->length(), 0.04f);
            EXPECT_LT(clip->length(), n == "spiningSound" ? 4.5f : 3.f);
        }
        float peak = 0;
        double energy = 0;
        for (float v : clip->samples()) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
            energy += static_cast<double>(v) * v;
        }
        EXPECT_LE(peak, 1.f);
        EXPECT_GT(peak, 0.5f);
        EXPECT_GT(std::sqrt(energy / clip->sampleCount()), 0.01);  // not a click in silence
        // Content, not just the name, differs from every other clip.
        size_t fp = clip->sampleCount();
        for (size_t i = 0; i < clip->sampleCount(); i += 97)
            fp = fp * 31 + static_cast<size_t>(std::lround(clip->samples()[i] * 1000));
        EXPECT_TRUE(fingerprints.insert(fp).second);
    }
    EXPECT_EQ(names.size(), std::size(kFields));
}

TEST(SoundBankTest, LoopsJoinWithoutAJump) {
    SoundManager m;
    SoundBank::fill(m);
    for (const platform::ClipRef* clip : {&m.footStepSound, &m.menuMusic, &m.gamePlayMusic01,
                                          &m.gamePlayMusic02, &m.gamePlayMusic03, &m.otherMenuMusic}) {
        const auto& s = (*clip)->samples();
        SCOPED_TRACE((*clip)->name());
        // The step across the seam is an ordinary step of the clip, not a click.
        double mean = 0;
        for (size_t i = 1; i < s.size(); ++i) mean += std::fabs(s[i] - s[i - 1]);
        mean /= static_cast<double>(s.size() - 1);
        EXPECT_LE(std::fabs(s.front() - s.back()), 10 * mean);
    }
}
