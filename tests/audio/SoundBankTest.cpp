// The synthesised clip bank: every field gets its own audible, bounded clip of a fitting length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "audio/SoundBank.h"
#include "audio/SoundClipFields.h"
#include "audio/SoundManager.h"

TEST(SoundBankTest, EveryClipIsItsOwnAudibleBoundedSound) {
    SoundManager m;
    SoundBank::fill(m);
    std::set<std::string> names;
    std::set<size_t> fingerprints;
    for (const auto& [field, name] : kSoundManagerClipFields) {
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
    EXPECT_EQ(names.size(), std::size(kSoundManagerClipFields));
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

// Nobody hears the game (no output device): every clip keeps its name and its exact length, since
// what waits on a sound waits its length, and is silence.
TEST(SoundBankTest, AnUnheardBankHasTheSameClipsInSilence) {
    SoundManager heard, unheard;
    SoundBank::fill(heard);
    SoundBank::fill(unheard, false);
    for (const auto& [field, name] : kSoundManagerClipFields) {
        SCOPED_TRACE(name);
        const platform::ClipRef& loud = heard.*field;
        const platform::ClipRef& quiet = unheard.*field;
        ASSERT_TRUE(loud && quiet);
        EXPECT_EQ(quiet->name(), loud->name());
        EXPECT_EQ(quiet->sampleCount(), loud->sampleCount());
        EXPECT_EQ(quiet->sampleRate(), loud->sampleRate());
        EXPECT_EQ(quiet->length(), loud->length());
        EXPECT_TRUE(
            std::all_of(quiet->samples().begin(), quiet->samples().end(), [](float v) { return v == 0; }));
    }
    // The silence ends with the fill: a bank filled afterwards is heard again.
    SoundManager again;
    SoundBank::fill(again);
    EXPECT_EQ(again.menuMusic->samples(), heard.menuMusic->samples());
}

// The game's start makes the bank in steps (the home scene's opening clips first, the rest a few a
// frame): every clip comes out sample for sample as the whole bank's, however the steps fall.
TEST(SoundBankTest, ABankMadeInStepsIsTheBankMadeAtOnce) {
    SoundManager whole;
    SoundBank::fill(whole);
    for (int perStep : {1, 2, 9}) {
        SCOPED_TRACE("clips a step: " + std::to_string(perStep));
        SoundManager stepped;
        SoundBank::fillFirst(stepped);
        // What the home scene plays as it opens: its music, the explorers' entrance.
        EXPECT_TRUE(stepped.menuMusic && stepped.menuPlayerAppearenceSound);
        EXPECT_FALSE(stepped.gamePlayMusic01);
        int steps = 0;
        while (SoundBank::fillMore(stepped, true, perStep)) ++steps;
        EXPECT_GE(steps, perStep == 1 ? 60 : 5);
        EXPECT_FALSE(SoundBank::fillMore(stepped, true, perStep));  // nothing is made twice
        for (const auto& [field, name] : kSoundManagerClipFields) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(stepped.*field);
            EXPECT_EQ((stepped.*field)->name(), (whole.*field)->name());
            EXPECT_EQ((stepped.*field)->samples(), (whole.*field)->samples());
        }
    }
}
